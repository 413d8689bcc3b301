#pragma once
// A shelf of tools and ingredients the child can tap or pull out and drag:
// a ladle, a salt pot, a jug of water.
//
// The shelf's scene file holds a node "tool" whose children are groups and
// whose grandchildren are the items. Some names are special: "yingzi" is
// the shadow of the sibling with its tag, "noclick" a decoration, "bg" a
// backing that takes a touch but neither taps nor drags, and a box is drawn
// as an open lid ("...kai") and a closed lid ("...guan").
//
// For every touch the shelf decides between a tap and a drag. With
// TOOL_DROP_ON_TOUCH the drag starts as soon as the finger lands; with
// TOOL_DROP_ON_PULL the finger has to pull the item 60 design points out of
// the shelf first (up out of a row, left out of a column), and a touch that
// stays within 50 points is a tap. A dragged item wobbles and rises while
// its copy travels, and snaps back home when the drag ends.
//
// What a drag does is the deriving shelf's business: it overrides
// onToolDropBegan, onToolDropMoved and onToolDropEnded and uses the copy of
// KeloDropView for the travelling item.
//
// The shelf follows one finger: a second finger that lands while the first
// is still down is not taken, so a child's two hands never pull two items
// out at once.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/Vec2.h"
#include "interaction/KeloDropView.h"

namespace engine {
class Node;
class Touch;
} // namespace engine

// How a drag starts on a shelf.
enum TOOL_DROP_TYPE : int32_t {
    // As soon as the finger lands on an item.
    TOOL_DROP_ON_TOUCH = 1,
    // Once the finger has pulled the item out of the shelf; less is a tap.
    TOOL_DROP_ON_PULL = 2,
};

// The home of one shelf item, taken when the shelf enters the scene.
struct TOOLPOSITION {
    // The group's name followed directly by the item's name.
    std::string name;
    int tag = 0;
    engine::Vec2 position;
    // Degrees (the item's X rotation).
    float rotation = 0;
};

class KeloToolView : public KeloDropView {
public:
    // How far a finger pulls an item out before it drags, in design points.
    static constexpr float kPullDistance = 60;
    // How far a finger may wander and still tap, in screen points.
    static constexpr int kTapTolerance = 50;
    // The wobble of a dragged item: degrees either way, seconds each way.
    static constexpr float kWobbleAngle = 20;
    static constexpr float kWobbleTime = 0.5f;
    // A dragged item rises this far in this long.
    static constexpr float kLift = 30;
    static constexpr float kLiftTime = 0.2f;
    // A hop: height and length.
    static constexpr float kJumpHeight = 50;
    static constexpr float kJumpTime = 0.5f;

    static KeloToolView* create();

    KeloToolView() = default;

    // Takes every item's home, then enters (touch listener).
    void onEnter() override;

    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void onTouchMoved(engine::Touch* touch, engine::Event* event) override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;
    void onTouchCancelled(engine::Touch* touch, engine::Event* event) override;

    // --- For deriving shelves ---------------------------------------------------
    // A drag may start on the click node: accept it by setting the drop node,
    // calling onDropBegin and returning true.
    virtual bool onToolDropBegan(engine::Touch* touch);
    // Every move of an accepted drag: hit-test the target, then onDropMove.
    virtual void onToolDropMoved(engine::Touch* touch);
    // The end of an accepted drag (the item is already home): onDropEnd.
    virtual void onToolDropEnded(engine::Touch* touch);
    // A tap on an item (the click node).
    virtual void onToolClick(engine::Touch* touch);
    virtual void onCloseHeZi(std::string name);
    virtual bool getIsVertical() { return isVertical_; }
    virtual void setIsVertical(bool vertical) { isVertical_ = vertical; }
    virtual TOOL_DROP_TYPE getDropType() { return dropType_; }
    virtual void setDropType(TOOL_DROP_TYPE type) { dropType_ = type; }

    // --- Operations ---------------------------------------------------------------
    // Every item back home, visible, untinted and still; every box closed.
    void onInitTool();
    // Sets the box lids from node: a closed lid opens its box and closes the
    // others, an open lid closes its box, null closes them all.
    void onDecodeHeZiState(engine::Node* node);
    // The drop node wobbles and rises, its shadows hidden.
    void onToolClickDropMove();
    // The drop node back home, still; its shadows shown if it is.
    void onToolClickDropMoveEnd();
    // The click node hops once; its shadows come back when it lands.
    void onToolClickJump();
    // The click node rises 30 points; its shadows are hidden.
    void onToolClickMove();
    // The click node goes gray; its shadows are hidden.
    void onToolClickGray();
    // The first item named name hops for ever (after a reset).
    void onForeverJumpTool(std::string name);

    const std::vector<TOOLPOSITION>& getToolPositions() const { return toolPositions_; }
    const std::string& getHeZiName() const { return heZiName_; }

    // The node "tool" of the UI node; null before the scene file is loaded.
    engine::Node* getToolNode();

protected:
    ~KeloToolView() override = default;

private:
    // The home recorded for item, or null.
    const TOOLPOSITION* homeOf(engine::Node* item) const;
    static void setShadowsVisible(engine::Node* node, bool visible);

    engine::Vec2 touchBeganPoint_;
    std::vector<TOOLPOSITION> toolPositions_;
    std::string heZiName_;
    bool isVertical_ = false;
    TOOL_DROP_TYPE dropType_ = TOOL_DROP_ON_PULL;
    // The finger the shelf follows; -1 while none is down.
    int touchId_ = -1;
};
