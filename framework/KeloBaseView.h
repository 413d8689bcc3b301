#pragma once
// The base of every screen, panel and interactive piece of the game.
//
// A view builds all of its nodes once, at creation, in onRun() (before it
// has a parent), and hears touches through one swallowing one-by-one
// listener that it installs when it enters the scene graph, in its place in
// the drawing order. It remembers the node the current touch started on,
// its main content node and its background node (weakly: each reads null
// once its node has gone), and can be marked as closing so that its
// handlers refuse new touches.
//
// It also carries what the views share: the hit tests (which skip hidden
// and fully transparent nodes, so opacity 0 means "used up"), the lookup of
// an item's "yingzi" shadow, the grey backdrop of dialogs, and the pop-in and
// shrink-away of overlays added to a view (KeloUiLayer is the usual host).
//
// Concrete views derive from it, give themselves a create() that goes
// through engine::createAutoreleased (allocation without throwing, init,
// autorelease, null on failure), and override onRun and the touch handlers.
#include <cstdint>
#include <functional>

#include "engine/base/RefPtr.h"
#include "engine/base/Vec2.h"
#include "engine/base/WeakPtr.h"
#include "engine/events/EventListenerTouchOneByOne.h"
#include "engine/scene/Node.h"

namespace engine {
class Event;
class Touch;
} // namespace engine

// How an overlay appears (addSUINode) and leaves (removeSUINode).
enum ADD_UI_TYPE : int32_t {
    // Added as it is; taken away at once.
    ADD_UI_NONE = 0,
    // The overlay's UI node pops in from scale 0 (0.5 s, back-out) and
    // shrinks back to 0 (0.5 s, back-in) before the overlay goes.
    ADD_UI_SCALE = 1,
    // The UI node's children pop in one after another and leave in reverse.
    ADD_UI_ONE_BY_ONE = 2,
};

class KeloBaseView : public engine::Node {
public:
    // A plain view with nothing in it (onRun of the base builds nothing).
    static KeloBaseView* create();

    // Runs onRun(); the view fails to create when init fails.
    bool init() override;
    // Installs the touch listener with scene-graph priority, then enters.
    void onEnter() override;
    void onExit() override;

    // --- Hooks for concrete views --------------------------------------------
    // Builds the view's content: load scene files, find nodes, lay out.
    virtual bool onRun();
    // Default: claims nothing, so the touch goes on to the views below.
    virtual bool onTouchBegan(engine::Touch* touch, engine::Event* event);
    virtual void onTouchMoved(engine::Touch* touch, engine::Event* event);
    virtual void onTouchEnded(engine::Touch* touch, engine::Event* event);
    // A cancelled touch is treated as ended.
    virtual void onTouchCancelled(engine::Touch* touch, engine::Event* event);

    // --- Remembered nodes (not owned; null once gone) ---------------------------
    virtual engine::Node* getClickNode() { return clickNode_.get(); }
    virtual void setClickNode(engine::Node* node) { clickNode_ = node; }
    virtual engine::Node* getUINode() { return uiNode_.get(); }
    virtual void setUINode(engine::Node* node) { uiNode_ = node; }
    virtual engine::Node* getUIBgNode() { return uiBgNode_.get(); }
    virtual void setUIBgNode(engine::Node* node) { uiBgNode_ = node; }
    virtual bool getIsClose() { return isClose_; }
    virtual void setIsClose(bool close) { isClose_ = close; }

    // --- Shared operations ----------------------------------------------------
    // Whether a touch at point (window coordinates) hits node: false for
    // null, hidden, opacity 0 or inside a hidden ancestor; otherwise the
    // point, in the node's parent's space, inside its bounding box.
    static bool getIsClickNode(engine::Node* node, const engine::Vec2& point);
    // The same checks, but a square of side size round the point only has
    // to touch the box: a forgiving test for small targets.
    static bool getIsClickNodeRect(engine::Node* node, const engine::Vec2& point, float size);
    // node's shadow: the first sibling named "yingzi" with node's tag.
    static engine::Node* getYingZi(engine::Node* node);
    // Stretches kGrayPicture over the whole window as a child of this view
    // (a KeloGrayLayer); dialogs call it first so the dimming lies under
    // their content.
    void addGrayLayer();
    static constexpr const char* kGrayPicture = "common/hui.png";
    // Adds node (a KeloBaseView) as a child and plays its appear animation.
    void addSUINode(engine::Node* node, ADD_UI_TYPE type);
    // Plays node's disappear animation, then runs callback and removes the
    // node. A node already closing is left alone, so a double tap closes it
    // once and the callback runs once.
    void removeSUINode(engine::Node* node, ADD_UI_TYPE type, const std::function<void()>& callback);

    // The listener installed on entering; null before the first enter.
    engine::EventListenerTouchOneByOne* getTouchListener() const { return touchListener_.get(); }

    KeloBaseView() = default;

protected:
    ~KeloBaseView() override = default;

    // A listener bound to the four virtual handlers, swallowing touches.
    engine::EventListenerTouchOneByOne* makeTouchListener();
    // Takes the listener out of the dispatcher, if it is registered.
    void removeTouchListener();

    // The registered listener (the dispatcher holds it too).
    engine::RefPtr<engine::EventListenerTouchOneByOne> touchListener_;

private:
    engine::WeakPtr<engine::Node> clickNode_;
    engine::WeakPtr<engine::Node> uiNode_;
    engine::WeakPtr<engine::Node> uiBgNode_;
    bool isClose_ = false;
};
