/*
 * Turns the manifest text into lookup tables and answers questions about them. Parsing cuts lines
 * into words, dispatches on the first one and fills a local manifest, so a failure hands nothing
 * half-built to the caller. Checks that need only the lines read so far carry a line number;
 * dependencies are checked after the last line, so modules may be declared in any order. The
 * folder map stores indexes into the module list, and lookups turn these into pointers that are
 * good only as long as the manifest they came from.
 */
#include "tools/layering/LayerManifest.h"

#include <fnmatch.h>

#include <sstream>

namespace layering {

namespace {

std::vector<std::string> splitWords(const std::string& line)
{
    std::vector<std::string> words;
    // Without a '#', find gives npos and substr keeps the whole line; a '#' cuts even in the
    // middle of a word.
    std::istringstream in(line.substr(0, line.find('#')));
    std::string word;
    while (in >> word)
        words.push_back(word);
    return words;
}

} // namespace

std::optional<LayerManifest> LayerManifest::parse(const std::string& text, std::string& error)
{
    LayerManifest manifest;
    std::istringstream in(text);
    std::string line;
    int lineNumber = 0;
    auto fail = [&](const std::string& why) {
        error = "manifest line " + std::to_string(lineNumber) + ": " + why;
        return std::nullopt;
    };
    while (std::getline(in, line)) {
        ++lineNumber;
        std::vector<std::string> words = splitWords(line);
        if (words.empty())
            continue;
        const std::string& keyword = words[0];
        std::vector<std::string> rest(words.begin() + 1, words.end());
        if (keyword == "module") {
            if (rest.empty())
                return fail("module without a name");
            Module module;
            module.name = rest[0];
            if (manifest.findModule(module.name))
                return fail("module " + module.name + " declared twice");
            // The two section words decide where the words after them go, and either may come
            // back: "module a folders x deps b folders y" gives folders x and y and dependency b.
            // No folder or dependency can therefore itself be called folders or deps.
            enum { NONE, FOLDERS, DEPS } section = NONE;
            for (size_t i = 1; i < rest.size(); ++i) {
                if (rest[i] == "folders")
                    section = FOLDERS;
                else if (rest[i] == "deps")
                    section = DEPS;
                else if (section == FOLDERS)
                    module.folders.push_back(rest[i]);
                else if (section == DEPS)
                    module.deps.insert(rest[i]);
                else
                    return fail("unexpected word \"" + rest[i] + "\" after module " + module.name);
            }
            if (module.folders.empty())
                return fail("module " + module.name + " has no folders");
            for (const std::string& folder : module.folders) {
                // The module is not in the list yet, so the current size is the index it gets
                // below. emplace refuses a folder already present, which also catches one repeated
                // within a single module.
                if (!manifest.moduleOfFolder_.emplace(folder, manifest.modules_.size()).second)
                    return fail("engine/" + folder + " claimed by two modules");
            }
            manifest.modules_.push_back(std::move(module));
        } else if (keyword == "game") {
            // A repeated statement adds to its list rather than replacing it.
            manifest.game_.insert(manifest.game_.end(), rest.begin(), rest.end());
        } else if (keyword == "shell") {
            manifest.shell_.insert(manifest.shell_.end(), rest.begin(), rest.end());
        } else if (keyword == "server") {
            manifest.server_.insert(manifest.server_.end(), rest.begin(), rest.end());
        } else if (keyword == "tools") {
            manifest.tools_.insert(manifest.tools_.end(), rest.begin(), rest.end());
        } else if (keyword == "format") {
            manifest.format_.insert(manifest.format_.end(), rest.begin(), rest.end());
        } else if (keyword == "sdl-allowed") {
            manifest.sdlAllowed_.insert(rest.begin(), rest.end());
        } else {
            return fail("unknown statement \"" + keyword + "\"");
        }
    }
    auto failWhole = [&](const std::string& why) {
        error = "manifest: " + why;
        return std::nullopt;
    };
    if (manifest.modules_.empty())
        return failWhole("no engine module declared");
    for (const Module& module : manifest.modules_) {
        for (const std::string& dep : module.deps) {
            if (!manifest.findModule(dep))
                return failWhole("module " + module.name + " depends on undeclared module " + dep);
        }
    }
    return manifest;
}

const LayerManifest::Module* LayerManifest::findModuleOfFolder(const std::string& folder) const
{
    auto found = moduleOfFolder_.find(folder);
    return found == moduleOfFolder_.end() ? nullptr : &modules_[found->second];
}

const LayerManifest::Module* LayerManifest::findModule(const std::string& name) const
{
    for (const Module& module : modules_) {
        if (module.name == name)
            return &module;
    }
    return nullptr;
}

bool LayerManifest::isFormatHeader(const std::string& path) const
{
    for (const std::string& pattern : format_) {
        if (fnmatch(pattern.c_str(), path.c_str(), FNM_PATHNAME) == 0)
            return true;
    }
    return false;
}

} // namespace layering
