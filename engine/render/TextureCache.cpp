#include "engine/render/TextureCache.h"

#include "engine/base/Log.h"
#include "engine/files/FileUtils.h"
#include "engine/render/Renderer.h"

namespace engine {

TextureCache::TextureCache(Renderer& renderer) : renderer_(renderer) {}

TextureCache::~TextureCache() = default;

std::string TextureCache::resolve(const std::string& name, bool quiet) const
{
    const FileUtils& files = FileUtils::getInstance();
    if (quiet && !files.isFileExist(name))
        return {};
    return files.fullPathForFilename(name);
}

Texture* TextureCache::insert(const std::string& key, const Image& image)
{
    auto* texture = new (std::nothrow) Texture();
    if (!texture || !texture->initWithImage(renderer_, image)) {
        delete texture;
        return nullptr;
    }
    textures_[key] = texture; // the map's reference
    texture->release();       // ours from new
    return texture;
}

Texture* TextureCache::addImage(const std::string& name)
{
    std::string path = resolve(name, false);
    if (path.empty()) {
        log("texture cache: %s not found", name.c_str());
        return nullptr;
    }
    auto found = textures_.find(path);
    if (found != textures_.end())
        return found->second.get();
    if (auto parked = parked_.find(path); parked != parked_.end()) {
        Texture* texture = parked->second.get();
        textures_[path] = std::move(parked->second);
        parked_.erase(parked);
        return texture;
    }
    Image image;
    ++decodes_;
    if (!image.initWithImageFile(path)) {
        log("texture cache: cannot load %s", name.c_str());
        return nullptr;
    }
    Texture* texture = insert(path, image);
    if (!texture)
        log("texture cache: cannot upload %s", name.c_str());
    return texture;
}

Texture* TextureCache::addImage(const Image& image, const std::string& key)
{
    if (key.empty()) {
        log("texture cache: an image needs a key");
        return nullptr;
    }
    auto found = textures_.find(key);
    if (found != textures_.end())
        return found->second.get();
    Texture* texture = insert(key, image);
    if (!texture)
        log("texture cache: cannot upload the image for %s", key.c_str());
    return texture;
}

Texture* TextureCache::getTextureForKey(const std::string& key) const
{
    auto found = textures_.find(key);
    if (found == textures_.end()) {
        std::string path = resolve(key, true);
        if (!path.empty())
            found = textures_.find(path);
    }
    return found == textures_.end() ? nullptr : found->second.get();
}

bool TextureCache::removeTexture(Texture* texture)
{
    for (auto it = textures_.begin(); it != textures_.end(); ++it) {
        if (it->second.get() == texture) {
            textures_.erase(it);
            return true;
        }
    }
    return false;
}

bool TextureCache::removeTextureForKey(const std::string& key)
{
    Texture* texture = getTextureForKey(key);
    return texture && removeTexture(texture);
}

size_t TextureCache::removeUnusedTextures()
{
    size_t removed = 0;
    for (auto it = textures_.begin(); it != textures_.end();) {
        if (it->second->getReferenceCount() == 1) {
            it = textures_.erase(it);
            ++removed;
        } else {
            ++it;
        }
    }
    return removed;
}

size_t TextureCache::parkUnusedTextures()
{
    size_t parked = 0;
    for (auto it = textures_.begin(); it != textures_.end();) {
        if (it->second->getReferenceCount() == 1) {
            parked_[it->first] = std::move(it->second);
            it = textures_.erase(it);
            ++parked;
        } else {
            ++it;
        }
    }
    return parked;
}

size_t TextureCache::dropParkedTextures()
{
    size_t dropped = parked_.size();
    parked_.clear();
    return dropped;
}

void TextureCache::removeAllTextures()
{
    textures_.clear();
    parked_.clear();
}

} // namespace engine
