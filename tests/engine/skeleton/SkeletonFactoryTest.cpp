/*
 * Drives SkeletonFactory from files on disk through to built armature displays. The fixture writes
 * the sample into its own content folder and registers that as a search path, so tests load by
 * bare file name. What the factory has loaded is then looked up by name when a display is built.
 * Failures are checked as a null result together with a captured log message.
 */
#include "engine/skeleton/SkeletonFactory.h"

#include <gtest/gtest.h>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/RefPtr.h"
#include "engine/files/FileUtils.h"
#include "engine/singletons/EngineSingletons.h"
#include "tests/engine/skeleton/SampleSkeleton.h"
#include "tests/support/LogCapture.h"

namespace {

using engine::FileUtils;
using engine::SkeletonFactory;

class SkeletonFactoryTest : public testing::Test {
protected:
    // The files are written before the path is registered, and folder_ keeps its trailing slash so
    // that tests can append a file name directly.
    void SetUp() override
    {
        folder_ = skeletontest::writeSampleFiles(content_);
        FileUtils::getInstance().addSearchPath(folder_);
    }
    // gtest calls this before it destroys the members, so factory_ and content_ are still alive
    // here. The search path went into the shared FileUtils, which must not carry this test's
    // folder into the next.
    void TearDown() override { engine::EngineSingletons::destroyAll(); }
    void write(const std::string& name, const std::string& text) { content_.write(name, text); }

