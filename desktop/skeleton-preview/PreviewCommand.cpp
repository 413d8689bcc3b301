/*
 * Turns a command line into either a listing of animations or one PNG picture. run() drives
 * everything: parse() fills an Options, the skeleton is loaded and then its atlases under the
 * skeleton's name, and only then can an armature be built. The listing returns before any renderer
 * is made; drawing poses the armature, centres it, renders it into a texture and saves the pixels
 * read back. Engine-wide state touched on the way, namely the log sink, the autorelease pool and
 * the file utilities, is reset when run() returns by any path.
 */
#include "desktop/skeleton-preview/PreviewCommand.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/base/RefPtr.h"
#include "engine/files/FileUtils.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/skeleton/SkeletonFactory.h"

namespace {

// Accepts the text only if strtod uses all of it and the result is finite and not negative; out is
// left untouched otherwise. "1.5" gives 1.5, while "1.5s", "-1", "inf" and "1e999" are refused.
bool readSeconds(const std::string& text, double& out)
{
    // With no digits to read, strtod returns 0 and leaves end on the terminator, so empty text
    // would pass the checks below as 0 seconds.
    if (text.empty())
        return false;
    char* end = nullptr;
    // strtod reports a range error through errno but does not clear it on success, so a stale
    // value would reject good input.
    errno = 0;
    double value = std::strtod(text.c_str(), &end);
    if (errno != 0 || *end != '\0' || !std::isfinite(value) || value < 0)
        return false;
    out = value;
    return true;
}

// Writes width and height only when both are valid, so a failed call leaves the defaults in place.
bool readSize(const std::string& text, int& width, int& height)
{
    int w = 0, h = 0;
    char tail = 0;
    // The extra %c catches trailing text: "640x480" converts two items and passes, "640x480px"
    // converts three and "640" only one, so both fail.
    if (std::sscanf(text.c_str(), "%dx%d%c", &w, &h, &tail) != 2)
        return false;
    if (w <= 0 || h <= 0 || w > PreviewCommand::kMaxSide || h > PreviewCommand::kMaxSide)
        return false;
    width = w;
    height = h;
    return true;
}

std::string absolute(const std::string& path)
{
    // The error_code overload returns an empty path on failure instead of throwing; the caller
    // then gets the path as it was given.
    std::error_code ignored;
    std::filesystem::path full = std::filesystem::absolute(path, ignored);
    return full.empty() ? path : full.lexically_normal().string();
}

std::string joined(const std::vector<std::string>& names)
{
    std::string list;
    for (const std::string& name : names)
        list += (list.empty() ? "" : ", ") + name;
    return list.empty() ? "none" : list;
}

} // namespace

void PreviewCommand::usage(std::ostream& err)
{
    err << "usage: skeleton-preview SKELETON.json ATLAS.json [MORE_ATLAS.json ...] --list\n"
           "       skeleton-preview SKELETON.json ATLAS.json [MORE_ATLAS.json ...] [--armature NAME]\n"
           "           [--animation NAME] [--time SECONDS] [--size WxH] --out FILE.png\n"
           "  --list        one line per animation: ARMATURE<TAB>ANIMATION<TAB>DURATION_SECONDS\n"
           "  --armature    armature to draw (default: the first)\n"
           "  --animation   animation to play (default: the armature's default, else its first)\n"
           "  --time        moment of the animation to draw, in seconds (default 0)\n"
           "  --size        picture size in pixels (default 512x512, at most 8192 a side)\n"
           "  --out         PNG file to write\n"
           "exit status: 0 done, 1 a file cannot be read or written or a name is unknown, 2 usage error\n";
}

// Walks the arguments once. Those not starting with "--" are files, the first being the skeleton
// and the rest atlases, and they may stand between options. A repeated option overwrites its
// earlier value. Rules that involve several options are checked after the loop, so the order on
// the command line does not matter.
bool PreviewCommand::parse(const std::vector<std::string>& args, Options& options, std::string& error)
{
    bool drawOption = false;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--list") {
            options.list = true;
            continue;
        }
        // Searching backwards from position 0 can match only at the start, which makes this a
        // prefix test.
        if (arg.rfind("--", 0) == 0) {
            static const char* const kWithValue[] = {"--armature", "--animation", "--time", "--size", "--out"};
            bool known = false;
            for (const char* name : kWithValue)
                known = known || arg == name;
            if (!known) {
                error = "unknown option " + arg;
                return false;
            }
            if (i + 1 >= args.size()) {
                error = arg + " needs a value";
                return false;
            }
            // Stepping i here consumes the value, so the next round of the loop does not take it
            // for a file name.
            const std::string& value = args[++i];
            drawOption = true;
            if (arg == "--armature") {
                options.armature = value;
            } else if (arg == "--animation") {
                options.animation = value;
            } else if (arg == "--time") {
                if (!readSeconds(value, options.time)) {
                    error = "--time needs a number of seconds, 0 or more, not '" + value + "'";
                    return false;
                }
            } else if (arg == "--size") {
                if (!readSize(value, options.width, options.height)) {
                    error =
                        "--size needs WIDTHxHEIGHT, each 1 to " + std::to_string(kMaxSide) + ", not '" + value + "'";
                    return false;
                }
            } else {
                options.output = value;
            }
            continue;
        }
        if (options.skeleton.empty())
            options.skeleton = arg;
        else
            options.atlases.push_back(arg);
    }
    if (options.skeleton.empty() || options.atlases.empty()) {
        error = "a skeleton file and at least one texture-atlas file are needed";
        return false;
    }
    // Checked through the flag and not the option values, so "--time 0" beside --list is refused
    // even though 0 is also the default.
    if (options.list && drawOption) {
        error = "--list takes no drawing options";
        return false;
    }
    if (!options.list && options.output.empty()) {
        error = "either --list or --out FILE.png is needed";
        return false;
    }
    return true;
}

