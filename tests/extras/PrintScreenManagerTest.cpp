// The screenshot: the picture is the window without the button bar, the
// effects and the panel; one file per picture at the host's path, the host
// called 0.3 s after each request; the panel takes every touch.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <future>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "engine/render/Image.h"
#include "engine/scene/RenderTexture.h"
#include "extras/PrintScreenManager.h"
#include "extras/PrintScreenView.h"
#include "framework/KeloUiLayer.h"
#include "tests/app/FlowTestSupport.h"
#include "tests/support/ColourMatch.h"
#include "tests/support/LogCapture.h"
#include "tests/support/PatchNode.h"

namespace fs = std::filesystem;

namespace {

class PrintScreenTest : public flowtest::FlowFixture {
protected:
    void SetUp() override
    {
        FlowFixture::SetUp();
        for (const char* name : {"savePrintScreen", "sendEmailPrintScreen"})
            answerHost(name, "");
        host().defineString("getSDPictures", [this] {
            hostOrder.push_back("getSDPictures");
            return nextPath();
        });
        launch(true);
        screen()->changeScene(SCENE_MAKE_DOUGH, false);
        advance(2);
    }

    std::string nextPath()
    {
        if (!picturesWritable)
            return "";
        return (folder() / ("shot-" + std::to_string(++pathsHandedOut) + ".png")).string();
    }

    PrintScreenView* openPanel()
    {
        bar()->onSave(bar()->getSaveButton());
        return childOf<PrintScreenView>(KeloUiLayer::getInstance());
    }

    std::vector<fs::path> writtenPictures() const
    {
        std::vector<fs::path> found;
        for (const auto& entry : fs::directory_iterator(folder()))
            if (entry.path().extension() == ".png")
                found.push_back(entry.path());
        return found;
    }

    // The host calls after getSDPictures, in order.
    std::vector<std::string> callsAfterPath() const
    {
        std::vector<std::string> calls;
        for (const std::string& name : hostOrder)
            if (name == "getSDPictures" || name == "savePrintScreen" || name == "sendEmailPrintScreen")
                calls.push_back(name);
        return calls;
    }

    // After a request: the next frame reads the pixels and starts the file,
    // which is written in the background; this waits for it to be complete.
    void letTheFileBeWritten()
    {
        advanceFrames(1);
        engine::RenderTexture::waitForBackgroundWrites();
    }

