/*
 * Keeps one shared layer in a static reference: made on first use, let go by destroyInstance, and
 * made anew by the next getInstance after that.
 */
#include "framework/KeloMiniGameLayer.h"

#include "engine/base/RefPtr.h"

namespace {

engine::RefPtr<KeloMiniGameLayer>& instanceSlot()
{
    static engine::RefPtr<KeloMiniGameLayer> instance;
    return instance;
}

} // namespace

KeloMiniGameLayer* KeloMiniGameLayer::getInstance()
{
    engine::RefPtr<KeloMiniGameLayer>& instance = instanceSlot();
    if (!instance)
        instance = engine::createAutoreleased<KeloMiniGameLayer>();
    return instance.get();
}

void KeloMiniGameLayer::destroyInstance()
{
    instanceSlot().reset();
}
