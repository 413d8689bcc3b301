/*
 * Turns parsed script commands into touches, callbacks, checks and pictures, advancing once per
 * game frame. attach builds a runner from the program's options and installs step as the app's
 * frame hook. Each step first accounts for the frame that just ran and looks for a scene change.
 * It then runs commands until one leaves an unfinished activity in pending_, which later steps
 * move on before the next command starts. Checks and commands report trouble through fail, which
 * prints the line and ends the run through finish, and from then on step only repeats the exit
 * code.
 */
#include "desktop/ScriptRunner.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

#include "desktop/AutoplayScript.h"
#include "desktop/DesktopApp.h"
#include "desktop/InputRouter.h"
#include "engine/settings/Settings.h"
#include "desktop/GameProbe.h"
#include "desktop/SceneDump.h"
#include "desktop/ScriptParser.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Random.h"
#include "engine/director/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/render/Image.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Scene.h"
#include "engine/settings/Settings.h"
#if __has_include("engine/scene/Label.h")
#include "engine/scene/Label.h"
// Set only when the header exists, so labelText compiles with either label class, both or neither.
#define PANFEAST_HAVE_LABEL 1
#endif
#if __has_include("engine/scene/BitmapLabel.h")
#include "engine/scene/BitmapLabel.h"
#define PANFEAST_HAVE_BITMAP_LABEL 1
#endif

namespace desktop {

namespace {

using Kind = ScriptCommand::Kind;

// The script's finger is the same touch as the desktop's mouse.
constexpr int kFinger = 0;

// What a label shows; nothing for nodes that are not labels.
std::optional<std::string> labelText(const engine::Node& node)
{
#ifdef PANFEAST_HAVE_LABEL
    if (auto* label = dynamic_cast<const engine::Label*>(&node))
        return label->getString();
#endif
#ifdef PANFEAST_HAVE_BITMAP_LABEL
    if (auto* label = dynamic_cast<const engine::BitmapLabel*>(&node))
        return label->getString();
#endif
    (void)node;
    // Kept apart from an empty string: a label that shows nothing can still match an expected
    // empty text, while a node that is no label fails the check with its own message.
    return std::nullopt;
}

// Puts a backslash before quotes and backslashes, so the end of the text stays clear in a message:
// a"b becomes "a\"b". Other characters, line breaks included, go through unchanged.
std::string quote(const std::string& text)
{
    std::string out = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\')
            out += '\\';
        out += c;
    }
    return out + "\"";
}

// Gives "once" for 1, "3 times" for 3 and "0 times" for 0; the caller words a found count of zero
// as "none" itself.
std::string times(long long count)
{
    return count == 1 ? "once" : std::to_string(count) + " times";
}

// A node as messages name it: "target" (Node, tag 12), an unnamed Sprite.
std::string describeNode(const engine::Node& node)
{
    std::string type = SceneDump::typeName(node);
    std::string tag = node.getTag() == engine::Node::INVALID_TAG ? "" : "tag " + std::to_string(node.getTag());
    if (node.getName().empty())
        return "an unnamed " + type + (tag.empty() ? "" : " with " + tag);
    return quote(node.getName()) + " (" + type + (tag.empty() ? "" : ", " + tag) + ")";
}

// The first of node and its ancestors that is not visible, or null.
const engine::Node* firstHidden(const engine::Node* node)
{
    for (; node; node = node->getParent())
        if (!node->isVisible())
            return node;
    // Null means the whole chain up to the root is visible. Only the visible flag counts, so a
    // node with opacity 0 is not hidden here.
    return nullptr;
}

// Maps the content box, which starts at 0,0 in the node's own space, to world space and takes the
// middle of the result. Touches therefore land on the middle of what the node covers, wherever its
// position point lies.
engine::Vec2 centreOf(const engine::Node& node)
{
    const engine::Size& size = node.getContentSize();
    return node.getNodeToWorldTransform().apply(engine::Rect(0, 0, size.width, size.height)).center();
}

// The command as the message names it: its words and first arguments.
std::string subject(const ScriptCommand& command)
{
    std::string text = command.words;
    for (const NodePath& path : command.paths)
        text += " " + path.getText();
    // These kinds keep their main argument in name and not in paths, so without this the message
    // would not say which setting, call, sound or file was meant.
    switch (command.kind) {
    case Kind::ExpectSetting:
    case Kind::ExpectHostCall:
    case Kind::ExpectSound:
    case Kind::Shot:
    case Kind::Dump:
        text += " " + command.name;
        break;
    default:
        break;
    }
    return text;
}

} // namespace

