#pragma once
// The root layer that holds the current scene view. The scene manager puts
// each new scene's view here and clears the layer on a change; the host
// bridge moves the whole layer up by the banner's height while a banner
// shows, so the strip at the bottom covers nothing of the scene.
#include "engine/base/RefPtr.h"
#include "engine/base/WeakPtr.h"
#include "engine/scene/Layer.h"

class KeloMainLayer : public engine::Layer {
public:
    // Created on first use; null if it could not be made.
    static KeloMainLayer* getInstance();
    // Lets go of the instance (the scene graph may still hold it); the next
    // getInstance() makes a new one. Test teardown and shutdown only.
    static void destroyInstance();

    bool init() override;

    // Adds view as a child and remembers it as the current scene view;
    // null (a view that failed to build) is ignored.
    void addUINode(engine::Node* view);
    // The view added last, or null once it is no longer a child here.
    virtual engine::Node* getUINode();
    virtual void setUINode(engine::Node* node) { uiNode_ = node; }

protected:
    ~KeloMainLayer() override = default;

private:
    // Weak: clearing the layer on a scene change ends the view.
    engine::WeakPtr<engine::Node> uiNode_;
};
