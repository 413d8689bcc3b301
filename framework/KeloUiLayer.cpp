/*
 * Holds overlays and ties the banner to the full-screen ones: adding a panel records whether the
 * banner was wanted, and removing it uses that record.
 */
#include "framework/KeloUiLayer.h"

#include "app/KeloData.h"
#include "engine/base/RefPtr.h"
#include "host/KeloSDKManager.h"

namespace {

engine::RefPtr<KeloUiLayer>& instanceSlot()
{
    static engine::RefPtr<KeloUiLayer> instance;
    return instance;
}

} // namespace

KeloUiLayer* KeloUiLayer::getInstance()
{
    engine::RefPtr<KeloUiLayer>& instance = instanceSlot();
    if (!instance)
        instance = engine::createAutoreleased<KeloUiLayer>();
    return instance.get();
}

void KeloUiLayer::destroyInstance()
{
    instanceSlot().reset();
}

void KeloUiLayer::addHideBannerUI(engine::Node* node)
{
    if (!node)
        return;
    addChild(node);
    hiddenBanner_ = KeloData::getInstance()->getBannerVisible();
    if (hiddenBanner_)
        KeloSDKManager::hideBanner();
}

void KeloUiLayer::removeHideBannerUI(engine::Node* node)
{
    if (node)
        removeChild(node, true);
    // A null node skips only the removal; the banner is still asked for when the flag is set.
    if (hiddenBanner_)
        KeloSDKManager::showBanner();
}
