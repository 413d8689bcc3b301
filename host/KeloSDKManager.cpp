/*
 * Forwards the game's requests to the host by method name and keeps the banner layout in step with
 * them. showBanner and hideBanner act for the game, while onBannerSuccess and onBannerClose bring
 * the host's reports back; the two sides meet in the visible, success and close flags of KeloData.
 * changeBanner lays the strip out once a banner is both wanted and loaded, whichever of the two
 * comes second.
 */
#include "host/KeloSDKManager.h"

#include "app/KeloData.h"
#include "app/KeloScreenManager.h"
#include "engine/director/Director.h"
#include "engine/scene/Scene.h"
#include "framework/KeloButtonLayer.h"
#include "framework/KeloMainLayer.h"
#include "privacy/YinSiZhengCeKuangView.h"

#include <cctype>
#include <climits>

#include "engine/host/HostBridge.h"
#include "language/LanguageManager.h"

namespace {

constexpr float kBannerMargin = 15.0f;

} // namespace

bool KeloSDKManager::callHost(const char* name, const char* signature, const std::vector<std::string>& arguments)
{
    return engine::HostBridge::callVoid(name, signature, arguments) == engine::HostCallStatus::Called;
}

std::optional<std::string> KeloSDKManager::callHostForText(const char* name, const char* signature)
{
    return engine::HostBridge::callString(name, signature);
}

int KeloSDKManager::readLeadingInteger(const std::string& text)
{
    size_t i = 0;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i])))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    long long value = 0;
    for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i) {
        value = value * 10 + (text[i] - '0');
        // The clamp stops one above INT_MAX so that both ends of the range come out right:
        // "-2147483648" gathers 2147483648 and negates to INT_MIN, while the same digits without
        // the sign are cut to INT_MAX below. Clamping after each digit also keeps value * 10
        // inside long long, however long the text is.
        if (value > static_cast<long long>(INT_MAX) + 1)
            value = static_cast<long long>(INT_MAX) + 1;
    }
    if (negative)
        value = -value;
    if (value > INT_MAX)
        return INT_MAX;
    return static_cast<int>(value);
}

float KeloSDKManager::getBannerHeight()
{
    std::optional<std::string> answer = callHostForText("getBannerHeight", "()Ljava/lang/String;");
    int height = answer ? readLeadingInteger(*answer) : 0;
    // An answer of "50" gives 65.
    return static_cast<float>(height) + kBannerMargin;
}

void KeloSDKManager::getLanguage()
{
    std::optional<std::string> answer = callHostForText("getLanguage", "()Ljava/lang/String;");
    if (!answer)
        return;
    // An answer without digits still counts as an answer and selects language number 0; only a
    // missing answer leaves the current language alone.
    LanguageManager::getInstance()->setCurrentLanguage(static_cast<LANGUAGE_TYPE>(readLeadingInteger(*answer)));
}

void KeloSDKManager::showSplash()
{
    callHost("showSplash", "()V");
}

void KeloSDKManager::onAllInit()
{
    callHost("onAllInit", "()V");
}

void KeloSDKManager::onExit()
{
    callHost("onExit", "()V");
}

void KeloSDKManager::showCommon()
{
    callHost("showCommon", "()V");
}

void KeloSDKManager::onCommon()
{
    callHost("onCommon", "()V");
}

void KeloSDKManager::onApp(std::string link)
{
    callHost("onApp", "(Ljava/lang/String;)V", {link});
}

void KeloSDKManager::onYinSiZhengCe()
{
    engine::Scene* scene = engine::Director::getInstance().getRunningScene();
    if (!scene)
        return;
    if (YinSiZhengCeKuangView* viewer = YinSiZhengCeKuangView::create())
        scene->addChild(viewer);  // added last: above every layer
}

// ==== Banner and interstitial ================================================
// The game wants a banner only from the make-dough scene on; while one is
// shown the whole main layer moves up by the strip, so the banner covers
// nothing of the game.
namespace {
// Shows or hides the two banner placeholders of the root scene.
void setPlaceholdersVisible(bool visible)
{
    engine::Scene* scene = engine::Director::getInstance().getRunningScene();
    if (!scene)
        return;
    // Each placeholder is looked up on its own, so a scene that has just one of them, or neither,
    // is fine.
    for (const char* name : {"banner_bg", "__ads"})
        if (engine::Node* node = scene->getChildByName(name))
            node->setVisible(visible);
}

void setMainLayerY(float y)
{
    if (KeloMainLayer* main = KeloMainLayer::getInstance())
        main->setPositionY(y);
}
} // namespace

void KeloSDKManager::showBanner()
{
    if (KeloScreenManager::getInstance()->currentScene < SCENE_MAKE_DOUGH)
        return;
    KeloData* data = KeloData::getInstance();
    if (data->getBannerClose())
        return;
    if (data->getBannerSuccess())
        changeBanner();
    // Set before the host is called, so that a success report arriving during the call already
    // finds the banner wanted and lays it out.
    data->setBannerVisible(true);
    callHost("showBanner", "()V");
}

void KeloSDKManager::hideBanner()
{
    setPlaceholdersVisible(false);
    // The success flag is left set, so the next showBanner that passes its checks lays the strip
    // out without waiting for another report.
    KeloData::getInstance()->setBannerVisible(false);
    setMainLayerY(0);
    callHost("hideBanner", "()V");
}

void KeloSDKManager::changeBanner()
{
    setPlaceholdersVisible(true);
    setMainLayerY(getBannerHeight());
}

void KeloSDKManager::showInterstial()
{
    KeloButtonLayer* bar = KeloButtonLayer::getInstance();
    if (!bar || !bar->getCanBeShowFull())
        return;
    // Cleared before the call: a success reported while the host is still in showInterstitial
    // would otherwise be wiped.
    KeloData::getInstance()->setInterstitialSuccess(false);
    callHost("showInterstitial", "()V");
}

void KeloSDKManager::onBannerSuccess()
{
    KeloData* data = KeloData::getInstance();
    data->setBannerSuccess(true);
    // A banner that finishes loading while hidden is only remembered; laying it out here would
    // lift the main layer for a strip the game does not want.
    if (data->getBannerVisible())
        changeBanner();
}

void KeloSDKManager::onBannerClose()
{
    setPlaceholdersVisible(false);
    KeloData* data = KeloData::getInstance();
    // Unlike hideBanner, this also forgets the loaded banner and raises the close flag, which
    // makes showBanner return early for as long as it is set.
    data->setBannerVisible(false);
    data->setBannerSuccess(false);
    data->setBannerClose(true);
    if (KeloButtonLayer* bar = KeloButtonLayer::getInstance())
        bar->setBannerClose();
    setMainLayerY(0);
}
