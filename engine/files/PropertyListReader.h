#pragma once
// Reads XML property lists, the format of the game's language tables and
// particle emitters, into Values:
//   <plist><dict><key>k</key><string>s</string><integer>1</integer>
//   <real>0.5</real><true/><false/><array>...</array><dict>...</dict>
//   </dict></plist>
// <date> reads as its text, <data> as its base64-decoded bytes. The files
// come from outside the program, so anything malformed (bad XML, a key
// without a value, an unknown element, a number that is not one, nesting
// deeper than kMaxDepth) makes the whole read fail with a log line: a null
// Value, never a half-read table.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/files/Value.h"

namespace pugi {
class xml_node;
}

namespace engine {

class PropertyListReader {
public:
    // Arrays and dictionaries nested deeper than this are refused.
    static constexpr int kMaxDepth = 64;

    // Parses a whole document; null on any error. `source` names the input
    // in log lines (a file name, or "" for bytes from elsewhere).
    static Value parse(const uint8_t* data, std::size_t size, const std::string& source = {});
    static Value parse(const std::vector<uint8_t>& data, const std::string& source = {});
    static Value parse(const std::string& text, const std::string& source = {});

private:
    // Converts one value element; false (and a log line) when malformed.
    static bool readValue(const pugi::xml_node& node, int depth, Value& out, const std::string& source);
};

} // namespace engine