    bool picturesWritable = true;
    int pathsHandedOut = 0;
};

TEST_F(PrintScreenTest, ThePictureIsTheWindowWithoutTheBarTheEffectsAndThePanel)
{
    // Something known in the layers: red on the scene, green over it in the
    // overlays, blue in the effects (left out of the picture).
    using testsupport::PatchNode;
    mainLayer()->addChild(PatchNode::create({0, 0, 200, 300}, {255, 0, 0, 255}), 1000);
    KeloUiLayer::getInstance()->addChild(PatchNode::create({300, 900, 400, 200}, {0, 255, 0, 255}));
    effectLayer()->addChild(PatchNode::create({600, 1500, 300, 300}, {0, 0, 255, 255}));
    bar()->onSetOn(nullptr);
    advance(1);

    // The window as the child sees it, without the bar and the effects.
    bar()->setVisible(false);
    effectLayer()->setVisible(false);
    engine::Renderer* renderer = director().getRenderer();
    renderer->requestFrameCapture();
    director().drawScene();
    engine::RefPtr<engine::Image> frame = renderer->takeCapturedFrame();
    ASSERT_NE(frame, nullptr);
    bar()->setVisible(true);
    effectLayer()->setVisible(true);

    PrintScreenView* panel = openPanel();
    ASSERT_NE(panel, nullptr);
    engine::RenderTexture* texture = PrintScreenManager::getInstance()->getCaptureTexture();
    ASSERT_NE(texture, nullptr);
    engine::RefPtr<engine::Image> picture(texture->newImage(true));
    ASSERT_NE(picture, nullptr);
    ASSERT_EQ(picture->getWidth(), static_cast<int>(kWinWidth));
    ASSERT_EQ(picture->getHeight(), static_cast<int>(kWinHeight));
    ASSERT_EQ(frame->getWidth(), picture->getWidth());
    ASSERT_EQ(frame->getHeight(), picture->getHeight());

    // Rows come top first: window y 150 is row 1920 - 150.
    auto row = [](int y) { return static_cast<int>(kWinHeight) - 1 - y; };
    EXPECT_TRUE(testsupport::colourAt(*picture, 100, row(150), {255, 0, 0, 255}));
    EXPECT_TRUE(testsupport::colourAt(*picture, 500, row(1000), {0, 255, 0, 255}));
    EXPECT_FALSE(testsupport::colourAt(*picture, 750, row(1650), {0, 0, 255, 255}));

    int different = 0;
    const uint8_t* a = frame->getData();
    const uint8_t* b = picture->getData();
    const size_t pixels = size_t(frame->getWidth()) * size_t(frame->getHeight());
    for (size_t i = 0; i < pixels; ++i) {
        for (int k = 0; k < 3; ++k) {
            if (std::abs(int(a[i * 4 + k]) - int(b[i * 4 + k])) > 2) {
                ++different;
                break;
            }
        }
    }
    EXPECT_EQ(different, 0) << "of " << pixels << " pixels";
    EXPECT_EQ(played(PrintScreenView::kShutterSound), 1);
    // While the panel is open the effects are hidden; they come back after.
    EXPECT_FALSE(effectLayer()->isVisible());
    tap(panel->getPart("close"));
    EXPECT_EQ(childOf<PrintScreenView>(KeloUiLayer::getInstance()), nullptr);
    EXPECT_TRUE(effectLayer()->isVisible());
}

TEST_F(PrintScreenTest, ThePictureFillsTheFrameAndTheButtonsKeepTheirShape)
{
    PrintScreenView* panel = openPanel();
    ASSERT_NE(panel, nullptr);
    engine::RenderTexture* texture = PrintScreenManager::getInstance()->getCaptureTexture();
    engine::Node* core = panel->getPart("core");
    ASSERT_EQ(texture->getParent(), panel->getPart("png"));
    const engine::Rect shown =
        texture->getParent()->getNodeToWorldTransform().apply(texture->getNodeToParentTransform().apply(
            engine::Rect(-kWinWidth / 2, -kWinHeight / 2, kWinWidth, kWinHeight)));
    const engine::Rect opening = core->getParent()->getNodeToWorldTransform().apply(core->getBoundingBox());
    EXPECT_NEAR(shown.getMinX(), opening.getMinX(), 1);
    EXPECT_NEAR(shown.getMaxX(), opening.getMaxX(), 1);
    EXPECT_NEAR(shown.getMinY(), opening.getMinY(), 1);
    EXPECT_NEAR(shown.getMaxY(), opening.getMaxY(), 1);
    // 1080 x 1920 is narrower than the design: the panel is stretched more
    // in y, and the buttons are squeezed back in y to the x scale.
    engine::Node* ui = panel->getUINode();
    ASSERT_LT(ui->getScaleX(), ui->getScaleY());
    for (const char* name : {"close", "email", "photo"}) {
        engine::Node* button = panel->getPart(name);
        EXPECT_NEAR(button->getScaleX() * ui->getScaleX(), button->getScaleY() * ui->getScaleY(), 1e-4) << name;
    }
}

TEST_F(PrintScreenTest, OneFilePerPictureAndTheHostCalledAfterEachRequest)
{
    PrintScreenView* panel = openPanel();
    ASSERT_NE(panel, nullptr);
    tap(panel->getPart("photo"));
    EXPECT_TRUE(writtenPictures().empty()) << "the file is started during the next frame";
    letTheFileBeWritten();
    EXPECT_EQ(writtenPictures().size(), 1u);
    advance(PrintScreenManager::kHostCallDelay - 2 * kFrame);
    EXPECT_EQ(hostCalls("savePrintScreen"), 0);
    advanceFrames(1);
    EXPECT_EQ(hostCalls("savePrintScreen"), 1);

    tap(panel->getPart("photo"));
    advance(0.5);
    tap(panel->getPart("email"));
    advance(0.5);
    EXPECT_EQ(writtenPictures().size(), 1u);
    EXPECT_EQ(callsAfterPath(), (std::vector<std::string>{"getSDPictures", "savePrintScreen", "savePrintScreen",
                                                          "sendEmailPrintScreen"}));
    // The panel stays open through all of it.
    EXPECT_EQ(childOf<PrintScreenView>(KeloUiLayer::getInstance()), panel);

    // A new opening is a new picture: the next request writes a new file.
    tap(panel->getPart("close"));
    panel = openPanel();
    ASSERT_NE(panel, nullptr);
    tap(panel->getPart("email"));
    letTheFileBeWritten();
    advance(0.5);
    EXPECT_EQ(writtenPictures().size(), 2u);
    EXPECT_EQ(hostCalls("sendEmailPrintScreen"), 2);
    EXPECT_EQ(hostCalls("getSDPictures"), 2);

    // The written file is the picture, window-sized.
    engine::RefPtr<engine::Image> written(engine::Image::createWithImageFile(writtenPictures().front().string()));
    ASSERT_NE(written, nullptr);
    EXPECT_EQ(written->getWidth(), static_cast<int>(kWinWidth));
    EXPECT_EQ(written->getHeight(), static_cast<int>(kWinHeight));
}

TEST_F(PrintScreenTest, TheGameGoesOnWhileTheFileIsWrittenAndTheHostHearsOnceItIsComplete)
{
    // A pipe stands for a slow card: the file cannot be complete until the
    // test reads it, and until then the game must keep running its frames.
    const fs::path pipe = folder() / "slow.png";
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    host().defineString("getSDPictures", [pipe] { return pipe.string(); });
    PrintScreenView* panel = openPanel();
    ASSERT_NE(panel, nullptr);

    // The reader starts when told; should the game write inside its frame,
    // it starts by itself after a while so that the test fails, not hangs.
    std::promise<void> go;
    std::future<void> told = go.get_future();
    std::string bytes;
    std::thread reader([&told, &bytes, pipe] {
        told.wait_for(std::chrono::seconds(20));
        std::ifstream in(pipe, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    });
    tap(panel->getPart("photo"));
    advance(1);
    EXPECT_EQ(hostCalls("savePrintScreen"), 0) << "the host heard of the picture before its file was complete";
    go.set_value();
    reader.join();

    engine::RenderTexture::waitForBackgroundWrites();
    advanceFrames(1);
    EXPECT_EQ(hostCalls("savePrintScreen"), 1);
    engine::RefPtr<engine::Image> written(
        engine::Image::createWithImageData(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
    ASSERT_NE(written, nullptr);
    EXPECT_EQ(written->getWidth(), static_cast<int>(kWinWidth));
    EXPECT_EQ(written->getHeight(), static_cast<int>(kWinHeight));
    // A second request on the same picture writes nothing and is not held up.
    tap(panel->getPart("photo"));
    advance(PrintScreenManager::kHostCallDelay + kFrame);
    EXPECT_EQ(hostCalls("savePrintScreen"), 2);
}

TEST_F(PrintScreenTest, NowhereToWriteDoesNothingAndTheNextTapAsksAgain)
{
    picturesWritable = false;
    PrintScreenView* panel = openPanel();
    ASSERT_NE(panel, nullptr);
    tap(panel->getPart("photo"));
    advance(0.5);
    EXPECT_TRUE(writtenPictures().empty());
    EXPECT_EQ(hostCalls("savePrintScreen"), 0);
    picturesWritable = true;
    tap(panel->getPart("photo"));
    letTheFileBeWritten();
    advance(0.5);
    EXPECT_EQ(writtenPictures().size(), 1u);
    EXPECT_EQ(hostCalls("getSDPictures"), 2);
    EXPECT_EQ(hostCalls("savePrintScreen"), 1);
}

TEST_F(PrintScreenTest, AFileThatCannotBeWrittenIsLoggedAndTheHostStillHearsTheRequest)
{
    // A full disk: every write to /dev/full fails.
    host().defineString("getSDPictures", [] { return std::string("/dev/full"); });
    PrintScreenView* panel = openPanel();
    ASSERT_NE(panel, nullptr);
    testsupport::LogCapture log;
    tap(panel->getPart("photo"));
    letTheFileBeWritten();
    advance(0.5);
    EXPECT_TRUE(log.contains("could not save /dev/full"));
    EXPECT_EQ(hostCalls("savePrintScreen"), 1);
    EXPECT_EQ(childOf<PrintScreenView>(KeloUiLayer::getInstance()), panel);
}

TEST_F(PrintScreenTest, AHostWithoutAPathStillHearsTheRequest)
{
    host().remove("getSDPictures", engine::HostBridge::kReturnsString);
    PrintScreenView* panel = openPanel();
    ASSERT_NE(panel, nullptr);
    tap(panel->getPart("photo"));
    advance(0.5);
    EXPECT_TRUE(writtenPictures().empty());
    EXPECT_EQ(hostCalls("savePrintScreen"), 1);
    EXPECT_TRUE(PrintScreenManager::getInstance()->getIsCaptureSaved());
}

TEST_F(PrintScreenTest, ThePanelTakesEveryTouchAheadOfTheDialogsAndTheBar)
{
    PrintScreenView* panel = openPanel();
    ASSERT_NE(panel, nullptr);
    bool reached = false;
    engine::EventListenerTouchOneByOne* dialog = engine::EventListenerTouchOneByOne::create();
    dialog->onTouchBegan = [&reached](engine::Touch*, engine::Event*) { return reached = true; };
    events().addEventListenerWithFixedPriority(dialog, -4);
    // On the picture, beside every button; and on the bar's gear corner.
    tap(panel->getPart("png"));
    touchDown({40, kWinHeight - 40});
    touchUp({40, kWinHeight - 40});
    events().removeEventListener(dialog);
    EXPECT_FALSE(reached);
    advance(0.5);
    EXPECT_EQ(childOf<PrintScreenView>(KeloUiLayer::getInstance()), panel);
    EXPECT_EQ(hostCalls("savePrintScreen") + hostCalls("sendEmailPrintScreen") + hostCalls("getSDPictures"), 0);
}

} // namespace
