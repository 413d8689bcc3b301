/*
 * Plays scripts against a small scene and checks what reaches the game, frame by frame. run()
 * turns the text into a ScriptRunner, then alternates the runner's step with one turn of the
 * director's main loop until the runner gives its exit code. Listeners set up by the fixture note
 * each touch and back key with its frame number, so timing can be compared as plain data.
 * GameProbe, the settings and the audio journal are shared by the whole process, so what a test
 * puts there must be in place before it calls run(). The last test covers how the program attaches
 * a script.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "desktop/DesktopApp.h"
#include "desktop/GameProbe.h"
#include "desktop/ScriptRunner.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/director/Application.h"
#include "engine/events/EventListenerKeyboard.h"
#include "engine/events/EventListenerTouchOneByOne.h"
#include "engine/events/Touch.h"
#include "engine/files/FileUtils.h"
#include "engine/render/Image.h"
#include "engine/render/Renderer.h"
#include "engine/scene/BitmapLabel.h"
#include "engine/scene/Label.h"
#include "engine/scene/Layer.h"
#include "engine/settings/Settings.h"
#include "tests/support/EngineTestFixture.h"
#include "tests/support/LogCapture.h"
#include "tests/support/PatchNode.h"
#include "tests/support/RenderFixture.h"
#include "tests/support/TempFolder.h"

namespace {

using desktop::GameProbe;
using desktop::ScriptRunner;
using testsupport::PatchNode;
using engine::Node;
using engine::Vec2;

// One touch event as the listener saw it. Comparing whole lists of these checks phase, place,
// frame and order together.
struct TouchSeen {
    char phase;  // 'b'egan, 'm'oved, 'e'nded, 'c'ancelled
    Vec2 at;
    uint64_t frame;
    // Compares the coordinates exactly. Points reached by dividing a path into steps are therefore
    // compared with EXPECT_NEAR instead.
    bool operator==(const TouchSeen&) const = default;
};

// Lets a failed comparison print a touch in readable form, such as b(125,220)@0.
std::ostream& operator<<(std::ostream& out, const TouchSeen& t)
{
    return out << t.phase << "(" << t.at.x << "," << t.at.y << ")@" << t.frame;
}

// A small scene, a listener that records every touch and key with the frame
// it came in, and a way to play a script against them as the program does:
// step, then a frame of 1/60 s, until the script ends.
class ScriptRunnerTest : public testsupport::EngineTestFixture {
protected:
    void SetUp() override
    {
        EngineTestFixture::SetUp();
        // The probe is one object for the whole process, so each test starts with a clean one: "no
        // game attached" is an outcome that some tests expect.
        GameProbe::reset();
        // The recording backend stands in for real sound output, so the tests need no audio
        // device.
        engine::AudioEngine::getInstance().setBackend(std::make_unique<engine::RecordingAudioBackend>());

        // "button": 50 x 40 at (100, 200), centre (125, 220).
        button = add(scene(), "button", {100, 200}, {50, 40});
        // "box" is scaled by 2, so its child "target" of 10 x 10 at (5, 5)
        // covers (510, 510)-(530, 530) in the window: centre (520, 520).
        Node* box = add(scene(), "box", {500, 500}, {100, 100});
        box->setScale(2);
        target = add(box, "target", {5, 5}, {10, 10});
        target->setTag(12);
        target->setOpacity(128);

        auto* touches = engine::EventListenerTouchOneByOne::create();
        touches->onTouchBegan = [this](engine::Touch* t, engine::Event*) {
            seen.push_back({'b', t->getLocation(), frame()});
            // Accepting the touch is what makes the engine send this listener the moves and the
            // end that follow.
            return true;
        };
        touches->onTouchMoved = [this](engine::Touch* t, engine::Event*) {
            seen.push_back({'m', t->getLocation(), frame()});
        };
        touches->onTouchEnded = [this](engine::Touch* t, engine::Event*) {
            seen.push_back({'e', t->getLocation(), frame()});
        };
        touches->onTouchCancelled = [this](engine::Touch* t, engine::Event*) {
            seen.push_back({'c', t->getLocation(), frame()});
        };
        events().addEventListenerWithFixedPriority(touches, -1);
        auto* keys = engine::EventListenerKeyboard::create();
        keys->onKeyPressed = [this](engine::KeyCode key, engine::Event*) {
            if (key == engine::KeyCode::KEY_BACK)
                backKeys.push_back("pressed@" + std::to_string(frame()));
        };
        keys->onKeyReleased = [this](engine::KeyCode key, engine::Event*) {
            if (key == engine::KeyCode::KEY_BACK)
                backKeys.push_back("released@" + std::to_string(frame()));
        };
        events().addEventListenerWithFixedPriority(keys, -1);
    }

    // The probe's functions may refer to a test's local variables, so they are dropped here. The
    // renderer goes last: the director was given a plain pointer to it and must be shut down by
    // the fixture first.
    void TearDown() override
    {
        GameProbe::reset();
        EngineTestFixture::TearDown();
        renderer.reset();
    }

    // With the default anchor the position is the lower left corner of the box, so a node at (100,
    // 200) of 50 x 40 has its centre at (125, 220).
    static Node* add(Node* parent, const std::string& name, Vec2 at, engine::Size size)
    {
        Node* node = Node::create();
        node->setName(name);
        node->setPosition(at);
        node->setContentSize(size);
        parent->addChild(node);
        return node;
    }

    // What a run left behind. When the text did not parse, the code stays -1, so it cannot be
    // mistaken for a script that ended with 0 or 1.
    struct Outcome {
        int code = -1;
        std::string output;
        bool parsed = false;
    };

    // Plays the script; frameTime gives each frame's length (1/60 s by default).
    Outcome run(const std::string& script, ScriptRunner::Clock clock = ScriptRunner::Clock::FixedFrames,
                std::function<double(int)> frameTime = {})
    {
        std::ostringstream output;
        ScriptRunner::Config config;
        config.clock = clock;
        // Read at the time of the call, so a test sets the folder before run(). Left empty, no
        // series of pictures is made.
        config.shotsDir = shotsDir;
        config.out = &output;
        Outcome outcome;
        // Null means the text did not parse. The reason has then been written to the output
        // stream, which is why the output is collected in both cases.
        std::unique_ptr<ScriptRunner> runner = ScriptRunner::fromText(script, config);
        outcome.parsed = runner != nullptr;
        if (runner) {
            int frames = 0;
            // A true answer asks for one more frame before the next step. When it is false, the
            // script has ended and the code has been filled in. The last step is therefore not
            // followed by a frame, which the exact frame counts below rely on.
            while (runner->step(outcome.code)) {
                director().mainLoop(static_cast<float>(frameTime ? frameTime(frames) : kFrame));
                // A guard against a script that does not end: it turns an endless loop into a
                // failed test.
                if (++frames > 100000) {
                    ADD_FAILURE() << "the script never ended";
                    break;
                }
            }
        }
        outcome.output = output.str();
        return outcome;
    }

    // A helper with ASSERT in it must return void, since ASSERT leaves the function with a plain
    // return. The background is blue so that a drawn patch of another colour stands out.
    void useRenderer(int width, int height)
    {
        renderer = testsupport::makeHeadlessRenderer(width, height);
        ASSERT_TRUE(renderer);
        director().setRenderer(renderer.get());
        director().setClearColor({0, 0, 255, 255});
    }

    Node* button = nullptr;
    Node* target = nullptr;
    std::vector<TouchSeen> seen;
    std::vector<std::string> backKeys;
    std::string shotsDir;
    std::unique_ptr<engine::Renderer> renderer;
};

// --- Time ---------------------------------------------------------------------------

TEST_F(ScriptRunnerTest, WaitRunsWholeFramesRoundedToTheNearest)
{
    // The rule is seconds times 60, rounded: 0.005 s is 0.3 of a frame and becomes 0, 0.01 s is
    // 0.6 and becomes 1. A script of comments only takes no frame at all.
    const struct {
        const char* script;
        uint64_t frames;
    } cases[] = {
        {"wait 0", 0},          {"wait 0.005", 0},  // 0.3 of a frame
        {"wait 0.01", 1},                           // 0.6 of a frame
        {"wait 0.25", 15},      {"wait 0.3", 18},   {"wait 2", 120},
        {"wait 1\nwait 0.5", 90}, {"# nothing to do\n", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.script);
        // The frame counter runs on through all rows of one test, so only the difference counts.
        uint64_t before = frame();
        Outcome outcome = run(c.script);
        EXPECT_EQ(outcome.code, 0) << outcome.output;
        EXPECT_EQ(frame() - before, c.frames);
    }
}

TEST_F(ScriptRunnerTest, InRealTimeWaitsFollowTheFramesDurations)
{
    // Numbers like 1/60 and 0.1 have no exact binary form. The counts of 60 and 10 therefore also
    // require that a tiny rounding error in the sum does not cost one frame more.
    const struct {
        double frameSeconds;
        int frames;
    } cases[] = {
        {1.0 / 60, 60},
        {0.05, 20},
        {0.1, 10},
        {0.3, 4},  // 1.2 s: the frame that passes the mark ends the wait
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.frameSeconds);
        uint64_t before = frame();
        Outcome outcome = run("wait 1", ScriptRunner::Clock::RealTime, [&](int) { return c.frameSeconds; });
        EXPECT_EQ(outcome.code, 0) << outcome.output;
        EXPECT_EQ(frame() - before, static_cast<uint64_t>(c.frames));
    }
}

// --- Touches and keys ---------------------------------------------------------------

TEST_F(ScriptRunnerTest, TapTouchesTheCentreOfTheWorldBoxAndLiftsOneFrameLater)
{
    Outcome outcome = run("tap button\nwait 0.5\ntap target\n");
    ASSERT_EQ(outcome.code, 0) << outcome.output;
    // A tap lasts one frame, and the next command starts after it: down on 0, up on 1, then 30
    // frames of waiting, so the second tap lands on 31. The target's point is its centre in the
    // window, with the parent's scale applied.
    const std::vector<TouchSeen> expected = {
        {'b', {125, 220}, 0}, {'e', {125, 220}, 1}, {'b', {520, 520}, 31}, {'e', {520, 520}, 32}};
    EXPECT_EQ(seen, expected);
}

TEST_F(ScriptRunnerTest, PressHoldsTheFingerUntilRelease)
{
    Outcome outcome = run("press target\nwait 0.5\nrelease\nkey back\n");
    ASSERT_EQ(outcome.code, 0) << outcome.output;
    // Press and release take no frame of their own, so the half second alone puts the release on
    // frame 30.
    const std::vector<TouchSeen> expected = {{'b', {520, 520}, 0}, {'e', {520, 520}, 30}};
    EXPECT_EQ(seen, expected);
    // The key goes down and up within one frame, the same one as the release before it.
    EXPECT_EQ(backKeys, (std::vector<std::string>{"pressed@30", "released@30"}));
}

TEST_F(ScriptRunnerTest, DragMovesOneStepPerFrameAndLiftsOnTheSecondNode)
{
    // From (125, 220) to (520, 520) in 6 frames.
    Outcome outcome = run("drag button target 0.1\n");
    ASSERT_EQ(outcome.code, 0) << outcome.output;
    // Eight events: the touch down, six moves for 0.1 s, and the lift.
    ASSERT_EQ(seen.size(), 8u);
    EXPECT_EQ(seen.front(), (TouchSeen{'b', {125, 220}, 0}));
    for (int i = 1; i <= 6; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(seen[i].phase, 'm');
        EXPECT_EQ(seen[i].frame, static_cast<uint64_t>(i));
        // The place is a share of the whole way: after 3 of 6 frames x is 125 + 395 x 3 / 6 =
        // 322.5.
        EXPECT_NEAR(seen[i].at.x, 125 + (520 - 125) * i / 6.0, 1e-3);
        EXPECT_NEAR(seen[i].at.y, 220 + (520 - 220) * i / 6.0, 1e-3);
    }
    // The lift comes in the same frame as the last move, and exactly on the second node.
    EXPECT_EQ(seen.back(), (TouchSeen{'e', {520, 520}, 6}));

    seen.clear();
    uint64_t before = frame();
    ASSERT_EQ(run("drag target button").code, 0);
    // Thirty-two events are the touch down, 30 moves and the lift.
    EXPECT_EQ(seen.size(), 32u);  // the default half second: 30 moves
    EXPECT_EQ(frame() - before, 30u);

    // No time at all: down, one move onto the second node, up.
    seen.clear();
    ASSERT_EQ(run("drag target button 0").code, 0);
    // Read after the run and yet equal to the frame of the touch down, which shows that a drag of
    // 0 seconds uses no frame. The move is still sent, so the game sees the finger travel before
    // it lifts.
    const uint64_t now = frame();
    const std::vector<TouchSeen> instant = {
        {'b', {520, 520}, now}, {'m', {125, 220}, now}, {'e', {125, 220}, now}};
    EXPECT_EQ(seen, instant);
}

TEST_F(ScriptRunnerTest, InRealTimeADragSpreadsItsMovesOverTheTime)
{
    // Frames of 0.05 s over 0.2 s: a quarter of the way per frame.
    Outcome outcome = run("drag button target 0.2", ScriptRunner::Clock::RealTime, [](int) { return 0.05; });
    ASSERT_EQ(outcome.code, 0) << outcome.output;
    // Four frames of 0.05 s fill the 0.2 s, so there are four moves between the touch down and the
    // lift.
    ASSERT_EQ(seen.size(), 6u);
    // The first move has gone a quarter of the way: 125 + 98.75 = 223.75.
    EXPECT_NEAR(seen[1].at.x, 125 + (520 - 125) * 0.25, 1e-3);
    EXPECT_NEAR(seen[2].at.x, 125 + (520 - 125) * 0.5, 1e-3);
    // Compared exactly: the last move must land on the node itself, without an error left from
    // adding up steps.
    EXPECT_EQ(seen[4], (TouchSeen{'m', {520, 520}, 4}));
    EXPECT_EQ(seen[5], (TouchSeen{'e', {520, 520}, 4}));
}

TEST_F(ScriptRunnerTest, MoveSlidesTheHeldFingerToANodeOrBesideIt)
{
    // From the button (125, 220) to 10 of the target's units right of and
    // 20 below its centre (520, 520); its box is scaled by 2, so (540, 480).
    // In 4 frames, the finger staying down.
    Outcome outcome = run("press button\nmove target 10 -20 0.0667\nmove button\nrelease\n");
    // The offset is in the target's own units: 520 + 2 x 10 = 540 and 520 - 2 x 20 = 480. The time
    // of 0.0667 s is 4.002 frames, rounded to 4.
    ASSERT_EQ(outcome.code, 0) << outcome.output;
    // Seven events: one touch down, four moves to the offset point, one move back to the button
    // and one lift.
    ASSERT_EQ(seen.size(), 7u);
    for (int i = 1; i <= 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(seen[i].phase, 'm');
        EXPECT_EQ(seen[i].frame, static_cast<uint64_t>(i));
        EXPECT_NEAR(seen[i].at.x, 125 + (540 - 125) * i / 4.0, 1e-3);
        EXPECT_NEAR(seen[i].at.y, 220 + (480 - 220) * i / 4.0, 1e-3);
    }
    // Without time: one move at once, and the lift where the finger is.
    EXPECT_EQ(seen[5], (TouchSeen{'m', {125, 220}, 4}));
    EXPECT_EQ(seen[6], (TouchSeen{'e', {125, 220}, 4}));
    // The release above has ended the touch, and a move needs a finger that is down.
    EXPECT_EQ(run("move target").code, 1);
}

TEST_F(ScriptRunnerTest, RawTouchesGoWhereTheyAreWritten)
{
    Outcome outcome = run("touch down 10 20\nwait 0.1\ntouch move 30.5 40\ntouch up 50 60\n");
    ASSERT_EQ(outcome.code, 0) << outcome.output;
    // Raw touches take window coordinates as they are and use no frame. The lift at (50, 60)
    // differs from the last move and no move is added in between.
    const std::vector<TouchSeen> expected = {{'b', {10, 20}, 0}, {'m', {30.5f, 40}, 6}, {'e', {50, 60}, 6}};
    EXPECT_EQ(seen, expected);
}

TEST_F(ScriptRunnerTest, TheFingerMustBeUpToLandAndDownToMoveOrLift)
{
    // Touches fail in two ways here: the finger is in the wrong state, or the path finds no node.
    // The message repeats the command and, for a finger still down, names the line that put it
    // there. Blank lines count in those numbers.
    const struct {
        const char* script;
        const char* message;
    } cases[] = {
        {"release", "line 1: release: no finger is down"},
        {"touch move 1 1", "line 1: touch move: no finger is down"},
        {"touch up 1 1", "line 1: touch up: no finger is down"},
        {"press button\n\ntap target", "line 3: tap target: the finger is still down since line 1"},
        {"touch down 1 1\npress button", "line 2: press button: the finger is still down since line 1"},
        {"press button\ndrag button target", "line 2: drag button target: the finger is still down"},
        {"tap nothing", "line 1: tap nothing: no node \"nothing\" in the running scene"},
        {"drag button box/nothing", "line 1: drag button box/nothing: no node \"nothing\" under \"box\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.script);
        Outcome outcome = run(c.script);
        EXPECT_EQ(outcome.code, 1);
        EXPECT_NE(outcome.output.find(c.message), std::string::npos) << outcome.output;
        // Several rows end with the finger still down. The next row gets a new runner, but the
        // event dispatcher is shared, so the open touch has to be cancelled here.
        events().cancelAllTouches();
    }
}

// --- Expectations -------------------------------------------------------------------

TEST_F(ScriptRunnerTest, ExpectationsHoldOrFailWithWhatWasExpectedAndFound)
{
    // The group is hidden but its child is not, so the child tests the rule that a hidden ancestor
    // hides what is below it.
    Node* group = add(scene(), "group", {0, 0}, {10, 10});
    group->setVisible(false);
    add(group, "inside", {0, 0}, {1, 1});
    engine::Settings& settings = engine::Settings::getInstance();
    settings.setBoolForKey("music", true);
    settings.setIntegerForKey("level", 4);
    settings.setStringForKey("language", "fr");
    {
        // The files do not exist: the journal counts the game's requests.
        testsupport::LogCapture quiet;
        auto& audio = engine::AudioEngine::getInstance();
        // Two plays of one effect and one of the music give the counts that the sound rows below
        // ask for.
        audio.playEffect("click_btn.mp3");
        audio.playEffect("click_btn.mp3");
        audio.playBackgroundMusic("bg.mp3");
    }

    // Some rows mark limits that are easy to miss. A node that does not exist is not "hidden";
    // only "missing" accepts that. A setting that was not stored reads as false or 0, and the
    // failure text says that nothing was stored. A count asks for exactly that many plays, no
    // count for at least one.
    const struct {
        const char* check;
        const char* failure;  // null: the expectation holds
    } cases[] = {
        {"expect visible box/target", nullptr},
        {"expect hidden group/inside", nullptr},
        {"expect hidden group", nullptr},
        {"expect visible group/inside", "expected visible, found its ancestor \"group\" (Node) hidden"},
        {"expect visible group", "expected visible, found it hidden"},
        {"expect hidden button", "expected hidden, found it and all its ancestors visible"},
        {"expect visible nothing", "no node \"nothing\" in the running scene"},
        {"expect hidden nothing", "no node \"nothing\""},
        {"expect exists box>target", nullptr},
        {"expect exists target/box", "no node \"box\" under \"target\""},
        {"expect missing box/button", nullptr},
        {"expect missing target", "expected no such node, found \"target\" (Node, tag 12)"},
        {"expect opacity target 128", nullptr},
        {"expect opacity button 255", nullptr},
        {"expect opacity target 255", "expected 255, found 128"},
        {"expect tag target 12", nullptr},
        {"expect tag button -1", nullptr},
        {"expect tag target 13", "expected 13, found 12"},
        {"expect text button \"x\"", "expected a label, found \"button\" (Node)"},
        {"expect setting music true", nullptr},
        {"expect setting level 4", nullptr},
        {"expect setting language \"fr\"", nullptr},
        {"expect setting unset false", nullptr},
        {"expect setting unset 0", nullptr},
        {"expect setting music false", "expected false, found true"},
        {"expect setting level 5", "expected 5, found 4"},
        {"expect setting language \"en\"", "expected \"en\", found \"fr\""},
        {"expect setting unset true", "expected true, found false (nothing stored)"},
        {"expect sound click_btn.mp3", nullptr},
        {"expect sound click_btn.mp3 2", nullptr},
        {"expect sound bg.mp3 1", nullptr},
        {"expect sound pour.mp3 0", nullptr},
        {"expect sound click_btn.mp3 1", "expected it played exactly once, found 2 times"},
        {"expect sound pour.mp3", "found none; played: bg.mp3 (1) click_btn.mp3 (2)"},
        {"expect scene 1", "no game attached"},
        {"expect hostcall showBanner", "no game attached"},
        {"host bannerSuccess", "no game attached"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.check);
        // The check is on line 2, after a comment.
        Outcome outcome = run(std::string("# check\n") + c.check + "\n");
        if (!c.failure) {
            EXPECT_EQ(outcome.code, 0) << outcome.output;
            // An expectation that holds prints nothing, so the output of a good run stays empty.
            EXPECT_EQ(outcome.output, "");
        } else {
            EXPECT_EQ(outcome.code, 1);
            EXPECT_EQ(outcome.output.rfind("line 2: ", 0), 0u) << outcome.output;
            EXPECT_NE(outcome.output.find(c.failure), std::string::npos) << outcome.output;
        }
    }
}

TEST_F(ScriptRunnerTest, ExpectTextReadsBothKindsOfLabel)
{
    useRenderer(60, 100);  // the bitmap font's page is a texture
    // The bitmap label reads its font from the game's assets, so the root must be set before the
    // label is made.
    engine::FileUtils::getInstance().setResourceRoot(PANFEAST_ASSET_DIR);
    engine::Label* score = engine::Label::createWithSystemFont("Score: \"9\"", "Arial", 24);
    ASSERT_TRUE(score);
    score->setName("score");
    scene()->addChild(score);
    // The plain node and the label inside it share the name "time". So "time/time" reaches the
    // label while "time" alone stops at the holder, which has no text and makes the last row fail.
    Node* time = add(scene(), "time", {0, 0}, {10, 10});
    engine::BitmapLabel* countdown = engine::BitmapLabel::create("8", "common/shu.fnt");
    ASSERT_TRUE(countdown);
    countdown->setName("time");
    time->addChild(countdown);

    // Expected and found texts are printed with quotes and escapes as in a script, so a quote
    // inside the text can be told from the quotes around it.
    const struct {
        const char* check;
        const char* failure;
    } cases[] = {
        {"expect text score \"Score: \\\"9\\\"\"", nullptr},
        {"expect text time/time 8", nullptr},
        {"expect text time>time \"8\"", nullptr},
        {"expect text score \"Score: 9\"", "line 1: expect text score: expected \"Score: 9\", found \"Score: \\\"9\\\"\""},
        {"expect text time/time \"9\"", "expected \"9\", found \"8\""},
        {"expect text time \"8\"", "expected a label, found \"time\" (Node)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.check);
        Outcome outcome = run(c.check);
        EXPECT_EQ(outcome.code, c.failure ? 1 : 0) << outcome.output;
        if (c.failure) {
            EXPECT_NE(outcome.output.find(c.failure), std::string::npos) << outcome.output;
        }
    }
}

TEST_F(ScriptRunnerTest, TheFirstFailureEndsTheScript)
{
    testsupport::TempFolder folder{"pf-script"};
    const std::string dump = folder.file("after.json");
    uint64_t before = frame();
    // The failing check stands between two waits, and a dump closes the script. Six frames and no
    // file show that nothing after the failure was run.
    Outcome outcome = run("wait 0.1\nexpect exists nothing\nwait 1\ndump " + dump + "\n");
    EXPECT_EQ(outcome.code, 1);
    EXPECT_EQ(frame() - before, 6u);
    EXPECT_FALSE(std::filesystem::exists(dump));
    // One line break means one message: later commands are not reported as well.
    EXPECT_EQ(std::count(outcome.output.begin(), outcome.output.end(), '\n'), 1) << outcome.output;
}

TEST_F(ScriptRunnerTest, ASyntaxErrorRunsNothingAndNamesItsLine)
{
    // The first line is a good tap, yet no touch may be seen: the whole text is parsed before any
    // command is run.
    Outcome outcome = run("tap button\nwait 1\n\nwait soon\n");
    EXPECT_FALSE(outcome.parsed);
    EXPECT_EQ(outcome.output, "line 4: wait: \"soon\" is not a number of seconds\n");
    EXPECT_TRUE(seen.empty());
}

// --- The game's side -----------------------------------------------------------------

TEST_F(ScriptRunnerTest, GameProbesAnswerSceneHostCallsAndCallbacks)
{
    int scene = 3;
    std::vector<std::string> callbacks;
    // These functions are the game's side of the script commands. They refer to local variables of
    // this test, so the reset in TearDown must drop them before another test could call them.
    GameProbe& probe = GameProbe::current();
    probe.currentScene = [&] { return scene; };
    probe.hostCallCount = [](const std::string& name) { return name == "showBanner" ? 2 : 0; };
    probe.callHost = [&](const std::string& callback, const std::string& argument) {
        callbacks.push_back(callback + "(" + argument + ")");
        // The callback changes the scene, so the script's second scene check holds only if the
        // callback has been run before it.
        if (callback == "bannerSuccess")
            scene = 4;
        // A false result means that the game did not take the callback, and the runner turns that
        // into a failure.
        return callback != "interstitialClose";
    };

    Outcome held = run("expect scene 3\nhost bannerSuccess\nexpect scene 4\nhost appList \"a,b c\"\n"
                       "expect hostcall showBanner\nexpect hostcall showBanner 2\nexpect hostcall onExit 0\n");
    EXPECT_EQ(held.code, 0) << held.output;
    // A callback without a text gets an empty argument, and a quoted text arrives without its
    // quotes, comma and space included.
    EXPECT_EQ(callbacks, (std::vector<std::string>{"bannerSuccess()", "appList(a,b c)"}));

    // These rows need the state left by the script above: the scene is now 4, so expecting 3
    // fails.
    const struct {
        const char* script;
        const char* message;
    } failures[] = {
        {"expect scene 3", "line 1: expect scene: expected scene 3, found scene 4"},
        {"expect hostcall showBanner 1", "line 1: expect hostcall showBanner: expected a call exactly once, found 2 times"},
        {"expect hostcall onExit", "expected a call at least once, found none"},
        {"host interstitialClose", "line 1: host interstitialClose: the game did not take the callback"},
    };
    for (const auto& c : failures) {
        SCOPED_TRACE(c.script);
        Outcome outcome = run(c.script);
        EXPECT_EQ(outcome.code, 1);
        EXPECT_NE(outcome.output.find(c.message), std::string::npos) << outcome.output;
    }
}

// --- Files ----------------------------------------------------------------------------

TEST_F(ScriptRunnerTest, ShotWritesTheCurrentFrameWithoutMovingTheClock)
{
    useRenderer(120, 200);
    PatchNode* patch = PatchNode::create({255, 0, 0, 255});
    patch->setContentSize({20, 10});
    patch->setPosition(10, 30);  // y up: rows 160..169 from the top
    scene()->addChild(patch);

    testsupport::TempFolder folder{"pf-script"};
    // None of the folders on this path exists, so the shot has to make them.
    const std::string path = folder.file("made/on/demand/frame.png");
    uint64_t before = frame();
    Outcome outcome = run("shot " + path);
    ASSERT_EQ(outcome.code, 0) << outcome.output;
    // The shot draws the scene as it stands and does not run the main loop, so taking one cannot
    // change the timing of a script.
    EXPECT_EQ(frame(), before);

    engine::RefPtr<engine::Image> image(engine::Image::createWithImageFile(path));
    ASSERT_TRUE(image);
    EXPECT_EQ(image->getWidth(), 120);
    EXPECT_EQ(image->getHeight(), 200);
    // Image rows count from the top, so the patch covers rows 160 to 169 and columns 10 to 29. The
    // point (15, 165) lies inside it, and (60, 100) shows the background.
    engine::Color4B inside = image->getPixel(15, 165);
    engine::Color4B outside = image->getPixel(60, 100);
    EXPECT_GT(inside.r, 250);
    EXPECT_LT(inside.b, 5);
    EXPECT_GT(outside.b, 250);
    EXPECT_LT(outside.r, 5);
}

TEST_F(ScriptRunnerTest, ShotWithoutARendererFails)
{
    testsupport::TempFolder folder{"pf-script"};
    // This test does not call useRenderer(), so there is no picture to save. The shot must fail
    // with a message and not pass silently.
    Outcome outcome = run("shot " + folder.file("x.png"));
    EXPECT_EQ(outcome.code, 1);
    EXPECT_NE(outcome.output.find("line 1: shot " + folder.file("x.png") + ": nothing is drawn"), std::string::npos)
        << outcome.output;
}

TEST_F(ScriptRunnerTest, ShotsFolderGetsEverySceneTheGameShowsAndTheEnd)
{
    useRenderer(60, 100);
    testsupport::TempFolder folder{"pf-script"};
    shotsDir = folder.file("shots");
    int current = 1;
    // The runner learns of a scene change by asking the probe, so changing this variable is enough
    // to play a game that moves on.
    GameProbe::current().currentScene = [&] { return current; };
    // The game moves to scene 2, then 5, and comes back to 2.
    Node* switcher = Node::create();
    scene()->addChild(switcher);
    int frames = 0;
    switcher->schedule(
        [&](float) {
            // An interval of 0 calls this on every frame. The wait of 0.25 s lasts 15 frames, so
            // the changes on frames 3, 6 and 9 all fall within it.
            ++frames;
            if (frames == 3)
                current = 2;
            if (frames == 6)
                current = 5;
            if (frames == 9)
                current = 2;
        },
        0, "switch");

    Outcome outcome = run("wait 0.25");
    ASSERT_EQ(outcome.code, 0) << outcome.output;
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(shotsDir))
        files.push_back(entry.path().filename().string());
    // The order of a directory listing is not specified. The names begin with a number of two
    // digits, so sorting them gives the order in which they were written.
    std::sort(files.begin(), files.end());
    // Scene 2 is shown twice and gets two pictures: each change of scene counts, and the number in
    // front keeps the second from replacing the first.
    EXPECT_EQ(files, (std::vector<std::string>{"01-scene-1.png", "02-scene-2.png", "03-scene-5.png",
                                               "04-scene-2.png", "05-end.png"}));
    engine::RefPtr<engine::Image> end(engine::Image::createWithImageFile(shotsDir + "/05-end.png"));
    ASSERT_TRUE(end);
    EXPECT_EQ(end->getWidth(), 60);
}

TEST_F(ScriptRunnerTest, SnapAddsAPictureToTheSeriesOnlyWithShots)
{
    useRenderer(60, 100);
    // No folder is set yet, so the snap is passed over and counts as a success. A script with
    // snaps can therefore be played without saving pictures.
    EXPECT_EQ(run("snap middle").code, 0);
    testsupport::TempFolder folder{"pf-script"};
    shotsDir = folder.file("shots");
    GameProbe::current().currentScene = [] { return 1; };
    Outcome outcome = run("snap middle\nwait 0.1");
    ASSERT_EQ(outcome.code, 0) << outcome.output;
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(shotsDir))
        files.push_back(entry.path().filename().string());
    std::sort(files.begin(), files.end());
    // The snap, the scene and the end share one count. The snap is the script's first command and
    // gets 01, ahead of the picture of the scene.
    EXPECT_EQ(files, (std::vector<std::string>{"01-middle.png", "02-scene-1.png", "03-end.png"}));
}

TEST_F(ScriptRunnerTest, DumpWritesTheRunningScene)
{
    testsupport::TempFolder folder{"pf-script"};
    const std::string path = folder.file("dumps/scene.json");
    // The folder "dumps" does not exist yet, so the command has to make it.
    ASSERT_EQ(run("dump " + path).code, 0);
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    // The dump is searched as text, so the space after each colon matters: the writer's layout is
    // part of what is checked.
    EXPECT_NE(text.str().find("\"type\": \"Scene\""), std::string::npos);
    EXPECT_NE(text.str().find("\"name\": \"target\""), std::string::npos);

    // The path goes through the file just written, so its folder cannot be made and the command
    // must fail.
    Outcome outcome = run("dump " + folder.file("dumps/scene.json/inside"));
    EXPECT_EQ(outcome.code, 1);
    EXPECT_NE(outcome.output.find("line 1: dump "), std::string::npos) << outcome.output;
}

// --- In the program ------------------------------------------------------------------

class NoApplication : public engine::Application {
public:
    bool applicationDidFinishLaunching() override { return false; }
};

TEST(ScriptRunnerAttachTest, ScriptsThatCannotRunEndTheProgramWithTwo)
{
    testsupport::TempFolder folder{"pf-script"};
    const std::string bad = folder.file("bad.script");
    // The stream is a temporary, closed at the end of the statement, so the file is complete
    // before it is read. Its second line holds an unknown command.
    std::ofstream(bad) << "wait 1\nfly away\n";
    const std::string good = folder.file("good.script");
    std::ofstream(good) << "wait 1\n";

    // Attaching gives 0 when there is no script or a good one, and 2 when the script cannot be
    // read or parsed. This happens before the game starts, so the code differs from the 1 of a
    // script that failed while running.
    const struct {
        std::string script;
        bool autoplay;
        int code;
    } cases[] = {
        {"", false, 0},
        {good, false, 0},
        {"", true, 0},
        {bad, false, 2},
        {bad, true, 2},  // the file wins over the built-in script
        {folder.file("missing.script"), false, 2},
        {folder.file(""), false, 2},  // a folder, not a file
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.script);
        desktop::Options options;
        options.headless = true;
        options.scriptFile = c.script;
        options.autoplay = c.autoplay;
        // Each row gets a program of its own, so a script attached in one row cannot affect the
        // next.
        desktop::DesktopApp app(options, [](desktop::DesktopApp&) { return std::make_unique<NoApplication>(); });
        EXPECT_EQ(ScriptRunner::attach(app), c.code);
    }
}

} // namespace
