#pragma once
// Reads every #include of the engine, the game, the desktop host and the
// tools and reports each one that crosses the layering the build declares:
//
//  - engine code never includes game, desktop, tools or test code;
//  - an engine module includes only itself and the modules it links
//    directly; every engine folder belongs to a module;
//  - headers under a module's detail/ folder are that module's own;
//  - public engine headers do not include SDL (the window, renderer and
//    font handles are forward-declared);
//  - game code includes the engine and the game only, desktop code the
//    engine, the game and the desktop only;
//  - tools include the tools and the engine's format headers only, and a
//    format header includes only other format headers, so a tool never
//    pulls in the engine behind it.
#include <filesystem>
#include <string>
#include <vector>

#include "tools/layering/LayerManifest.h"

namespace layering {

class LayeringChecker {
public:
    struct Violation {
        std::string file;    // relative to the source root
        int line = 0;        // 0: the file as a whole
        std::string include; // as written, "" for a file-level finding
        std::string rule;

        // "engine/grid/GridNode.cpp:3: #include "app/KeloData.h": <rule>"
        std::string describe() const;
    };

    LayeringChecker(std::filesystem::path root, LayerManifest manifest);

    // Reads the tree. False, with the reason in error, when a folder the
    // manifest names is missing or no source file is found at all.
    bool run(std::string& error);

    const std::vector<Violation>& getViolations() const { return violations_; }
    int getFilesRead() const { return filesRead_; }

    // Checks one file's text as if it stood at path (relative to the root);
    // run() calls this for every file it reads.
    void checkFile(const std::string& path, const std::string& text);

private:
    enum class Layer { ENGINE, GAME, SHELL, SERVER, TOOLS, TESTS, OTHER };

    struct Place {
        Layer layer = Layer::OTHER;
        std::string folder;                            // engine folder, for ENGINE
        const LayerManifest::Module* module = nullptr; // for ENGINE
        bool detail = false;                           // under the module's detail/
    };

    Place locate(const std::string& path) const;
    // Where an include of the file at path lands, relative to the root.
    std::string resolve(const std::string& path, const std::string& include, bool angled) const;
    void report(const std::string& file, int line, const std::string& include, std::string rule);

    std::filesystem::path root_;
    LayerManifest manifest_;
    std::vector<Violation> violations_;
    int filesRead_ = 0;
};

} // namespace layering
