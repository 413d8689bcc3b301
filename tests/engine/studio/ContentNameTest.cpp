// Names read out of content files stay inside the content folders: a scene
// file, an emitter or a font that names "../x" or "/x" does not reach a
// file elsewhere on the disk, even one that is there.
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "engine/base/RefPtr.h"
#include "engine/files/FileUtils.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/scene/BitmapLabel.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "engine/studio/SceneFileReader.h"
#include "engine/studio/SceneTimeline.h"
#include "tests/support/SceneRenderFixture.h"

using engine::FileUtils;
using engine::Node;
using engine::RefPtr;
using engine::SceneFileReader;
using testsupport::sceneText;

namespace {

// One segment that is exactly ".." is enough to count as leaving, while "..png" and "a..b" are
// ordinary names. Where the path would end up makes no difference: "pics/.." and "a//../b" lead
// back to the content folder or into it, yet they are reported too.
TEST(ContentNameTest, AbsoluteNamesAndParentSegmentsLeaveTheFolders)
{
    const struct {
        const char* name;
        bool leaves;
    } cases[] = {
        {"cup.png", false},         {"pics/cup.png", false},     {"a..b/c.png", false},  {"..png", false},
        {"pics/..hidden", false},   {"../cup.png", true},        {"pics/../../x", true}, {"pics/..", true},
        {"..", true},               {"/tmp/cup.png", true},      {"/", true},            {"a//../b", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FileUtils::leavesContentFolders(c.name), c.leaves) << c.name;
}

// Gives each test a content folder with one picture inside it and a real one just outside. Because
// the outside picture exists, a texture that stays null points to a refused name and not to a
// missing file.
class ContentNameReaderTest : public testsupport::SceneRenderFixture {
protected:
    void SetUp() override
    {
        SceneRenderFixture::SetUp();
        // The resource root is <tmp>/content; a real picture waits outside it.
        std::filesystem::path root = content.path() / "content";
        std::filesystem::create_directories(root);
        FileUtils::getInstance().setResourceRoot(root.string());
        // Paths given to writePicture start at the temporary folder, while names inside scene
        // files start at its content subfolder. From there "../outside.png" would reach exactly
        // this picture.
        writePicture("outside.png", 8, 8);
        writePicture("content/inside.png", 8, 8);
        outside_ = content.file("outside.png");
    }

    // Absolute path of the outside picture, for the cases that name it without any "..".
    std::string outside_;
};

TEST_F(ContentNameReaderTest, SpritesAndTimelinesDoNotLoadPicturesOutside)
{
    RefPtr<Node> root = SceneFileReader::createNodeFromText(
        sceneText(R"({"type": "Sprite", "name": "in", "image": "inside.png"},
                     {"type": "Sprite", "name": "up", "image": "../outside.png"},
                     {"type": "Sprite", "name": "abs", "image": ")" + outside_ + R"("})",
                  R"({"duration": 10, "tracks": [
                       {"target": "in", "property": "image",
                        "keyframes": [{"frame": 0, "value": "inside.png"}, {"frame": 5, "value": "../outside.png"}]}]})"),
        "names.csb");
    // Nodes and timelines come from separate calls on the reader, so a bad picture key is put
    // through the timeline call as well.
    RefPtr<engine::SceneTimeline> timeline = SceneFileReader::createTimelineFromText(
        sceneText("", R"({"duration": 10, "tracks": [{"target": "in", "property": "image",
                          "keyframes": [{"frame": 5, "value": "../outside.png"}]}]})"),
        "names.csb");
    ASSERT_TRUE(root);
    auto* in = dynamic_cast<engine::Sprite*>(root->getChildByName("in"));
    // The inside picture has to load, otherwise the null textures checked below would prove
    // nothing.
    ASSERT_TRUE(in && in->getTexture());
    for (const char* name : {"up", "abs"}) {
        auto* sprite = dynamic_cast<engine::Sprite*>(root->getChildByName(name));
        ASSERT_TRUE(sprite) << name;
        EXPECT_EQ(sprite->getTexture(), nullptr) << name;
    }
    // A sprite's image and a picture key are refused in different words, so both messages are
    // looked for although both name "../outside.png".
    EXPECT_TRUE(logs.contains("refusing the file name \"../outside.png\""));
    EXPECT_TRUE(logs.contains("refusing the file name \"" + outside_ + "\""));
    EXPECT_TRUE(logs.contains("refusing the image name \"../outside.png\""));
}

TEST_F(ContentNameReaderTest, EmittersAndBitmapFontsDoNotLoadPicturesOutside)
{
    write("content/spark.plist", R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict>
<key>maxParticles</key><integer>10</integer><key>duration</key><real>-1</real>
<key>particleLifespan</key><real>1</real><key>emitterType</key><integer>0</integer>
<key>textureFileName</key><string>../outside.png</string>
</dict></plist>)");
    RefPtr<engine::ParticleSystem> particles = engine::ParticleSystem::create("spark.plist");
    ASSERT_TRUE(particles);
    // Only the picture is refused; the emitter itself is still created from the rest of the file.
    EXPECT_EQ(particles->getTexture(), nullptr);
    EXPECT_TRUE(logs.contains("refusing the texture name ../outside.png"));

    // Tries a relative and an absolute page name, rewriting the font file each time. Unlike the
    // emitter above, a bitmap label is not created without its page, so the result is null and not
    // a label with no texture.
    for (const std::string& page : {std::string("../outside.png"), outside_}) {
        SCOPED_TRACE(page);
        write("content/score.fnt", "common lineHeight=18 base=14 scaleW=8 scaleH=8 pages=1\n"
                                   "page id=0 file=\"" + page + "\"\n"
                                   "char id=65 x=0 y=0 width=8 height=8 xoffset=0 yoffset=0 xadvance=8 page=0\n");
        EXPECT_EQ(engine::BitmapLabel::create("A", "score.fnt"), nullptr);
        EXPECT_TRUE(logs.contains("leads out of the font's folder"));
    }
}

// The first path is absolute and still accepted, since it lies in the system's font folder. The
// second begins with the same folder but climbs back to the root through three ".." and ends in
// /tmp, so comparing only the start of the name would let it through.
TEST_F(ContentNameReaderTest, TextNodesMayNameASystemFontButNothingElseOutside)
{
    RefPtr<Node> root = SceneFileReader::createNodeFromText(
        sceneText(R"({"type": "Text", "name": "system", "text": "a",
                      "font": "/usr/share/fonts/truetype/dejavu/DejaVuSerif.ttf"},
                     {"type": "Text", "name": "escape", "text": "a",
                      "font": "/usr/share/fonts/../../../tmp/x.ttf"})"),
        "fonts.csb");
    ASSERT_TRUE(root);
    auto* system = dynamic_cast<engine::Label*>(root->getChildByName("system"));
    ASSERT_TRUE(system);
    EXPECT_EQ(system->getFontFile(), "/usr/share/fonts/truetype/dejavu/DejaVuSerif.ttf");
    EXPECT_TRUE(logs.contains("refusing the file name \"/usr/share/fonts/../../../tmp/x.ttf\""));
}

} // namespace
