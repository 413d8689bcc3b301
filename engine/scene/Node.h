#pragma once
// The scene graph's element. A node has a transform relative to its parent
// (position of its anchor point, scale, rotation, skew), a colour and opacity
// that can cascade to its children, a name and tag for lookup, and children
// kept in drawing order: by local z-order, ties in the order they were added.
//
// A parent owns its children (retains them). Running nodes (those inside the
// running scene) receive their actions, scheduled calls and touch events;
// a paused node receives none of those until resumed. Removing a node with
// clean-up stops its actions and timers and removes its event listeners, so a
// call-back that outlives the node never touches it. A call-back or field
// elsewhere (an action on another node, a view remembering a child) that may
// outlive the node holds it by WeakPtr and finds it gone.
//
// Rotation is in degrees, clockwise on screen; positions are in points with
// y up and the origin at the bottom-left.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/base/AffineTransform.h"
#include "engine/base/Color3B.h"
#include "engine/base/Rect.h"
#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"
#include "engine/base/Size.h"
#include "engine/base/Vec2.h"

namespace engine {

class Action;
class Renderer;

class Node : public Ref {
public:
    static constexpr int INVALID_TAG = -1;

    Node();
    static Node* create();
    virtual bool init();

    // --- Hierarchy -------------------------------------------------------
    virtual void addChild(Node* child);
    virtual void addChild(Node* child, int localZOrder);
    virtual void addChild(Node* child, int localZOrder, int tag);
    virtual void addChild(Node* child, int localZOrder, const std::string& name);
    // Removing a child that is not ours does nothing. With cleanup the
    // child's (and its subtree's) actions, timers and listeners stop.
    virtual void removeChild(Node* child, bool cleanup = true);
    void removeChildByTag(int tag, bool cleanup = true);
    void removeChildByName(const std::string& name, bool cleanup = true);
    virtual void removeAllChildren();
    void removeAllChildrenWithCleanup(bool cleanup);
    void removeFromParent();
    void removeFromParentAndCleanup(bool cleanup);

    Node* getParent() const { return parent_; }
    // Children in drawing order (sorted on demand).
    const std::vector<Node*>& getChildren() const;
    size_t getChildrenCount() const { return children_.size(); }
    // Direct children only; the first one in drawing order that matches.
    Node* getChildByName(const std::string& name) const;
    // "a/b/c": the child named a, its child named b, and so on, each the
    // first of that name. Null when a step is missing.
    Node* getChildByPath(const std::string& path) const;
    Node* getChildByTag(int tag) const;
    // Any descendant, depth first in drawing order; null when none matches.
    Node* findDescendantByName(const std::string& name) const;
    // True when node is this node or one of its descendants.
    bool isAncestorOf(const Node* node) const;

    // --- Identity --------------------------------------------------------
    const std::string& getName() const { return name_; }
    void setName(const std::string& name) { name_ = name; }
    int getTag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }
    void setUserData(void* data) { userData_ = data; }
    void* getUserData() const { return userData_; }
    // A retained object carried by the node (released with it).
    void setUserObject(Ref* object) { userObject_ = object; }
    Ref* getUserObject() const { return userObject_.get(); }

    // --- Ordering --------------------------------------------------------
    virtual void setLocalZOrder(int z);
    int getLocalZOrder() const { return localZOrder_; }
    // Order of adding among siblings; breaks z-order ties.
    uint64_t getOrderOfArrival() const { return orderOfArrival_; }
    void sortAllChildren() const;
    // Goes up whenever any node anywhere gains or loses a child or changes
    // its z-order: whoever caches something that follows drawing order (the
    // touch dispatcher's order of service) compares it.
    static uint64_t getHierarchyGeneration() { return hierarchyGeneration_; }

