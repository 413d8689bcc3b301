#pragma once
// Textures loaded from picture files, shared by every sprite that shows the
// same file: a file is decoded and uploaded once and found again by its
// full path. The cache holds one reference to each texture; the director
// purges the ones nobody else holds (between scenes, on low memory).
#include <cstddef>
#include <string>
#include <unordered_map>

#include "engine/base/RefPtr.h"
#include "engine/render/Image.h"
#include "engine/render/Texture.h"

namespace engine {

class Renderer;

class TextureCache {
public:
    explicit TextureCache(Renderer& renderer);
    ~TextureCache();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    // The texture of a picture file, found through the search paths and
    // cached by its full path. Null with a log line when the file is missing
    // or cannot be decoded.
    Texture* addImage(const std::string& name);
    // A texture made from an image already in memory (downloaded icons),
    // cached under the key. A key already in use returns the texture it has.
    Texture* addImage(const Image& image, const std::string& key);

    // By key, or by file name resolved to its full path; null when absent.
    Texture* getTextureForKey(const std::string& key) const;
    bool removeTexture(Texture* texture);
    bool removeTextureForKey(const std::string& key);
    // Drops every texture only the cache holds; returns how many went.
    size_t removeUnusedTextures();
    // Like removeUnusedTextures(), but the textures are parked rather than
    // freed: the cache no longer lists them, yet addImage() of the same file
    // takes one back without decoding it again, until dropParkedTextures().
    // Between scenes this keeps the pictures the next scene shares with the
    // last one. Returns how many were parked.
    size_t parkUnusedTextures();
    // Frees the parked textures nobody took back; returns how many.
    size_t dropParkedTextures();
    size_t getParkedCount() const { return parked_.size(); }
    // Pictures decoded from files since the cache was made.
    uint64_t getDecodeCount() const { return decodes_; }
    void removeAllTextures();
    size_t getTextureCount() const { return textures_.size(); }

private:
    // The full path of a file name; "" when there is no such file (logged
    // unless quiet).
    std::string resolve(const std::string& name, bool quiet) const;
    Texture* insert(const std::string& key, const Image& image);

    Renderer& renderer_;
    std::unordered_map<std::string, RefPtr<Texture>> textures_;
    std::unordered_map<std::string, RefPtr<Texture>> parked_;
    uint64_t decodes_ = 0;
};

} // namespace engine
