#pragma once
// Who may include whom, as the build declares it. CMake writes the manifest
// at configure time from the engine modules' link lists and the game's
// folder list, so the layering test and the build read the same table.
//
// One statement a line, words separated by blanks, '#' starts a comment:
//   module <name> folders <engine folder>... deps <module>...
//   game <folder>...        the game's top-level folders
//   shell <folder>...       the desktop host
//   server <folder>...      stand-alone servers the shell may run (they
//                           include the engine and themselves only)
//   tools <folder>...       build-time tools
//   format <pattern>...     engine headers tools may include ('*' stays
//                           inside one path segment)
//   sdl-allowed <path>...   public engine headers still allowed SDL
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace layering {

class LayerManifest {
public:
    struct Module {
        std::string name;
        std::vector<std::string> folders; // under engine/
        std::set<std::string> deps;       // other modules, linked directly
    };

    // Null, with the reason in error, when a line cannot be read or a module
    // names a folder twice or depends on a module that is not declared.
    static std::optional<LayerManifest> parse(const std::string& text, std::string& error);

    const std::vector<Module>& getModules() const { return modules_; }
    // The module an engine folder belongs to; null when none claims it.
    const Module* findModuleOfFolder(const std::string& folder) const;
    const Module* findModule(const std::string& name) const;

    const std::vector<std::string>& getGameFolders() const { return game_; }
    const std::vector<std::string>& getShellFolders() const { return shell_; }
    const std::vector<std::string>& getServerFolders() const { return server_; }
    const std::vector<std::string>& getToolFolders() const { return tools_; }
    const std::vector<std::string>& getFormatPatterns() const { return format_; }
    const std::set<std::string>& getSdlAllowed() const { return sdlAllowed_; }

    bool isFormatHeader(const std::string& path) const;

private:
    std::vector<Module> modules_;
    std::map<std::string, size_t> moduleOfFolder_;
    std::vector<std::string> game_;
    std::vector<std::string> shell_;
    std::vector<std::string> server_;
    std::vector<std::string> tools_;
    std::vector<std::string> format_;
    std::set<std::string> sdlAllowed_;
};

} // namespace layering
