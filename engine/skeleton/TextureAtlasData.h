#pragma once
// What a texture-atlas file ("..._tex.json") says about its picture: the
// image's path (relative to the atlas file's folder), its size, and the named
// regions that slot displays show. Region rectangles are in atlas pixels from
// the top-left. A trimmed region sits at (-frameX, -frameY) inside a frame of
// frameWidth x frameHeight, which is the picture's untrimmed size; a rotated
// region is stored turned a quarter clockwise, so it covers height x width
// pixels of the atlas.
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

struct TextureAtlasData {
    struct Region {
        std::string name;
        float x = 0;
        float y = 0;
        float width = 0;
        float height = 0;
        float frameX = 0;
        float frameY = 0;
        float frameWidth = 0; // equals width when the file gives no frame
        float frameHeight = 0;
        bool rotated = false;
    };

    std::string name;
    std::string imagePath;
    // Declared size of the image; 0 when not given (then the texture's own).
    float width = 0;
    float height = 0;
    // Pixels per skeleton unit: the atlas was drawn at this scale.
    float scale = 1;
    std::vector<Region> regions;

    const Region* findRegion(const std::string& regionName) const
    {
        auto it = index.find(regionName);
        return it == index.end() ? nullptr : &regions[it->second];
    }
    // Region name to position in regions.
    std::unordered_map<std::string, size_t> index;
};

} // namespace engine
