#pragma once
// What the start-up, scene-flow, button-bar, consent and banner tests share:
// a launched game on the game fixture, host methods that answer and count,
// and short ways to the root layers.
#include <string>
#include <vector>

#include "app/AppDelegate.h"
#include "app/KeloScreenManager.h"
#include "engine/audio/AudioEngine.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/MenuItem.h"
#include "engine/settings/Settings.h"
#include "framework/KeloButtonLayer.h"
#include "framework/KeloEffectLayer.h"
#include "framework/KeloMainLayer.h"
#include "engine/host/HostBridge.h"
#include "engine/host/HostMethodRegistry.h"
#include "host/KeloSDKManager.h"
#include "tests/support/GameTestFixture.h"

namespace flowtest {

class FlowFixture : public testsupport::GameTestFixture {
protected:
    // Every void host method the flow uses answers, and the order of the
    // calls is kept.
    void SetUp() override
    {
        GameTestFixture::SetUp();
        // Pictures are textures, and textures need a renderer.
        ASSERT_TRUE(attachRenderer());
        for (const char* name : {"showSplash", "onAllInit", "onExit", "showBanner", "hideBanner", "showInterstitial",
                                 "showCommon"})
            answerHost(name, "");
    }

    // Void methods record their turn; "getBannerHeight" answers text.
    void answerHost(const std::string& name, const std::string& answer)
    {
        if (name == "getBannerHeight") {
            host().defineString(name, [answer] { return answer; });
            return;
        }
        host().defineVoid(name, [this, name] { hostOrder.push_back(name); });
    }
    void removeHost(const std::string& name)
    {
        host().remove(name, name == "getBannerHeight" ? engine::HostBridge::kReturnsString : engine::HostBridge::kVoid);
    }
    int hostCalls(const std::string& name) const { return static_cast<int>(host().callCount(name)); }

    // The game as the platform starts it; consent stored or not.
    void launch(bool agreed)
    {
        if (agreed)
            settings().setBoolForKey("yinsi_agree", true);
        app_.initGLContextAttrs();
        ASSERT_TRUE(app_.applicationDidFinishLaunching());
    }

    AppDelegate& app() { return app_; }
    static KeloScreenManager* screen() { return KeloScreenManager::getInstance(); }
    static CURRENTSCENE current() { return screen()->currentScene; }
    static KeloMainLayer* mainLayer() { return KeloMainLayer::getInstance(); }
    static KeloEffectLayer* effectLayer() { return KeloEffectLayer::getInstance(); }
    static KeloButtonLayer* bar() { return KeloButtonLayer::getInstance(); }
    static int played(const std::string& file) { return engine::AudioEngine::getInstance().getPlayCount(file); }

    // The first child of parent that is a T, or null.
    template <class T>
    static T* childOf(engine::Node* parent)
    {
        for (engine::Node* child : parent->getChildren())
            if (auto* found = dynamic_cast<T*>(child))
                return found;
        return nullptr;
    }

    std::vector<std::string> hostOrder;

private:
    AppDelegate app_;
};

} // namespace flowtest
