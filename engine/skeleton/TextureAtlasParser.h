#pragma once
// Reads texture-atlas files ("..._tex.json"): name, imagePath, width, height,
// scale and SubTexture[] {name, x, y, width, height, frameX, frameY,
// frameWidth, frameHeight, rotated}. Unknown members are skipped; bad JSON,
// a missing image path or region name, negative sizes and repeated region
// names fail the whole file with a log line and a null result.
#include <cstddef>
#include <memory>
#include <string>

#include "engine/skeleton/TextureAtlasData.h"

namespace engine {

class TextureAtlasParser {
public:
    // source names the input in log lines (a file name, or "" for bytes).
    static std::shared_ptr<TextureAtlasData> parse(const char* data, std::size_t size, const std::string& source = {});
    static std::shared_ptr<TextureAtlasData> parse(const std::string& text, const std::string& source = {});
};

} // namespace engine