// --- Loading --------------------------------------------------------------------

ScriptRunner::ScriptRunner(std::vector<ScriptCommand> commands, Config config)
    : commands_(std::move(commands)), config_(std::move(config))
{
}

ScriptRunner::~ScriptRunner() = default;

std::ostream& ScriptRunner::out() const
{
    return config_.out ? *config_.out : std::cerr;
}

std::unique_ptr<ScriptRunner> ScriptRunner::fromText(const std::string& text, Config config)
{
    ScriptParser::Result parsed = ScriptParser::parse(text);
    if (!parsed.ok()) {
        // No runner exists yet, so out() cannot be used and the same fallback to standard error is
        // repeated here. It must be read before config is moved below.
        std::ostream& stream = config.out ? *config.out : std::cerr;
        stream << "line " << parsed.errorLine << ": " << parsed.error << "\n";
        return nullptr;
    }
    return std::make_unique<ScriptRunner>(std::move(parsed.commands), std::move(config));
}

std::unique_ptr<ScriptRunner> ScriptRunner::fromFile(const std::string& path, Config config)
{
    std::error_code ec;
    std::ifstream in;
    // A directory or a missing path leaves the stream closed, which the is_open test below
    // catches. The error_code overload keeps a failed lookup from throwing.
    if (std::filesystem::is_regular_file(path, ec))
        in.open(path, std::ios::binary);
    std::ostringstream text;
    if (in)
        text << in.rdbuf();
    // An empty file is not an error here: copying no characters sets the fail bit of text, not of
    // in, so the parser gets an empty string.
    if (!in.is_open() || in.bad()) {
        (config.out ? *config.out : std::cerr) << "cannot read the script " << path << "\n";
        return nullptr;
    }
    return fromText(text.str(), std::move(config));
}

// A script file wins over autoplay when both are given. The file is read and parsed at once, so a
// bad one ends the program before a frame runs; the self-play reports a bad script through the
// hook's exit code on the first frame.
int ScriptRunner::attach(DesktopApp& app)
{
    const Options& options = app.getOptions();
    if (options.scriptFile.empty() && !options.autoplay)
        return kPassed;
    Config config;
    // Headless runs count frames, so the same script takes the same number of frames however fast
    // the machine is.
    config.clock = options.headless ? Clock::FixedFrames : Clock::RealTime;
    config.shotsDir = options.shotsDir;
    if (options.scriptFile.empty()) {
        // The self-play depends on what the device remembers (a first run
        // starts with the consent dialog), so it is made on the first
        // frame, once the settings are open.
        std::shared_ptr<ScriptRunner> shared;
        // Without --seed the choices vary from run to run, like the game.
        const uint64_t seed =
            options.seed ? *options.seed : static_cast<uint64_t>(engine::Random::getInstance().randomInt(0, 1 << 30));
        // The lambda is mutable because its captured pointer starts null and is filled on the
        // first call; later calls reuse that runner. The seed was drawn above and is captured by
        // value.
        app.setFrameHook([shared, config, seed](int& exitCode) mutable {
            if (!shared) {
                bool consentPending = !engine::Settings::getInstance().getBoolForKey("yinsi_agree");
                shared = fromText(autoplayScript(consentPending, seed), config);
                if (!shared) {
                    exitCode = kBadScript;
                    return false;
                }
            }
            return shared->step(exitCode);
        });
        return kPassed;
    }
    std::unique_ptr<ScriptRunner> runner = fromFile(options.scriptFile, config);
    if (!runner)
        return kBadScript;
    // Shared ownership keeps the lambda copyable; capturing the unique_ptr would make it
    // move-only.
    std::shared_ptr<ScriptRunner> shared(std::move(runner));
    app.setFrameHook([shared](int& exitCode) { return shared->step(exitCode); });
    return kPassed;
}

