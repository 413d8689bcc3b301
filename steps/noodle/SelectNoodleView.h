#pragma once
// The child picks the shape of the noodles. The shapes float gently round
// their places; tapping one shrinks the others away while a copy of the
// chosen one grows and glides to the middle, then an "again" button pulses
// with a sparkle and the Next button comes up. "again" puts the shape back
// so the child can choose anew. The choice goes to the game state, where
// the noodle scene reads it (machine or moulds).
#include "engine/base/Vec2.h"
#include "framework/KeloBaseView.h"

namespace engine {
class Node;
}

// One floating shape between two legs of its drift, passed by value.
struct NODE_MOVETO {
    engine::Node* node = nullptr; // the shape
    engine::Vec2 home;            // its place in the scene file
    int lastX = 1;                // last horizontal offset: 0 -20, 1 none, 2 +20
    int lastY = 1;                // last vertical offset, same coding
};

class SelectNoodleView : public KeloBaseView {
public:
    static SelectNoodleView* create();

    // Loads the scene, clears the choice, hides Next and "again", and sets
    // every shape drifting.
    bool onRun() override;
    // Starts the next drift leg of one shape: a new offset on each axis,
    // 3.0 to 4.9 s, then the leg after that.
    void addAction(NODE_MOVETO move);
    // Shows the stored choice in the middle, then "again" and Next.
    void onSelectNoodle();
    // Puts the chosen shape back and hides "again" and Next.
    void onAgainNoodle();

    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;

    // How far a shape drifts from its place on either axis.
    static constexpr float kDrift = 20;
    static constexpr const char* kCopyName = "select_miantiao";

private:
    // A direct child of the UI node, or null.
    engine::Node* content(const char* name) const;
};
