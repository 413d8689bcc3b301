// skeleton-preview SKELETON.json ATLAS.json [MORE_ATLAS.json ...] --list
// skeleton-preview SKELETON.json ATLAS.json [...] --armature NAME
//     --animation NAME --time SECONDS --size WxH --out FILE.png
#include <iostream>
#include <string>
#include <vector>

#include "desktop/skeleton-preview/PreviewCommand.h"

int main(int argc, char** argv)
{
    std::vector<std::string> args(argv + 1, argv + argc);
    return PreviewCommand().run(args, std::cout, std::cerr);
}