// --- The frame loop -------------------------------------------------------------

bool ScriptRunner::step(int& exitCode)
{
    if (!finished_) {
        // On the first call no frame has run on the script's behalf, so there is nothing to count
        // yet.
        if (started_)
            frameRan();
        started_ = true;
        // Comes before the commands, so a scene that changed during the last frame is noticed
        // before the script acts on it. A picture that fails here finishes the run, and the loop
        // below is then skipped.
        shootSceneChange();
        // Commands that take no time run back to back within one step. The loop stops to let a
        // frame run only when a pending activity still needs one.
        while (!finished_) {
            if (pending_.kind != Pending::Kind::None) {
                if (!advancePending())
                    break;
                continue;
            }
            // Reached only with nothing pending, so a script whose last command is a tap or a drag
            // still lifts the finger before it passes.
            if (next_ == commands_.size()) {
                finish(kPassed);
                break;
            }
            // A false result means fail has already set finished_ and the exit code, so leaving
            // the loop is enough.
            if (!execute(commands_[next_++]))
                break;
        }
    }
    exitCode = exitCode_;
    return !finished_;
}

// Adds one frame or the director's last frame time to the pending activity. It must run once per
// frame and before advancePending, or waits and drags would last too long or too short.
void ScriptRunner::frameRan()
{
    if (pending_.kind == Pending::Kind::None)
        return;
    if (pending_.byFrames)
        ++pending_.framesDone;
    else
        pending_.secondsDone += engine::Director::getInstance().getDeltaTime();
}

// Replaces the whole of pending_, so callers set from and to after this call. At an interval of
// 1/60 s, 0.5 s becomes 30 frames, and 0 s becomes 0 frames, which is done in the same step
// without a frame passing.
void ScriptRunner::startTimed(Pending::Kind kind, double seconds)
{
    pending_ = Pending();
    pending_.kind = kind;
    pending_.byFrames = config_.clock == Clock::FixedFrames;
    // Whole frames, rounded to the nearest count as Director::advance does.
    pending_.framesTotal = std::llround(seconds / engine::Director::getInstance().getAnimationInterval());
    pending_.secondsTotal = seconds;
}

bool ScriptRunner::pendingDone() const
{
    if (pending_.byFrames)
        return pending_.framesDone >= pending_.framesTotal;
    // Within half a frame counts as there, as the frame rounding does.
    double halfFrame = engine::Director::getInstance().getAnimationInterval() / 2;
    // At 1/60 s a wait of 0.5 s ends once about 0.492 s have passed, which avoids a whole extra
    // frame when the measured times fall just short.
    return pending_.secondsDone >= pending_.secondsTotal - halfFrame;
}

double ScriptRunner::pendingProgress() const
{
    // Besides giving exactly 1 at the end, this guards the divisions below: an activity that is
    // not done has a total above zero.
    if (pendingDone())
        return 1;
    if (pending_.byFrames)
        return static_cast<double>(pending_.framesDone) / static_cast<double>(pending_.framesTotal);
    return std::min(1.0, pending_.secondsDone / pending_.secondsTotal);
}

// Sends whatever touch the activity owes at this moment. True means it is over and pending_ is
// empty again, so the next command may start in the same step.
bool ScriptRunner::advancePending()
{
    switch (pending_.kind) {
    case Pending::Kind::None:
        return true;
    case Pending::Kind::Wait:
        if (!pendingDone())
            return false;
        break;
    // The command after a tap runs in the same step as this release, before another frame. A
    // script that checks something the game does in its next frame needs a wait in between.
    case Pending::Kind::TapUp:
        if (!pendingDone())
            return false;
        touchUp(pending_.to);
        break;
    case Pending::Kind::Drag: {
        if (pendingDone()) {
            // The last move goes to the exact end point, since the fractions before it stop short
            // of 1, so the game sees the finger arrive before it lifts.
            touchMove(pending_.to);
            touchUp(pending_.to);
            break;
        }
        // No move before the first frame: the finger just landed.
        if (pending_.framesDone > 0 || pending_.secondsDone > 0) {
            // A drag of 30 frames is at 15/30, or half way, after its 15th frame.
            float t = static_cast<float>(pendingProgress());
            touchMove(pending_.from + (pending_.to - pending_.from) * t);
        }
        return false;
    }
    // Follows the same path as a drag but leaves the finger down at the end, so a script can chain
    // moves before it releases.
    case Pending::Kind::Move:
        if (pendingDone()) {
            touchMove(pending_.to);
            break;
        }
        if (pending_.framesDone > 0 || pending_.secondsDone > 0) {
            float t = static_cast<float>(pendingProgress());
            touchMove(pending_.from + (pending_.to - pending_.from) * t);
        }
        return false;
    }
    pending_ = Pending();
    return true;
}

