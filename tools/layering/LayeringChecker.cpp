/*
 * Checks source files against the include rules of a layer manifest and collects the violations. A
 * run first makes sure that the declared folders exist, then gathers the source files below them,
 * sorts them and checks their texts one by one. A check places the file in a layer, resolves each
 * scanned include to a path from the source root, places that too and compares the two places.
 * Paths must be relative to the root, since their first component decides the layer. Violations
 * build up in the object; the result of a run tells only whether the sources could be read.
 */
#include "tools/layering/LayeringChecker.h"

#include <algorithm>
#include <fstream>
#include <initializer_list>
#include <sstream>
#include <system_error>

#include "tools/layering/IncludeScanner.h"

namespace layering {

namespace fs = std::filesystem;

namespace {

// The entries carry the dot because fs::path::extension returns it. The comparison is
// case-sensitive, and a run does not gather files with other endings.
const char* const kSourceExtensions[] = {".h", ".hpp", ".inl", ".cpp", ".cc"};
const char* const kTestFolders[] = {"tests", "bench", "fuzz"};

bool hasExtension(const std::string& path, std::initializer_list<const char*> extensions)
{
    const std::string extension = fs::path(path).extension().string();
    return std::any_of(extensions.begin(), extensions.end(), [&](const char* e) { return extension == e; });
}

bool isSourceFile(const fs::path& path)
{
    const std::string extension = path.extension().string();
    return std::any_of(std::begin(kSourceExtensions), std::end(kSourceExtensions),
                       [&](const char* e) { return extension == e; });
}

bool contains(const std::vector<std::string>& list, const std::string& word)
{
    return std::find(list.begin(), list.end(), word) != list.end();
}

// Splits "engine/gfx/A.h" into engine, gfx and A.h. The file name counts as a part, which locate
// relies on when it tests the number of parts.
std::vector<std::string> components(const std::string& path)
{
    std::vector<std::string> parts;
    for (const fs::path& part : fs::path(path))
        parts.push_back(part.string());
    return parts;
}

bool readFile(const fs::path& path, std::string& text)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    std::ostringstream buffer;
    // An empty file inserts nothing and sets the fail bit of buffer, yet its string is simply
    // empty and the read still counts as a success.
    buffer << in.rdbuf();
    text = buffer.str();
    return true;
}

} // namespace

std::string LayeringChecker::Violation::describe() const
{
    if (line == 0)
        return file + ": " + rule;
    return file + ":" + std::to_string(line) + ": #include " + include + ": " + rule;
}

LayeringChecker::LayeringChecker(fs::path root, LayerManifest manifest)
    : root_(std::move(root)), manifest_(std::move(manifest))
{
}

LayeringChecker::Place LayeringChecker::locate(const std::string& path) const
{
    Place place;
    const std::vector<std::string> parts = components(path);
    // A bare name such as vector has no folder to judge by, so the place keeps its defaults.
    if (parts.size() < 2)
        return place;
    const std::string& top = parts[0];
    if (top == "engine") {
        place.layer = Layer::ENGINE;
        if (parts.size() >= 3) {
            place.folder = parts[1];
            // Null when no module claims the folder. The pointer leads into manifest_, so
            // checkFile can compare modules by address.
            place.module = manifest_.findModuleOfFolder(place.folder);
            // Looks only at the directories between the engine folder and the file name, at any
            // depth: engine/gfx/a/detail/B.h counts. With exactly three parts the range is empty
            // and the result is false.
            place.detail = std::find(parts.begin() + 2, parts.end() - 1, "detail") != parts.end() - 1;
        }
    } else if (contains(manifest_.getGameFolders(), top)) {
        place.layer = Layer::GAME;
    } else if (contains(manifest_.getShellFolders(), top)) {
        place.layer = Layer::SHELL;
    } else if (contains(manifest_.getServerFolders(), top)) {
        place.layer = Layer::SERVER;
    } else if (contains(manifest_.getToolFolders(), top)) {
        place.layer = Layer::TOOLS;
    } else if (std::find(std::begin(kTestFolders), std::end(kTestFolders), top) != std::end(kTestFolders)) {
        place.layer = Layer::TESTS;
    }
    return place;
}

std::string LayeringChecker::resolve(const std::string& path, const std::string& include, bool angled) const
{
    // A quoted include is looked up next to the file first, as the compiler
    // does; everything else is written from the source root.
    if (!angled) {
        const fs::path local = (fs::path(path).parent_path() / include).lexically_normal();
        std::error_code ignored;
        // A path that starts with a dot is taken as local even if nothing exists there. Any other
        // needs the file on disk: from engine/gfx/A.cpp, "B.h" becomes engine/gfx/B.h if that
        // exists and stays B.h otherwise. An error during the lookup counts as not found.
        if (include.rfind('.', 0) == 0 || fs::exists(root_ / local, ignored))
            return local.generic_string();
    }
    return fs::path(include).lexically_normal().generic_string();
}

void LayeringChecker::report(const std::string& file, int line, const std::string& include, std::string rule)
{
    violations_.push_back({file, line, include, std::move(rule)});
}

