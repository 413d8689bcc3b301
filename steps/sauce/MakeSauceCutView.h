#pragma once
// The first half of the sauce: on a chopping board the child cuts two
// tomatoes and two onions, one after the other.
//
// A tomato first loses its leaves (a tap); then the knife slides in and the
// child drags it along the dotted hint lines drawn across the vegetable. A
// hint line is a row of invisible checkpoints (its children); the blade has
// to pass them in their order, at most one per move of the finger, and the
// cut happens when the last one is passed. Seen from above, a vegetable
// takes four cuts and falls into five slices, and it leaves the board when
// the knife is let go after the fourth. Before each onion is sliced it is
// shown from the side: its two ends are cut off, then the child taps the
// middle. When the last onion has gone, the sauce scene swaps this view for
// the frying pan.
//
// All the state of the cutting is carried by the nodes themselves: a
// checkpoint at opacity 1 is still to be passed and at 255 passed (opacity
// 0 would take it out of the hit tests), the leaves go from 255 to 254 when
// tapped, a top view's uncut parts "icon1".."icon4" are hidden as the cuts
// are made, and a side view's ends go from 255 to 254.
#include "engine/base/Vec2.h"
#include "engine/base/WeakPtr.h"
#include "interaction/KeloDropView.h"

namespace engine {
class Node;
class Touch;
} // namespace engine

class MakeSauceCutView : public KeloDropView {
public:
    // The board's files and the knife the finger drags.
    static constexpr const char* kBackgroundFile = "5_qie_bj.csb";
    static constexpr const char* kBoardFile = "5_qie.csb";
    static constexpr const char* kKnifeImage = "4/dao2.png";
    // Side of the square round the blade point that has to touch a
    // checkpoint, in the checkpoint's parent's units.
    static constexpr float kBladeReach = 50;
    // Vegetables and the knife come in from this far off the board.
    static constexpr float kSlideDistance = 680;
    static constexpr float kSlideTime = 0.5f;
    // A new slice slides this far into its place, in this long.
    static constexpr float kSliceShift = 40;
    static constexpr float kSliceTime = 0.2f;
    // From a cut to the next hint line showing.
    static constexpr float kNextLineDelay = 0.3f;
    // A cut-off onion end hops this far away.
    static constexpr float kEndHop = 50;
    static constexpr float kEndHopHeight = 100;
    static constexpr float kEndHopTime = 0.3f;

    static MakeSauceCutView* create();

    MakeSauceCutView() = default;

    // Loads the board, hides every vegetable, the hint lines, the slices
    // and the knife, and brings in the first tomato.
    bool onRun() override;

    // The vegetables in their order: two tomatoes, each onion first from
    // the side and then from above.
    void addXiHongShi();
    void addXiHongShi1();
    void removeXiHongShi();
    void removeXiHongShi1();
    void addYangCongCe();
    void addYangCongCe1();
    void removeYangCongCe();
    void removeYangCongCe1();
    void addYangCong();
    void addYangCong1();
    void removeYangCong();
    void removeYangCong1();
    // The knife slides in and the hint lines of the vegetable on the board
    // are armed: the first one shows, the others wait transparent.
    void addDao();

    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void onTouchMoved(engine::Touch* touch, engine::Event* event) override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;

    // The vegetable now on the board; null between the last onion and the
    // frying pan.
    engine::Node* getCurrentVegetable() const { return currentVegetable_.get(); }

    // Where the knife cuts for a finger at location (window points): the
    // upper left corner of the dragged copy, which is centred on the finger.
    engine::Vec2 getBladePoint(const engine::Vec2& location);

protected:
    ~MakeSauceCutView() override = default;

private:
    // A child of the board, or of the vegetable on the board.
    engine::Node* board(const char* name);
    engine::Node* part(const char* name);
    bool isSideView() const;

    // Brings a tomato in from the left; the tapping hand on its leaves when
    // it has arrived.
    void presentTomato(const char* name);
    // Sends a top view off to the right, then calls next.
    void sendAway(void (MakeSauceCutView::*next)());
    // The last onion has gone: the sauce scene brings the pan.
    void finishCutting();
    // The side view goes at once and the same onion comes from above.
    void leaveSideView(void (MakeSauceCutView::*next)());

    // One move of the knife along the active hint line.
    void traceCut(engine::Touch* touch);
    // The hint line whose checkpoints the blade is on, or null when there is
    // nothing left to cut.
    engine::Node* activeLine();
    void makeTopCut();
    void makeSideCut();
    // Hides the cut part numbered n and slides its slice into place.
    void showSlice(int n);
    // After the pause: hides the line that was cut and shows the next.
    void scheduleNextLine(engine::Node* done, engine::Node* next);

    engine::WeakPtr<engine::Node> currentVegetable_;
};