    // --- Geometry ----------------------------------------------------------
    virtual void setPosition(const Vec2& position);
    void setPosition(float x, float y) { setPosition(Vec2{x, y}); }
    const Vec2& getPosition() const { return position_; }
    float getPositionX() const { return position_.x; }
    float getPositionY() const { return position_.y; }
    void setPositionX(float x) { setPosition(Vec2{x, position_.y}); }
    void setPositionY(float y) { setPosition(Vec2{position_.x, y}); }
    // Anchor in unit coordinates of the content size: (0,0) bottom-left,
    // (0.5,0.5) centre. The position places the anchor in the parent.
    virtual void setAnchorPoint(const Vec2& anchor);
    const Vec2& getAnchorPoint() const { return anchorPoint_; }
    Vec2 getAnchorPointInPoints() const;
    virtual void setContentSize(const Size& size);
    const Size& getContentSize() const { return contentSize_; }
    virtual void setScale(float scale);
    void setScale(float scaleX, float scaleY);
    // The uniform scale; with different x and y scales, the x scale.
    float getScale() const { return scaleX_; }
    virtual void setScaleX(float scaleX);
    virtual void setScaleY(float scaleY);
    float getScaleX() const { return scaleX_; }
    float getScaleY() const { return scaleY_; }
    // Sets both rotation-skew angles, i.e. a plain rotation.
    virtual void setRotation(float degrees);
    float getRotation() const { return rotationX_; }
    // Rotates only the x axis (skew-like); y axis keeps its angle.
    virtual void setRotationSkewX(float degrees);
    virtual void setRotationSkewY(float degrees);
    float getRotationSkewX() const { return rotationX_; }
    float getRotationSkewY() const { return rotationY_; }
    // Layers and scenes position their bottom-left corner regardless of anchor.
    void setIgnoreAnchorPointForPosition(bool ignore);
    bool isIgnoreAnchorPointForPosition() const { return ignoreAnchor_; }

    // Rectangle of the content in the parent's space (the axis-aligned box
    // of the transformed content rectangle).
    Rect getBoundingBox() const;
    const AffineTransform& getNodeToParentTransform() const;
    AffineTransform getNodeToWorldTransform() const;
    AffineTransform getWorldToNodeTransform() const;
    Vec2 convertToNodeSpace(const Vec2& worldPoint) const;
    Vec2 convertToWorldSpace(const Vec2& nodePoint) const;
    // The same, relative to the anchor point instead of the bottom-left.
    Vec2 convertToNodeSpaceAR(const Vec2& worldPoint) const;
    Vec2 convertToWorldSpaceAR(const Vec2& nodePoint) const;
    // Where the node's position (its anchor point) stands in world space;
    // a node without a parent stands where its position says.
    Vec2 getWorldPosition() const;

    // --- Appearance ----------------------------------------------------------
    virtual void setVisible(bool visible) { visible_ = visible; }
    bool isVisible() const { return visible_; }
    // Own opacity 0..255; the displayed one folds in cascading ancestors.
    virtual void setOpacity(uint8_t opacity);
    uint8_t getOpacity() const { return realOpacity_; }
    uint8_t getDisplayedOpacity() const { return displayedOpacity_; }
    void setCascadeOpacityEnabled(bool enabled);
    bool isCascadeOpacityEnabled() const { return cascadeOpacity_; }
    virtual void setColor(const Color3B& color);
    const Color3B& getColor() const { return realColor_; }
    const Color3B& getDisplayedColor() const { return displayedColor_; }
    void setCascadeColorEnabled(bool enabled);
    bool isCascadeColorEnabled() const { return cascadeColor_; }

    // --- Life cycle ----------------------------------------------------------
    bool isRunning() const { return running_; }
    // Called when the node (through an ancestor) joins the running scene,
    // parent first; resumes its actions, timers and listeners.
    virtual void onEnter();
    // Called when it leaves, children first; pauses them.
    virtual void onExit();
    // Stops actions and timers and removes listeners, for the whole subtree.
    virtual void cleanup();
    void setOnEnterCallback(std::function<void()> callback) { onEnterCallback_ = std::move(callback); }
    void setOnExitCallback(std::function<void()> callback) { onExitCallback_ = std::move(callback); }

    // Pauses this node's actions, timers and event listeners (not children's).
    void pause();
    void resume();
    bool isPaused() const { return paused_; }

    // --- Actions -------------------------------------------------------------
    Action* runAction(Action* action);
    void stopAllActions();
    void stopAction(Action* action);
    void stopActionByTag(int tag);
    void stopAllActionsByTag(int tag);
    Action* getActionByTag(int tag) const;
    size_t getNumberOfRunningActions() const;

    // --- Scheduled calls -----------------------------------------------------
    // Calls update(dt) every frame while the node runs.
    void scheduleUpdate();
    void unscheduleUpdate();
    virtual void update(float dt) {}
    // A timer under key: first call after delay, then every interval
    // (0 = every frame), repeat extra times (REPEAT_FOREVER for ever).
    void schedule(std::function<void(float)> callback, float interval, unsigned repeat, float delay,
                  const std::string& key);
    void schedule(std::function<void(float)> callback, float interval, const std::string& key);
    void scheduleOnce(std::function<void(float)> callback, float delay, const std::string& key);
    void unschedule(const std::string& key);
    void unscheduleAllCallbacks();
    bool isScheduled(const std::string& key) const;