void ScriptRunner::finish(int exitCode)
{
    // State and code are set before the pictures are taken, because a failing scene picture calls
    // finish again with kFailed. Setting them afterwards would overwrite that failure with the
    // code passed here.
    finished_ = true;
    exitCode_ = exitCode;
    if (!config_.shotsDir.empty() && !shotsBroken_) {
        // A scene that had not settled yet gets its picture now, ahead of the end picture.
        shootWatchedScene();
        std::string error;
        if (!writeShot(nextShotPath("end"), error)) {
            out() << "shots: " << error << "\n";
            // Only a pass is turned into a failure; a code that already tells of one stays.
            if (exitCode_ == kPassed)
                exitCode_ = kFailed;
        }
    }
}

// Always returns false, so callers can report and leave in one statement. The message is printed
// before finish takes the last pictures, which show the game as it was at the failure.
bool ScriptRunner::fail(const ScriptCommand& command, const std::string& message)
{
    out() << "line " << command.line << ": " << subject(command) << ": " << message << "\n";
    finish(kFailed);
    return false;
}

// --- Commands -------------------------------------------------------------------

engine::Node* ScriptRunner::findNode(const ScriptCommand& command, size_t which, std::string& error) const
{
    // The path is looked up in the running scene on every use and no node is kept between
    // commands, since the game may replace its nodes while frames run.
    NodePath::Resolution found = command.paths[which].resolve(engine::Director::getInstance().getRunningScene());
    error = found.error;
    return found.node;
}

// On failure the run is already finished and centre is left untouched, so callers must return at
// once.
bool ScriptRunner::nodeCentre(const ScriptCommand& command, size_t which, engine::Vec2& centre)
{
    std::string error;
    engine::Node* node = findNode(command, which, error);
    if (!node)
        return fail(command, error);
    centre = centreOf(*node);
    return true;
}

bool ScriptRunner::nodePoint(const ScriptCommand& command, const engine::Vec2& offset, engine::Vec2& point)
{
    std::string error;
    engine::Node* node = findNode(command, 0, error);
    if (!node)
        return fail(command, error);
    // The offset turns and scales with the node, as its content does.
    point = centreOf(*node) + node->getNodeToWorldTransform().applyVector(offset);
    return true;
}

// Checks that no finger is down, and fails the command otherwise. There is a single finger, so a
// second landing would mix two gestures.
bool ScriptRunner::fingerUp(const ScriptCommand& command)
{
    if (!fingerIsDown_)
        return true;
    return fail(command, "the finger is still down since line " + std::to_string(fingerLine_) +
                             " (release it first)");
}

bool ScriptRunner::fingerDown(const ScriptCommand& command)
{
    if (fingerIsDown_)
        return true;
    return fail(command, "no finger is down");
}

// The three touch methods keep fingerIsDown_ and fingerAt_ in step with what the router was told.
// Sending touches past them would break the finger checks and the position that release and move
// start from.
void ScriptRunner::touchDown(const engine::Vec2& at)
{
    fingerIsDown_ = true;
    fingerAt_ = at;
    InputRouter::current().touchBegan(kFinger, at);
}

void ScriptRunner::touchMove(const engine::Vec2& at)
{
    fingerAt_ = at;
    InputRouter::current().touchMoved(kFinger, at);
}

