// pf_layering_check --root <source folder> --manifest <layering manifest>
// Prints one line for every include that breaks the layering and exits 1;
// exits 0 when there is none, 2 when it cannot read the tree or the table.
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "tools/layering/LayerManifest.h"
#include "tools/layering/LayeringChecker.h"

// Works in stages that each return early: options, manifest text, parsed manifest, then the tree.
// Findings go to stdout, while usage and read failures go to stderr.
int main(int argc, char** argv)
{
    std::string root;
    std::string manifestPath;
    // Arguments are taken in pairs, and the bound keeps argv[i + 1] valid. With "--root src
    // --manifest", argc is 4: i = 1 sets root, i = 3 fails 4 < 4, so manifestPath stays empty and
    // the usage text follows. An unknown option is skipped with its value; a repeated one keeps
    // the last value.
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string option = argv[i];
        if (option == "--root")
            root = argv[i + 1];
        else if (option == "--manifest")
            manifestPath = argv[i + 1];
    }
    if (root.empty() || manifestPath.empty()) {
        std::fprintf(stderr, "usage: %s --root <source folder> --manifest <layering manifest>\n", argv[0]);
        return 2;
    }

    std::ifstream in(manifestPath);
    if (!in) {
        std::fprintf(stderr, "layering: cannot read %s\n", manifestPath.c_str());
        return 2;
    }
    std::ostringstream text;
    text << in.rdbuf();
    std::string error;
    auto manifest = layering::LayerManifest::parse(text.str(), error);
    if (!manifest) {
        std::fprintf(stderr, "layering: %s: %s\n", manifestPath.c_str(), error.c_str());
        return 2;
    }

    // The manifest is moved into the checker, so it must not be read after this line.
    layering::LayeringChecker checker(root, std::move(*manifest));
    if (!checker.run(error)) {
        std::fprintf(stderr, "layering: %s\n", error.c_str());
        return 2;
    }
    for (const auto& violation : checker.getViolations())
        std::printf("%s\n", violation.describe().c_str());
    if (!checker.getViolations().empty()) {
        std::printf("layering: %zu include(s) break the layering (%d files read)\n", checker.getViolations().size(),
                    checker.getFilesRead());
        return 1;
    }
    std::printf("layering: %d files read, every include keeps to the layering\n", checker.getFilesRead());
    return 0;
}
