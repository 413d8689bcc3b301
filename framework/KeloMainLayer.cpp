#include "framework/KeloMainLayer.h"

namespace {

// The layer lives for the process; the holder's reference makes sure it
// does even before the root scene takes it.
engine::RefPtr<KeloMainLayer>& instanceSlot()
{
    static engine::RefPtr<KeloMainLayer> instance;
    return instance;
}

} // namespace

KeloMainLayer* KeloMainLayer::getInstance()
{
    engine::RefPtr<KeloMainLayer>& instance = instanceSlot();
    if (!instance)
        instance = engine::createAutoreleased<KeloMainLayer>();
    return instance.get();
}

void KeloMainLayer::destroyInstance()
{
    instanceSlot().reset();
}

bool KeloMainLayer::init()
{
    return Layer::init();
}

void KeloMainLayer::addUINode(engine::Node* view)
{
    if (!view)
        return;
    addChild(view, 0);
    setUINode(view);
}

engine::Node* KeloMainLayer::getUINode()
{
    // A view the layer has let go of may live on elsewhere; it is no longer
    // the scene's view.
    engine::Node* view = uiNode_.get();
    if (view && view->getParent() != this)
        uiNode_.reset();
    return uiNode_.get();
}