    // --- Drawing -------------------------------------------------------------
    // Draws the subtree: children below z 0, this node, the rest. Skipped
    // when invisible.
    virtual void visit(Renderer& renderer, const AffineTransform& parentToWorld);
    // Draws this node alone with its node-to-world transform.
    virtual void draw(Renderer& renderer, const AffineTransform& nodeToWorld) {}
    // Whether this node's own draw() paints every point of area (world
    // space) fully opaque; drawing then skips what comes before it. Only
    // nodes that know their picture say yes.
    virtual bool coversOpaquely(const AffineTransform& nodeToWorld, const Rect& area) const { return false; }
    // Like coversOpaquely, but for a node opaque over area except inside
    // one rectangle (world space, within area) that it may leave see-through:
    // what comes before it is then drawn clipped to that rectangle. An
    // empty hole is a whole cover. A node dissolving tile by tile says so.
    virtual bool coversOpaquelyOutside(const AffineTransform& nodeToWorld, const Rect& area, Rect& hole) const
    {
        return false;
    }
    // The rectangle (world space, axis-aligned) that this node's own draw()
    // paints fully opaque whatever lies under it, for drawing to leave out
    // what it hides of pictures drawn before it; false when there is none
    // (the default) or the node is turned, skewed, faded or blended
    // otherwise than normally.
    virtual bool opaqueWorldRect(const AffineTransform& nodeToWorld, Rect& world) const { return false; }
    // All the rectangles (world space, axis-aligned) that this node's own
    // drawing paints fully opaque, added to rects: for a node whose opaque
    // part is not one rectangle, like a curtain melting tile by tile. Area
    // is the output being drawn (world space). By default the one of
    // opaqueWorldRect, if any.
    virtual void opaqueWorldRects(const AffineTransform& nodeToWorld, const Rect& area, std::vector<Rect>& rects) const
    {
        Rect world;
        if (opaqueWorldRect(nodeToWorld, world))
            rects.push_back(world);
    }
    // Whether this node's own draw() only darkens what lies under it, every
    // point of area (world space) alike: a see-through black layer over the
    // whole output, a dialog's backdrop. keep is then the share of the
    // colour under it that stays (between 0 and 1, exclusive). Drawing may
    // leave such a node out and darken what comes before it instead.
    virtual bool darkensUniformly(const AffineTransform& nodeToWorld, const Rect& area, float& keep) const
    {
        return false;
    }
    // Whether this node's own drawing may add light to what lies under it
    // rather than mix with it (see BlendFunc::mixes): such drawing can
    // reach white and stop there, so a darkening standing in for a backdrop
    // drawn later would not match it. Nodes that draw nothing say no.
    virtual bool addsLight() const { return false; }
    // False for nodes that draw their children into a picture of their own
    // or through a clip: nothing among those children covers the screen.
    virtual bool drawsChildrenDirectly() const { return true; }

    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;

protected:
    ~Node() override;

    // Hooks for subclasses whose look depends on these values.
    virtual void updateDisplayedOpacity(uint8_t parentOpacity);
    virtual void updateDisplayedColor(const Color3B& parentColor);
    virtual void onTransformChanged() {}
    void markTransformDirty();
    // True while drawing skips this whole subtree, hidden under an opaque
    // cover drawn later (see DrawCuller); for subclasses with their own visit.
    bool isHiddenUnderCover() const;

private:
    void insertChild(Node* child, int localZOrder);
    void detachChild(size_t index, bool cleanup);

    static inline uint64_t hierarchyGeneration_ = 0;

    std::string name_;
    int tag_ = INVALID_TAG;
    void* userData_ = nullptr;
    RefPtr<Ref> userObject_;

    Node* parent_ = nullptr;
    mutable std::vector<Node*> children_;
    mutable bool childrenSorted_ = true;
    int localZOrder_ = 0;
    uint64_t orderOfArrival_ = 0;

    Vec2 position_;
    Vec2 anchorPoint_;
    Size contentSize_;
    float scaleX_ = 1;
    float scaleY_ = 1;
    float rotationX_ = 0;
    float rotationY_ = 0;
    bool ignoreAnchor_ = false;
    mutable AffineTransform transform_;
    mutable bool transformDirty_ = true;

    bool visible_ = true;
    uint8_t realOpacity_ = 255;
    uint8_t displayedOpacity_ = 255;
    bool cascadeOpacity_ = false;
    Color3B realColor_;
    Color3B displayedColor_;
    bool cascadeColor_ = false;

    bool running_ = false;
    bool paused_ = false;
    std::function<void()> onEnterCallback_;
    std::function<void()> onExitCallback_;
};

} // namespace engine