int PreviewCommand::run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err)
{
    Options options;
    std::string problem;
    if (!parse(args, options, problem)) {
        err << "skeleton-preview: " << problem << "\n";
        usage(err);
        return kUsageError;
    }
    // The sink holds a reference to the caller's stream, so it must be taken out before run()
    // returns.
    engine::setLogSink([&err](const std::string& line) { err << line << "\n" << std::flush; });
    // The destructor covers every return below. Being declared before the factory, display and
    // renderer, this object is destroyed after them, so the pool and the file utilities outlast
    // those users.
    struct RestoreLog {
        ~RestoreLog()
        {
            engine::setLogSink({});
            engine::AutoreleasePool::getInstance().clear();
            engine::FileUtils::destroyInstance();
        }
    } restore;

    engine::SkeletonFactory factory;
    const engine::SkeletonData* skeleton = factory.loadSkeletonData(absolute(options.skeleton));
    if (!skeleton) {
        err << "skeleton-preview: cannot read " << options.skeleton << "\n";
        return kFailed;
    }
    for (const std::string& atlas : options.atlases) {
        // Pages of one skeleton go under its name, whatever each file says.
        if (!factory.loadTextureAtlasData(absolute(atlas), skeleton->name)) {
            err << "skeleton-preview: cannot read " << atlas << "\n";
            return kFailed;
        }
    }

    if (options.list) {
        for (const engine::ArmatureData& armature : skeleton->armatures) {
            for (const engine::AnimationData& animation : armature.animations) {
                char seconds[64];
                // Duration is counted in frames, so dividing by the frame rate gives seconds: 30
                // frames at 24 a second print as 1.250. The cast keeps the fraction.
                std::snprintf(seconds, sizeof seconds, "%.3f", double(animation.duration) / armature.frameRate);
                out << armature.name << '\t' << animation.name << '\t' << seconds << '\n';
            }
        }
        return kDone;
    }

    const std::string armatureName = options.armature.empty() ? skeleton->armatures.front().name : options.armature;
    const engine::ArmatureData* armature = skeleton->findArmature(armatureName);
    if (!armature) {
        err << "skeleton-preview: no armature '" << armatureName
            << "' (there are: " << joined(skeleton->getArmatureNames()) << ")\n";
        return kFailed;
    }
    // A null result is an error only when a name was asked for. Without one it means the armature
    // has no animation to play, and drawing goes on.
    const engine::AnimationData* animation =
        options.animation.empty() ? armature->getDefaultAnimation() : armature->findAnimation(options.animation);
    if (!animation && !options.animation.empty()) {
        std::vector<std::string> names;
        for (const engine::AnimationData& a : armature->animations)
            names.push_back(a.name);
        err << "skeleton-preview: armature '" << armatureName << "' has no animation '" << options.animation
            << "' (there are: " << joined(names) << ")\n";
        return kFailed;
    }

    // The second name is the one the atlases were registered under above, which is how the
    // armature finds its pictures.
    engine::RefPtr<engine::ArmatureDisplay> display = factory.buildArmatureDisplay(armatureName, skeleton->name);
    if (!display)
        return kFailed;
    // The animation at that moment, with the armatures inside it at the
    // same moment of theirs. Without animations the set-up pose is drawn.
    if (animation)
        display->getAnimation()->play(animation->name, animation->playTimes);
    // One advance covers the whole requested time. It must come before the bounds are measured,
    // since the pose decides what is drawn and where.
    display->getInstance().advanceTime(float(options.time));

    std::unique_ptr<engine::Renderer> renderer = engine::Renderer::createHeadless(options.width, options.height);
    if (!renderer) {
        err << "skeleton-preview: no renderer\n";
        return kFailed;
    }
    engine::RefPtr<engine::Texture> target =
        engine::Texture::createRenderTarget(*renderer, options.width, options.height);
    if (!target)
        return kFailed;

    // The figure as drawn now, centred.
    engine::Rect bounds = display->getDrawnBounds();
    // Moves the middle of the drawn bounds to the middle of the picture: at width 512, a figure
    // whose middle lies at x 40 is placed at 256 - 40 = 216.
    display->setPosition({float(options.width) / 2 - bounds.getMidX(), float(options.height) / 2 - bounds.getMidY()});

    renderer->beginFrame({0, 0, 0, 255});
    // The target is cleared to zero alpha, which gives the picture its transparent background; the
    // opaque colour above belongs to the frame and not to this texture.
    renderer->beginTarget(target.get(), {0, 0, 0, 0});
    display->visit(*renderer, engine::AffineTransform::identity());
    renderer->endTarget();
    // Read after drawing into the target has ended but while the frame is still open.
    engine::RefPtr<engine::Image> image = renderer->readTexture(*target);
    renderer->endFrame();
    if (!image || !image->saveToPNG(options.output)) {
        err << "skeleton-preview: cannot write " << options.output << "\n";
        return kFailed;
    }
    // Releases the display and target and empties the pool while the renderer still exists. Left
    // to the scope's end, the pool would be cleared only after the renderer was destroyed.
    display.reset();
    target.reset();
    engine::AutoreleasePool::getInstance().clear();
    return kDone;
}
