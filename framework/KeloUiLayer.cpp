#include "framework/KeloUiLayer.h"

#include "app/KeloData.h"
#include "engine/base/Log.h"
#include "engine/base/RefPtr.h"
#include "host/KeloSDKManager.h"

namespace {

// TEMPORARY: the host bridge's banner calls are being written; these pick
// them up as soon as they exist and only log until then.
template <class Host>
auto hideBanner(int) -> decltype(Host::hideBanner(), void())
{
    Host::hideBanner();
}
template <class Host>
void hideBanner(long)
{
    engine::log("ui layer: no banner call to hide the banner");
}
template <class Host>
auto showBanner(int) -> decltype(Host::showBanner(), void())
{
    Host::showBanner();
}
template <class Host>
void showBanner(long)
{
    engine::log("ui layer: no banner call to show the banner");
}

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
        hideBanner<KeloSDKManager>(0);
}

void KeloUiLayer::removeHideBannerUI(engine::Node* node)
{
    if (node)
        removeChild(node, true);
    if (hiddenBanner_)
        showBanner<KeloSDKManager>(0);
}