void LayeringChecker::checkFile(const std::string& path, const std::string& text)
{
    const Place from = locate(path);
    if (from.layer == Layer::ENGINE && !from.module) {
        // The includes are still scanned after this, but the dependency check below needs a module
        // and passes over such a file.
        report(path, 0, "",
               "engine/" + from.folder + "/ belongs to no engine module: name it in a panfeast_engine_module()");
    }
    const bool publicEngineHeader =
        from.layer == Layer::ENGINE && !from.detail && hasExtension(path, {".h", ".hpp", ".inl"});
    const bool formatHeader = from.layer == Layer::ENGINE && manifest_.isFormatHeader(path);

    for (const IncludeScanner::Include& include : IncludeScanner::scan(text)) {
        const std::string spelled = include.angled ? "<" + include.path + ">" : "\"" + include.path + "\"";
        const std::string target = resolve(path, include.path, include.angled);
        const Place to = locate(target);

        // The allow list is matched against the exact path of the including header, not the SDL
        // one. The prefix test takes both SDL.h and SDL2/SDL.h.
        if (to.layer == Layer::OTHER) {
            // Outside the project: only SDL is policed, and only in the
            // engine's public headers.
            if (publicEngineHeader && include.path.rfind("SDL", 0) == 0 && !manifest_.getSdlAllowed().count(path)) {
                report(path, include.line, spelled,
                       "public engine headers keep SDL out: forward-declare the SDL types, or move the header "
                       "under the module's detail/");
            }
            continue;
        }

        // Tests may reach into detail/ to test the internals themselves.
        const bool testCode = from.layer == Layer::TESTS || from.layer == Layer::OTHER;
        // This comes before the layer rules, so a detail header stays closed to tools even when a
        // format pattern matches it. The continue keeps the result to one violation per include.
        if (to.layer == Layer::ENGINE && to.detail && !testCode &&
            (from.layer != Layer::ENGINE || from.module != to.module)) {
            report(path, include.line, spelled,
                   "engine/" + to.folder + "/detail/ is internal to engine module " +
                       (to.module ? to.module->name : std::string("(none)")));
            continue;
        }

        switch (from.layer) {
        case Layer::ENGINE:
            // Only direct dependencies count: if a lists b and b lists c, a still may not include
            // c. A target folder without a module is refused as well. The format rule comes last
            // and also holds between headers of the same module.
            if (to.layer != Layer::ENGINE) {
                report(path, include.line, spelled, "engine code never includes game, desktop, tools or test code");
            } else if (from.module && from.module != to.module &&
                       (!to.module || !from.module->deps.count(to.module->name))) {
                const std::string other = to.module ? "pf_engine_" + to.module->name : "engine/" + to.folder + "/";
                report(path, include.line, spelled,
                       "engine module " + from.module->name + " does not link " + other +
                           ": an engine module includes only itself and the modules in its DEPS");
            } else if (formatHeader && !manifest_.isFormatHeader(target)) {
                report(path, include.line, spelled,
                       "a format header includes only other format headers, so the tools that read it need no "
                       "engine");
            }
            break;
        case Layer::GAME:
            if (to.layer != Layer::ENGINE && to.layer != Layer::GAME)
                report(path, include.line, spelled, "game code includes the engine and the game only");
            break;
        case Layer::SHELL:
            if (to.layer != Layer::ENGINE && to.layer != Layer::GAME && to.layer != Layer::SHELL &&
                to.layer != Layer::SERVER) {
                report(path, include.line, spelled,
                       "desktop code includes the engine, the game, the desktop and the servers only");
            }
            break;
        case Layer::SERVER:
            if (to.layer != Layer::ENGINE && to.layer != Layer::SERVER)
                report(path, include.line, spelled, "a server includes the engine and the servers only");
            break;
        case Layer::TOOLS:
            if (to.layer != Layer::TOOLS && !(to.layer == Layer::ENGINE && manifest_.isFormatHeader(target))) {
                std::string patterns;
                for (const std::string& pattern : manifest_.getFormatPatterns())
                    patterns += (patterns.empty() ? "" : ", ") + pattern;
                report(path, include.line, spelled,
                       "tools include the tools and the engine's format headers (" +
                           (patterns.empty() ? std::string("none declared") : patterns) + ") only");
            }
            break;
        case Layer::TESTS:
        case Layer::OTHER: break;
        }
    }
}

bool LayeringChecker::run(std::string& error)
{
    std::vector<std::string> folders = {"engine"};
    for (const LayerManifest::Module& module : manifest_.getModules()) {
        for (const std::string& folder : module.folders) {
            // A folder that the manifest names but the tree lacks stops the run before any file is
            // checked.
            if (!fs::is_directory(root_ / "engine" / folder)) {
                error = "engine/" + folder + "/ of module " + module.name + " does not exist under " + root_.string();
                return false;
            }
        }
    }
    for (const auto* list : {&manifest_.getGameFolders(), &manifest_.getShellFolders(), &manifest_.getServerFolders(),
                             &manifest_.getToolFolders()})
        folders.insert(folders.end(), list->begin(), list->end());

    std::vector<std::string> files;
    for (const std::string& folder : folders) {
        if (!fs::is_directory(root_ / folder)) {
            error = folder + "/ does not exist under " + root_.string();
            return false;
        }
        for (const fs::directory_entry& entry : fs::recursive_directory_iterator(root_ / folder)) {
            // The relative path with forward slashes is the form that locate, the format patterns
            // and the allow list compare against.
            if (entry.is_regular_file() && isSourceFile(entry.path()))
                files.push_back(entry.path().lexically_relative(root_).generic_string());
        }
    }
    if (files.empty()) {
        // Finding nothing is a failure, so a run that checked no file cannot pass for one without
        // violations.
        error = "no source file found under " + root_.string();
        return false;
    }
    // Directory iteration has no specified order; sorting keeps the order of the violations the
    // same from run to run.
    std::sort(files.begin(), files.end());
    for (const std::string& file : files) {
        std::string text;
        if (!readFile(root_ / file, text)) {
            error = "cannot read " + file;
            return false;
        }
        // If a later file cannot be read, the violations and the count gathered up to then stay in
        // the object.
        checkFile(file, text);
        ++filesRead_;
    }
    return true;
}

} // namespace layering