void ScriptRunner::touchUp(const engine::Vec2& at)
{
    fingerIsDown_ = false;
    fingerAt_ = at;
    InputRouter::current().touchEnded(kFinger, at);
}

bool ScriptRunner::execute(const ScriptCommand& command)
{
    engine::Director& director = engine::Director::getInstance();
    switch (command.kind) {
    case Kind::Wait:
        startTimed(Pending::Kind::Wait, command.seconds);
        return true;
    case Kind::Tap: {
        engine::Vec2 at;
        // The finger is checked and the node found before anything is sent, so a failing command
        // leaves no touch behind.
        if (!fingerUp(command) || !nodeCentre(command, 0, at))
            return false;
        fingerLine_ = command.line;
        touchDown(at);
        // Up after exactly one frame, whatever the clock.
        pending_ = Pending();
        // byFrames stays true from the fresh Pending, even under the real-time clock.
        pending_.kind = Pending::Kind::TapUp;
        pending_.framesTotal = 1;
        pending_.to = at;
        return true;
    }
    case Kind::Press: {
        engine::Vec2 at;
        if (!fingerUp(command) || !nodeCentre(command, 0, at))
            return false;
        fingerLine_ = command.line;
        touchDown(at);
        return true;
    }
    case Kind::Release:
        if (!fingerDown(command))
            return false;
        // Lifts where the finger last was, so the game sees no jump at the release.
        touchUp(fingerAt_);
        return true;
    case Kind::Drag: {
        engine::Vec2 from;
        engine::Vec2 to;
        // Both ends are fixed before the finger lands. If the target node moves during the drag,
        // the finger still goes to where its centre was at the start.
        if (!fingerUp(command) || !nodeCentre(command, 0, from) || !nodeCentre(command, 1, to))
            return false;
        fingerLine_ = command.line;
        touchDown(from);
        startTimed(Pending::Kind::Drag, command.seconds);
        pending_.from = from;
        pending_.to = to;
        return true;
    }
    case Kind::Move: {
        engine::Vec2 to;
        // Here point is an offset from the node's centre in the node's own units; for the plain
        // touch commands below it is the position itself.
        if (!fingerDown(command) || !nodePoint(command, command.point, to))
            return false;
        // No time: one move at once.
        if (command.seconds <= 0) {
            touchMove(to);
            return true;
        }
        startTimed(Pending::Kind::Move, command.seconds);
        // Starts from the finger's real position, which an earlier move may have left anywhere.
        pending_.from = fingerAt_;
        pending_.to = to;
        return true;
    }
    case Kind::TouchDown:
        if (!fingerUp(command))
            return false;
        fingerLine_ = command.line;
        touchDown(command.point);
        return true;
    case Kind::TouchMove:
        if (!fingerDown(command))
            return false;
        touchMove(command.point);
        return true;
    case Kind::TouchUp:
        if (!fingerDown(command))
            return false;
        touchUp(command.point);
        return true;
    case Kind::KeyBack:
        InputRouter::current().backKey();
        return true;
    case Kind::Host: {
        GameProbe& probe = GameProbe::current();
        // The probe's functions are optional; an empty one is reported as a failed command, since
        // calling an empty std::function would throw.
        if (!probe.callHost)
            return fail(command, "no game attached");
        if (!probe.callHost(command.name, command.text))
            return fail(command, "the game did not take the callback");
        return true;
    }
    case Kind::Shot: {
        std::string error;
        // The script's own path is used as it stands, with neither the shots folder nor a number
        // added, and it works without --shots.
        if (!writeShot(command.name, error))
            return fail(command, error);
        return true;
    }
    case Kind::Snap: {
        // Only with --shots, as the next picture of the series.
        if (config_.shotsDir.empty() || shotsBroken_)
            return true;
        std::string error;
        if (!writeShot(nextShotPath(command.name), error))
            return fail(command, error);
        return true;
    }
    case Kind::Dump: {
        engine::Scene* scene = director.getRunningScene();
        if (!scene)
            return fail(command, "no scene is running");
        std::string error;
        if (!SceneDump::write(scene, command.name, error))
            return fail(command, error);
        return true;
    }
    default:
        return expect(command);
    }
}

