#include "framework/KeloMainLayer.h"

#include <algorithm>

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
    // Compared, never dereferenced: a view the layer has let go of may be gone.
    const auto& children = getChildren();
    if (uiNode_ && std::find(children.begin(), children.end(), uiNode_) == children.end())
        uiNode_ = nullptr;
    return uiNode_;
}
