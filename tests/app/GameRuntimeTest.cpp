// The start-up the desktop program and the phone's library share: the game
// comes up on the generated content and a data folder, runs frames and goes
// down leaving no engine behind; every way of failing says why and leaves
// nothing half open.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/GameRuntime.h"
#include "app/KeloScreenManager.h"
#include "engine/director/Application.h"
#include "engine/director/Director.h"
#include "engine/scene/Scene.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempFolder.h"

namespace {

// Takes GameRuntime through its order of calls, openEngine(), launch(), step() and close(), and
// judges each stage by the return values, the log and whether a Director still exists. Stub
// applications replace the game where only the answer to the launch matters: this one refuses, the
// other accepts. headless() gives the tests one configuration in which just the content and data
// folders vary. After closing, the director is looked up with existingInstance(), which can answer
// null, while getInstance() serves as long as an engine is open.
class RefusingApplication : public engine::Application {
public:
    bool applicationDidFinishLaunching() override { return false; }
};

// Accepts the launch without building a scene, so a test can hold a runtime in its launched state
// without the game's own start-up.
class StayingApplication : public engine::Application {
public:
    bool applicationDidFinishLaunching() override { return true; }
};

GameRuntime::Config headless(const std::string& content, const std::string& data)
{
    GameRuntime::Config config;
    config.headless = true;
    config.width = 340;
    config.height = 512;
    config.contentDir = content;
    config.dataDir = data;
    config.seed = 7;
    return config;
}

TEST(GameRuntimeTest, LaunchesTheGameRunsFramesAndClosesEverything)
{
    // Declared before both runtimes and so destroyed after them; the second one opens on the same
    // folder the first has used.
    testsupport::TempFolder data("pf-runtime-data");
    {
        // Leaves scope after an explicit close(), so the destructor also runs on a runtime that is
        // closed already, before the next one opens.
        GameRuntime runtime;
        ASSERT_TRUE(runtime.openEngine(headless(PANFEAST_ASSET_DIR, data.path().string())));
        ASSERT_TRUE(runtime.launch(GameRuntime::createGame()));
        EXPECT_TRUE(runtime.isLaunched());
        for (int frame = 0; frame < 30; ++frame)
            runtime.step();
        ASSERT_NE(engine::Director::getInstance().getRunningScene(), nullptr);
        // A first run: the consent dialog, no scene yet.
        EXPECT_EQ(KeloScreenManager::getInstance()->currentScene, 0);
        runtime.close();
        EXPECT_EQ(engine::Director::existingInstance(), nullptr);
        EXPECT_FALSE(runtime.isLaunched());
    }
    // Another game in the same process starts from scratch.
    GameRuntime again;
    ASSERT_TRUE(again.openEngine(headless(PANFEAST_ASSET_DIR, data.path().string())));
    ASSERT_TRUE(again.launch(GameRuntime::createGame()));
    again.step();
    EXPECT_NE(engine::Director::getInstance().getRunningScene(), nullptr);
}

TEST(GameRuntimeTest, EachFailureSaysWhyAndLeavesNothingOpen)
{
    testsupport::TempFolder data("pf-runtime-data");
    testsupport::TempFolder emptyContent("pf-runtime-content");
    // A plain file sits where a parent folder would be needed, so no folder can be made below it.
    const std::string blockedData = data.write("a-file", "x") + "/data";

    struct Case {
        const char* what;
        std::string content;
        std::string dataDir;
        // Which application to launch: 0 the game, 1 none, 2 one that refuses.
        int application;
        // What openEngine() should return. Where it is true, the failure has to come from launch()
        // instead.
        bool opens;
        const char* logged;
    };
    // The content folder does not stop the opening: an empty one fails only when the game
    // launches. A data folder that cannot be made fails in openEngine() already, so that row never
    // reaches its application.
    const Case cases[] = {
        {"content without its list", emptyContent.path().string(), data.path().string(), 0, true, "cannot start"},
        {"no application", PANFEAST_ASSET_DIR, data.path().string(), 1, true, "no application to run"},
        {"an application that refuses", PANFEAST_ASSET_DIR, data.path().string(), 2, true, "refused to launch"},
        {"a data folder that cannot be made", PANFEAST_ASSET_DIR, blockedData, 0, false, "cannot use the data folder"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Created before the runtime, so it catches messages from both opening and launching, and
        // afresh for each row, so one row's message cannot satisfy the next.
        testsupport::LogCapture log;
        GameRuntime runtime;
        ASSERT_EQ(runtime.openEngine(headless(c.content, c.dataDir)), c.opens);
        if (c.opens) {
            // Value 1 falls through to null, which launch() has to turn down with a message.
            std::unique_ptr<engine::Application> application = c.application == 0 ? GameRuntime::createGame()
                                                               : c.application == 2
                                                                   ? std::make_unique<RefusingApplication>()
                                                                   : nullptr;
            EXPECT_FALSE(runtime.launch(std::move(application)));
            EXPECT_FALSE(runtime.isLaunched());
        }
        EXPECT_TRUE(log.contains(c.logged));
        // Also reached when openEngine() failed, so close() must cope with a runtime that never
        // opened.
        runtime.close();
        EXPECT_EQ(engine::Director::existingInstance(), nullptr);
    }
}

TEST(GameRuntimeTest, OpensOneEngineAndLaunchesOneApplicationAtATime)
{
    testsupport::TempFolder data("pf-runtime-data");
    GameRuntime runtime;
    ASSERT_TRUE(runtime.openEngine(headless(PANFEAST_ASSET_DIR, data.path().string())));
    testsupport::LogCapture log;
    EXPECT_FALSE(runtime.openEngine(headless(PANFEAST_ASSET_DIR, data.path().string())));
    ASSERT_TRUE(runtime.launch(std::make_unique<StayingApplication>()));
    // Kept only for comparison: the refused second launch must leave the running application in
    // place, not swap it for the new one.
    engine::Application* first = runtime.getApplication();
    EXPECT_FALSE(runtime.launch(std::make_unique<StayingApplication>()));
    EXPECT_EQ(runtime.getApplication(), first);
    EXPECT_TRUE(log.contains("open already"));
    EXPECT_TRUE(log.contains("runs already"));
}

} // namespace
