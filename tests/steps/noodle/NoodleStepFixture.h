#pragma once
// A stage for the noodle steps: the game fixture with the root layers the
// step views talk to (main layer, button bar, effect layer) in a running
// scene, and small hand-written scene files of our own in a folder that is
// searched before the generated content. The files hold only the node names
// the views look up, laid out far apart on plain square pictures, so each
// test knows exactly where everything is and fails on the view's logic
// rather than on a layout.
#include <string>

#include <gtest/gtest.h>

#include "engine/audio/RecordingAudioBackend.h"
#include "engine/events/EventListenerTouchOneByOne.h"
#include "engine/files/FileUtils.h"
#include "engine/scene/MenuItem.h"
#include "engine/scene/Scene.h"
#include "framework/KeloButtonLayer.h"
#include "framework/KeloEffectLayer.h"
#include "framework/KeloMainLayer.h"
#include "framework/KeloSoundManager.h"
#include "interaction/StepEndView.h"
#include "tests/support/ContentFolder.h"
#include "tests/support/GameTestFixture.h"

namespace noodletest {

class NoodleStepFixture : public testsupport::GameTestFixture {
protected:
    void SetUp() override
    {
        GameTestFixture::SetUp();
        ASSERT_TRUE(attachRenderer()); // pictures are textures
        content_.writePicture("box.png", 60, 60, kPictureColour);
        content_.writePicture("bowl.png", 240, 160, kPictureColour);
        content_.writePicture("1/gongju7.png", 50, 90, kPictureColour);
        content_.writePicture("1/gongju6.png", 20, 20, kPictureColour);
        engine::FileUtils::getInstance().setSearchPaths({content_.path().string(), "common", "sound", "particle"});

        scene_ = runEmptyScene();
        scene_->addChild(KeloMainLayer::getInstance());
        scene_->addChild(KeloButtonLayer::getInstance());
        scene_->addChild(KeloEffectLayer::getInstance());
    }

    // The pictures are one light grey, a little see-through.
    static constexpr engine::Color4B kPictureColour{200, 200, 200, 200};

    // A scene file from its root's children (JSON node objects) and an
    // optional timeline object; the root is named after the file.
    void writeScene(const std::string& name, const std::string& children, const std::string& timeline = "") const
    {
        content_.writeScene(name, children, timeline, name);
    }
    // An empty background.
    void writeBackground(const std::string& name) { writeScene(name, ""); }
    // A one-second animation with one square that fades in.
    void writeAnimation(const std::string& name)
    {
        writeScene(name, sprite("piece", 340, 700),
                   R"({"frameRate": 60, "duration": 60, "tracks": [{"target": "piece", "property": "opacity",
                       "keyframes": [{"frame": 0, "value": 0}, {"frame": 60, "value": 255}]}]})");
    }

    // JSON for a square sprite (or another picture) at (x, y).
    static std::string sprite(const std::string& name, float x, float y, int tag = -1,
                              const std::string& image = "box.png", const std::string& extra = "")
    {
        return R"({"type": "Sprite", "name": ")" + name + R"(", "image": ")" + image + R"(", "tag": )" +
               std::to_string(tag) + R"(, "position": [)" + std::to_string(x) + ", " + std::to_string(y) + "]" +
               extra + "}";
    }
    static std::string group(const std::string& name, float x, float y, const std::string& children)
    {
        return R"({"type": "Node", "name": ")" + name + R"(", "position": [)" + std::to_string(x) + ", " +
               std::to_string(y) + R"(], "children": [)" + children + "]}";
    }

    // The view goes where the scene manager puts it.
    template <class View>
    View* show(View* view)
    {
        EXPECT_NE(view, nullptr);
        KeloMainLayer::getInstance()->addUINode(view);
        return view;
    }

    static KeloButtonLayer* bar() { return KeloButtonLayer::getInstance(); }
    static bool nextVisible() { return bar()->getNextButton()->isVisible(); }
    static engine::Node* effects() { return KeloEffectLayer::getInstance(); }
    static engine::Node* dragCopy() { return effects()->getChildByName("drop_view"); }
    static engine::Node* clickHand() { return effects()->getChildByName("click_head"); }
    static engine::Node* moveHand() { return effects()->getChildByName("move_head"); }

    // How many times the game started file as an effect (looping or once).
    int effectPlays(const std::string& file, bool loop) const
    {
        int count = 0;
        for (const auto& call : audio().getCalls("playEffect"))
            count += call.file.find(file) != std::string::npos && call.loop == loop ? 1 : 0;
        return count;
    }
    // How many loops of file the sound manager has running now.
    static int loopsRunning(const std::string& file)
    {
        int count = 0;
        for (const LOOPEFFECT& loop : KeloSoundManager::getInstance()->getLoopEffects())
            count += loop.name == file ? 1 : 0;
        return count;
    }

    // Counts the touches nobody above claimed: a listener served after every
    // view, which claims whatever reaches it.
    void catchUnclaimedTouches()
    {
        engine::EventListenerTouchOneByOne* catcher = engine::EventListenerTouchOneByOne::create();
        catcher->onTouchBegan = [this](engine::Touch*, engine::Event*) {
            ++unclaimed_;
            return true;
        };
        events().addEventListenerWithFixedPriority(catcher, 1);
    }
    int unclaimed_ = 0;

    template <class T>
    static int countChildren(engine::Node* parent)
    {
        int count = 0;
        for (engine::Node* child : parent->getChildren())
            count += dynamic_cast<T*>(child) ? 1 : 0;
        return count;
    }

    engine::Scene* scene_ = nullptr;
    testsupport::ContentFolder content_{"pf-noodle"};
};

} // namespace noodletest
