#pragma once
// A proof sheet for the people drawing the content: every generated PNG
// tiled on a checkerboard (so transparency shows) with its file name under
// it. Made only on request (--contact-sheet); never part of the assets.
#include <string>
#include <vector>

namespace assetgen {

class FontLibrary;

class ContactSheet {
public:
    // Reads the PNGs named (relative to root) and writes the sheet to
    // output. False (with a message in error) when it cannot.
    static bool write(const std::string& root, const std::vector<std::string>& pictures, const FontLibrary& fonts,
                      const std::string& output, std::string& error);
};

} // namespace assetgen