// Checks look at the game once, as it is now, and do not wait for a value to appear. A script that
// expects a later state must wait first.
bool ScriptRunner::expect(const ScriptCommand& command)
{
    GameProbe& probe = GameProbe::current();
    std::string error;
    switch (command.kind) {
    case Kind::ExpectScene: {
        if (!probe.currentScene)
            return fail(command, "no game attached");
        int scene = probe.currentScene();
        if (scene != command.number)
            return fail(command, "expected scene " + std::to_string(command.number) + ", found scene " +
                                     std::to_string(scene));
        return true;
    }
    case Kind::ExpectVisible:
    case Kind::ExpectHidden: {
        engine::Node* node = findNode(command, 0, error);
        if (!node)
            return fail(command, error);
        const engine::Node* hidden = firstHidden(node);
        if (command.kind == Kind::ExpectVisible && hidden) {
            // Names the nearest hidden node, so a visible node under a hidden parent is reported
            // with that parent.
            std::string who = hidden == node ? "it" : "its ancestor " + describeNode(*hidden);
            return fail(command, "expected visible, found " + who + " hidden");
        }
        if (command.kind == Kind::ExpectHidden && !hidden)
            return fail(command, "expected hidden, found it and all its ancestors visible");
        return true;
    }
    case Kind::ExpectExists:
        if (!findNode(command, 0, error))
            return fail(command, error);
        return true;
    case Kind::ExpectMissing:
        // The lookup error is dropped, because a path that finds nothing is what this check wants.
        if (engine::Node* node = findNode(command, 0, error))
            return fail(command, "expected no such node, found " + describeNode(*node));
        return true;
    case Kind::ExpectOpacity:
    case Kind::ExpectTag: {
        engine::Node* node = findNode(command, 0, error);
        if (!node)
            return fail(command, error);
        long long found = command.kind == Kind::ExpectOpacity ? node->getOpacity() : node->getTag();
        if (found != command.number)
            return fail(command, "expected " + std::to_string(command.number) + ", found " + std::to_string(found));
        return true;
    }
    case Kind::ExpectText: {
        engine::Node* node = findNode(command, 0, error);
        if (!node)
            return fail(command, error);
        std::optional<std::string> text = labelText(*node);
        if (!text)
            return fail(command, "expected a label, found " + describeNode(*node));
        if (*text != command.text)
            return fail(command, "expected " + quote(command.text) + ", found " + quote(*text));
        return true;
    }
    // Both sides are turned into text, so one comparison and one message serve the three types.
    // The value compared is what the getter returns, so a key that was never stored can still
    // match; the note about it appears only on a mismatch.
    case Kind::ExpectSetting: {
        const engine::Settings& settings = engine::Settings::getInstance();
        std::string expected;
        std::string found;
        switch (command.valueType) {
        case ScriptCommand::ValueType::Bool:
            expected = command.flag ? "true" : "false";
            found = settings.getBoolForKey(command.name) ? "true" : "false";
            break;
        case ScriptCommand::ValueType::Integer:
            expected = std::to_string(command.number);
            found = std::to_string(settings.getIntegerForKey(command.name));
            break;
        case ScriptCommand::ValueType::Text:
            expected = quote(command.text);
            found = quote(settings.getStringForKey(command.name));
            break;
        }
        if (found != expected)
            return fail(command, "expected " + expected + ", found " + found +
                                     (settings.hasKey(command.name) ? "" : " (nothing stored)"));
        return true;
    }
    case Kind::ExpectHostCall:
    case Kind::ExpectSound: {
        long long calls = 0;
        if (command.kind == Kind::ExpectHostCall) {
            if (!probe.hostCallCount)
                return fail(command, "no game attached");
            calls = probe.hostCallCount(command.name);
        } else {
            calls = engine::AudioEngine::getInstance().getPlayCount(command.name);
        }
        // Without a count, one call or more is enough. With a count the match is exact, so a count
        // of 0 checks that nothing happened, and 2 calls against it read "expected a call exactly
        // 0 times, found 2 times".
        bool held = command.count ? calls == *command.count : calls > 0;
        if (held)
            return true;
        std::string expected = command.count ? "exactly " + times(*command.count) : "at least once";
        std::string message = std::string(command.kind == Kind::ExpectHostCall ? "expected a call " : "expected it played ") +
                              expected + ", found " + (calls == 0 ? "none" : times(calls));
        // Lists what did play, with counts, so a misspelt file name in the script is easy to spot.
        if (command.kind == Kind::ExpectSound && calls == 0) {
            const auto& journal = engine::AudioEngine::getInstance().getPlayJournal();
            message += journal.empty() ? " (nothing was played)" : "; played:";
            for (const auto& [file, count] : journal)
                message += " " + file + " (" + std::to_string(count) + ")";
        }
        return fail(command, message);
    }
    default:
        return fail(command, "not a check");
    }
}

