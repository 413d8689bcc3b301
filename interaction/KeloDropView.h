#pragma once
// The base of every view in which the child drags something across the
// screen: an egg onto a bowl, a sheet of dough into the machine.
//
// When a drag begins the view builds a free-floating copy of the touched
// item, lifts it onto the effect layer ("drop_view", above everything) and
// moves it with the finger; when the drag ends the copy flies back to the
// item in 0.3 s and goes. The item itself never changes parent: it is only
// hidden (with its "yingzi" shadows) while its copy is out.
//
// Whether a drop hit its target is the deriving view's business: it
// hit-tests on every move, and when it accepts a drop it hides the copy, so
// the flight back is invisible and only tidies up.
//
// The copy and the optional trail belong to the effect layer; the view only
// points at them. One drag at a time: a flight still under way when the
// next drag starts finishes on its own copy and leaves the new drag alone,
// a flight that outlives its view still tidies its copy away, and a drag
// whose item the step took away drops its copy when it ends.
#include <cstdint>
#include <string>

#include "engine/base/RefPtr.h"
#include "engine/base/WeakPtr.h"
#include "engine/particles/MotionStreak.h"
#include "engine/scene/Sprite.h"
#include "framework/KeloBaseView.h"

namespace engine {
class Node;
class Touch;
} // namespace engine

// What becomes of the dragged item once its copy has flown back.
enum DROP_NODE_VISIBLE : int32_t {
    // The item and its shadows are shown again.
    DROP_NODE_SHOW = 0,
    // The item stays hidden (its shadows are left as they are).
    DROP_NODE_HIDE = 1,
};

class KeloDropView : public KeloBaseView {
public:
    // Local z-order of the copy on the effect layer and its name there.
    static constexpr int kDropViewZOrder = 100;
    static constexpr const char* kDropViewName = "drop_view";
    // Length of the flight back, in seconds.
    static constexpr float kReturnTime = 0.3f;
    // Tag of the flight action on the copy.
    static constexpr int kReturnActionTag = 0x4b44;

    static KeloDropView* create();

    KeloDropView() = default;

    // --- The drag ---------------------------------------------------------------
    // Starts dragging getDropNode() (set it first). path says how the copy
    // is built: "" from the item's own picture plus its children, "reader"
    // from the item and two levels of its children (for items that are not
    // pictures), anything else a picture file. The item stays visible only
    // with keepVisible; withStreak draws a trail behind the copy.
    void onDropBegin(engine::Touch* touch, std::string path, bool keepVisible, bool withStreak);
    // The copy (and its trail) to the finger.
    void onDropMove(engine::Touch* touch);
    // Ends the drag: onDropEndCallBack, then the trail goes.
    void onDropEnd(engine::Touch* touch);
    // What ending a drag does with the copy: by default it flies back and
    // the item reappears.
    virtual void onDropEndCallBack(engine::Touch* touch);
    // Flies the copy back onto the item in 0.3 s, then removes it and
    // applies visible to the item. Should the item have gone, the copy goes
    // at once.
    void onRemoveDropView(DROP_NODE_VISIBLE visible);
    // A new, detached look-alike of node alone (no children): a sprite on
    // the same texture, a snapshot of a render texture, or an empty node
    // of the same geometry.
    engine::Node* addReaderDropView(engine::Node* node);

    // --- Accessors (not owned) --------------------------------------------------
    // The item being dragged; null once it has gone.
    virtual engine::Node* getDropNode() { return dropNode_.get(); }
    virtual void setDropNode(engine::Node* node) { dropNode_ = node; }
    virtual engine::Sprite* getDropingView() { return dropingView_.get(); }
    virtual void setDropingView(engine::Sprite* sprite) { dropingView_ = sprite; }
    // The trail of the drag in progress; null without one.
    engine::MotionStreak* getDropStreak() const { return dropStreak_.get(); }

protected:
    ~KeloDropView() override;

    // The trail behind the copy and the copy under the finger. The effect
    // layer owns both; the references only keep them valid for us should
    // the layer be cleared under a drag.
    engine::RefPtr<engine::MotionStreak> dropStreak_;
    engine::RefPtr<engine::Sprite> dropingView_;
    // The item being dragged, which the step owns.
    engine::WeakPtr<engine::Node> dropNode_;

    // Shows or hides node's shadows (siblings "yingzi" with its tag).
    static void setShadowsVisible(engine::Node* node, bool visible);

private:
    // The copy for onDropBegin, children included; never null.
    engine::Sprite* makeDropCopy(const std::string& path);
    void removeStreak();
};