    testsupport::ContentFolder content_{"pf-skeleton"};
    std::string folder_;
    SkeletonFactory factory_;
};

TEST_F(SkeletonFactoryTest, LoadsFilesThroughTheSearchPaths)
{
    // The way the game asks: empty data names, scale 0.
    const engine::SkeletonData* skeleton = factory_.loadSkeletonData("sample_ske.json", "");
    ASSERT_NE(skeleton, nullptr);
    EXPECT_EQ(skeleton->name, "sample");
    const engine::TextureAtlasData* atlas = factory_.loadTextureAtlasData("sample_tex.json", "", 0);
    ASSERT_NE(atlas, nullptr);
    // The image is next to the atlas file, and the file's scale stands.
    EXPECT_EQ(atlas->imagePath, folder_ + "sample_tex.png");
    EXPECT_EQ(atlas->scale, 1);

    engine::ArmatureDisplay* display = factory_.buildArmatureDisplay(skeleton->getArmatureNames()[0]);
    ASSERT_NE(display, nullptr);
    EXPECT_EQ(display->getReferenceCount(), 1u); // autoreleased: the pool holds the one reference
    EXPECT_EQ(display->getArmatureName(), "roller");
    EXPECT_EQ(display->getAnimation()->getAnimationNames(), (std::vector<std::string>{"roll", "wave"}));
    EXPECT_FALSE(display->getAnimation()->isPlaying());
}

TEST_F(SkeletonFactoryTest, AnAtlasPictureNameThatLeadsOutIsRefused)
{
    // Seen from inner/, the first name climbs back to the sample picture and the second spells out
    // its path from folder_. The fixture did write that picture, so an absent file cannot explain
    // the refusal.
    for (const std::string& picture : {std::string("../sample_tex.png"), folder_ + "sample_tex.png"}) {
        SCOPED_TRACE(picture);
        testsupport::LogCapture logs;
        const engine::TextureAtlasData* atlas = factory_.parseTextureAtlasData(
            R"({"name": "out", "imagePath": ")" + picture + R"(", "width": 8, "height": 8, "SubTexture": []})",
            "out", 0, folder_ + "inner/");
        ASSERT_NE(atlas, nullptr);
        EXPECT_EQ(atlas->imagePath, "");
        EXPECT_TRUE(logs.contains("refusing the picture name \"" + picture + "\""));
    }
}

// An explicit name wins over the file's own, as sample_ske.json kept as custom shows. With
// neither, the name is the file name less its ending, so plain_ske.json and plain_tex.json both
// become plain.
TEST_F(SkeletonFactoryTest, NamesDataByArgumentFileOrFileName)
{
    write("plain_ske.json", R"({"armature": [{"name": "solo"}]})");
    write("plain_tex.json", R"({"imagePath": "sub/plain.png"})");
    ASSERT_NE(factory_.loadSkeletonData("plain_ske.json"), nullptr);
    ASSERT_NE(factory_.loadSkeletonData("sample_ske.json", "custom"), nullptr);
    ASSERT_NE(factory_.loadTextureAtlasData("plain_tex.json", "", 2), nullptr);
    EXPECT_EQ(factory_.getSkeletonNames(), (std::vector<std::string>{"plain", "custom"}));
    const engine::TextureAtlasData* atlas = factory_.getTextureAtlasData("plain");
    ASSERT_NE(atlas, nullptr);
    EXPECT_EQ(atlas->scale, 2);
    EXPECT_EQ(atlas->imagePath, folder_ + "sub/plain.png");

    // Armatures are found in any skeleton unless one is named.
    EXPECT_NE(factory_.buildArmatureDisplay("roller"), nullptr);
    EXPECT_NE(factory_.buildArmatureDisplay("roller", "custom"), nullptr);
    testsupport::LogCapture capture;
    // Naming a skeleton limits the search to it: plain holds only solo, although custom, loaded
    // beside it, has a roller.
    EXPECT_EQ(factory_.buildArmatureDisplay("roller", "plain"), nullptr);
    EXPECT_TRUE(capture.contains("skeleton 'plain': no armature 'roller'"));
}

TEST_F(SkeletonFactoryTest, MissingOrBrokenFilesAndUnknownNamesLogAndGiveNothing)
{
    write("broken_ske.json", R"({"armature": [{"name": )");
    struct Case {
        const char* what;
        std::function<bool()> call;
        const char* logged;
    };
    // The cases share factory_ and run in order. ghost is asked for while no skeleton is loaded,
    // and the last case loads the sample itself so that the skin is what fails.
    const Case cases[] = {
        {"missing skeleton", [&] { return factory_.loadSkeletonData("nothing_ske.json") != nullptr; },
         "nothing_ske.json"},
        {"missing atlas", [&] { return factory_.loadTextureAtlasData("nothing_tex.json") != nullptr; },
         "nothing_tex.json"},
        {"broken skeleton", [&] { return factory_.loadSkeletonData("broken_ske.json") != nullptr; }, "not JSON"},
        {"unknown armature", [&] { return factory_.buildArmatureDisplay("ghost") != nullptr; }, "no armature 'ghost'"},
        {"unknown skin",
         [&] {
             return factory_.loadSkeletonData("sample_ske.json") &&
                    factory_.buildArmatureDisplay("roller", "", "winter") != nullptr;
         },
         "no skin 'winter'"},
    };
    for (const Case& c : cases) {
        testsupport::LogCapture capture;
        EXPECT_FALSE(c.call()) << c.what;
        EXPECT_TRUE(capture.contains(c.logged)) << c.what;
    }
    EXPECT_EQ(factory_.getSkeletonNames(), std::vector<std::string>{"sample"}); // the broken one is not kept
}

TEST_F(SkeletonFactoryTest, APictureNoAtlasHoldsIsReportedWhenBuilding)
{
    write("partial_tex.json", R"({"name": "sample", "imagePath": "sample_tex.png",
        "SubTexture": [{"name": "stick", "x": 0, "y": 0, "width": 40, "height": 10}]})");
    ASSERT_NE(factory_.loadSkeletonData("sample_ske.json"), nullptr);
    ASSERT_NE(factory_.loadTextureAtlasData("partial_tex.json"), nullptr);
    testsupport::LogCapture capture;
    EXPECT_NE(factory_.buildArmatureDisplay("roller"), nullptr);
    EXPECT_TRUE(capture.contains("'dot'"));
    EXPECT_TRUE(capture.contains("'flag'"));
    // The quotes matter: a message about 'stick_flat' does not contain 'stick' with its closing
    // quote.
    EXPECT_FALSE(capture.contains("'stick'"));
}

TEST_F(SkeletonFactoryTest, ADisplayOutlivesItsFactory)
{
    engine::RefPtr<engine::ArmatureDisplay> display;
    {
        SkeletonFactory factory;
        ASSERT_NE(factory.loadSkeletonData("sample_ske.json"), nullptr);
        display = factory.buildArmatureDisplay("roller");
        ASSERT_TRUE(display);
    }
    // Clearing the pool drops the reference it held for the new display, so from here the RefPtr
    // keeps it alive. The factory went when the block ended.
    engine::AutoreleasePool::getInstance().clear();
    ASSERT_TRUE(display->getAnimation()->play("roll", 0));
    // 90 steps of 1/60 s make 1.5 s, which at 24 frames a second is frame 36.
    for (int i = 0; i < 90; ++i)
        display->update(1.0f / 60);
    EXPECT_NEAR(display->getAnimation()->getCurrentFrame(), 36, 1e-6);
    EXPECT_NEAR(display->getBoneTransform("arm").b, -0.70710678, 1e-5); // 45 degrees, drawn upright
}

} // namespace