// --- Screenshots ----------------------------------------------------------------

bool ScriptRunner::writeShot(const std::string& path, std::string& error) const
{
    engine::Director& director = engine::Director::getInstance();
    engine::Renderer* renderer = director.getRenderer();
    if (!renderer) {
        error = "nothing is drawn (no renderer)";
        return false;
    }
    // Draws the scene as it stands once more, without moving the clock.
    renderer->requestFrameCapture();
    // The capture must be requested before this draw and collected after it, as the picture comes
    // from this extra draw.
    director.drawScene();
    engine::RefPtr<engine::Image> frame = renderer->takeCapturedFrame();
    if (!frame) {
        error = "the frame could not be captured";
        return false;
    }
    std::error_code ec;
    std::filesystem::path target(path);
    // A bare file name has no parent to create. An error in making the folder is not looked at
    // here; the save below decides whether the shot succeeded.
    if (target.has_parent_path())
        std::filesystem::create_directories(target.parent_path(), ec);
    if (!frame->saveToPNG(path)) {
        error = "cannot write " + path;
        return false;
    }
    return true;
}

std::string ScriptRunner::nextShotPath(const std::string& what)
{
    char name[64];
    // The number goes up before it is used, so the first picture could be 01-scene-3.png and the
    // next 02-end.png. Scene, snap and end pictures share the counter, which keeps names distinct
    // when a scene is visited twice.
    std::snprintf(name, sizeof name, "%02d-%s.png", ++shotCount_, what.c_str());
    return (std::filesystem::path(config_.shotsDir) / name).string();
}

// A scene is photographed once it has settled, or on the frame it is left
// if that comes first, so every picture shows the scene it is named after.
void ScriptRunner::shootSceneChange()
{
    const GameProbe& probe = GameProbe::current();
    if (config_.shotsDir.empty() || shotsBroken_ || !probe.currentScene)
        return;
    const int scene = probe.currentScene();
    const engine::Director& director = engine::Director::getInstance();
    const uint64_t frame = director.getTotalFrames();
    // On the first call nothing is watched yet, which also counts as a change, and the call below
    // then returns at once. It has to come before the new scene is stored, since the picture is
    // named after watchedScene_.
    if (watchedScene_ != scene) {
        shootWatchedScene();
        watchedScene_ = scene;
        watchedSince_ = frame;
        watchedShot_ = false;
    }
    // The 4.5 s become 270 frames at 1/60 s. Frames are counted under both clocks, so in a window
    // the real time until the picture depends on the frame rate.
    const double settled = kSceneSettleSeconds / director.getAnimationInterval();
    if (!watchedShot_ && static_cast<double>(frame - watchedSince_) >= settled)
        shootWatchedScene();
}

void ScriptRunner::shootWatchedScene()
{
    if (!watchedScene_ || watchedShot_ || shotsBroken_)
        return;
    // Marked as taken before the attempt, so the call from finish does not try the same picture
    // again.
    watchedShot_ = true;
    std::string error;
    if (!writeShot(nextShotPath("scene-" + std::to_string(*watchedScene_)), error)) {
        out() << "shots: " << error << "\n";
        // Must be set before finish, which would otherwise go on to take its own pictures after
        // this one failed.
        shotsBroken_ = true;
        finish(kFailed);
    }
}

} // namespace desktop
