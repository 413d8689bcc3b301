/*
 * Finds or loads textures by full path and decides how long unused ones stay. A request tries the
 * listed textures, then the parked ones, then pictures decoded ahead by workers, and decodes on
 * the spot as a last resort. Lifetimes rest on reference counts: a texture with a count of 1
 * belongs to the cache alone, and a prefetch hold adds one so that purges pass it by. Prefetched
 * pictures enter the cache when uploadPrefetched or addImage takes them from the workers, so
 * something must call one of these after a request.
 */
#include "engine/render/TextureCache.h"

#include <cstdint>

#include "engine/base/Log.h"
#include "engine/files/FileUtils.h"
#include "engine/render/PicturePrefetch.h"
#include "engine/render/Renderer.h"

namespace engine {

TextureCache::TextureCache(Renderer& renderer) : renderer_(renderer) {}

// Defined here because destroying the unique_ptr needs the full PicturePrefetch type, which the
// header only declares.
TextureCache::~TextureCache() = default;

std::string TextureCache::resolve(const std::string& name, bool quiet) const
{
    const FileUtils& files = FileUtils::getInstance();
    // Asks first, so that a missing file ends here without the lookup that would log it.
    if (quiet && !files.isFileExist(name))
        return {};
    return files.fullPathForFilename(name);
}

Texture* TextureCache::insert(const std::string& key, const Image& image)
{
    // Made with new rather than Texture::create, whose autoreleased reference would linger until
    // the pool drains. Here the count goes 1, then 2 with the map, then back to 1, which is what
    // the purges look for. An entry already under the key would be replaced, so callers look for
    // one first.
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
        // The pointer is read before the move empties the parked entry. The reference itself
        // moves, so the count is unchanged.
        Texture* texture = parked->second.get();
        textures_[path] = std::move(parked->second);
        parked_.erase(parked);
        return texture;
    }
    if (prefetch_) {
        RefPtr<Image> decoded;
        if (prefetch_->claim(path, decoded) == PicturePrefetch::Claim::Decoded) {
            if (Texture* texture = insertPrefetched(path, decoded.get()))
                return texture;
        }
        // Not asked for, not started, or failed: load it here as ever.
    }
    Image image;
    // Counted before decoding, so a file that fails to decode counts too.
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
    // The key is used as it stands, with no path lookup. When it is taken, the new image is
    // ignored, even if its pixels differ.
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
    // The plain key goes first so that textures made from memory are found without touching the
    // file system. Parked textures are not found here.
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
            // Drops the cache's reference, which may destroy the texture: the caller's pointer is
            // good afterwards only if something else holds one. Prefetch holds are left alone.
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
        // A texture a sprite or a prefetch hold also refers to has at least 2 and stays.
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
            // Moving the reference keeps the count at 1, so dropping the parked entry later frees
            // the texture unless someone took it up meanwhile.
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
    // Goes first because releasing the later pictures looks them up in textures_. Textures still
    // used elsewhere live on, no longer listed.
    cancelPrefetch(); // and its hold
    textures_.clear();
    parked_.clear();
}

Texture* TextureCache::insertPrefetched(const std::string& path, const Image* image)
{
    // A null image means the decode failed. One already listed is refused so that sprites showing
    // it and later requests keep sharing the same texture.
    if (!image || textures_.count(path))
        return nullptr;
    Texture* texture = insert(path, *image);
    if (!texture) {
        log("texture cache: cannot upload %s", path.c_str());
        return nullptr;
    }
    ++prefetched_;
    // A path found in laterPaths_ was asked for by prefetchLater, so its hold goes where
    // releaseLater can free it early; others last until held_ is cleared.
    if (laterPaths_.erase(path) > 0)
        later_.emplace_back(path, texture);
    else
        hold(texture);
    return texture;
}

bool TextureCache::isHeld(const Texture* texture) const
{
    for (const RefPtr<Texture>& held : held_)
        if (held.get() == texture)
            return true;
    for (const auto& [key, held] : later_)
        if (held.get() == texture)
            return true;
    return false;
}

void TextureCache::hold(Texture* texture)
{
    // A second hold would raise the count to 3, and releaseLater, which looks for exactly 2, would
    // then keep a picture nobody uses.
    if (!isHeld(texture))
        held_.emplace_back(texture);
}

void TextureCache::releaseLater()
{
    std::vector<std::pair<std::string, RefPtr<Texture>>> later;
    // The swap empties later_ at once, while the local list keeps the textures alive through the
    // loop and lets go on return.
    later.swap(later_);
    laterPaths_.clear();
    for (auto& [key, texture] : later) {
        // The cache's reference and this one: shown nowhere, named by no
        // request.
        if (texture->getReferenceCount() == 2) {
            // A count of 2 could also be a sprite and this list, if the texture had been removed
            // from the cache. The comparison then protects another texture listed since under the
            // same key.
            if (auto found = textures_.find(key); found != textures_.end() && found->second.get() == texture.get())
                textures_.erase(found);
        }
    }
}

void TextureCache::sortRequest(const std::vector<std::string>& names, std::vector<std::string>& paths,
                               std::vector<std::pair<std::string, RefPtr<Texture>>>& held)
{
    paths.reserve(names.size());
    for (const std::string& name : names) {
        std::string path = resolve(name, true);
        if (path.empty()) {
            log("picture prefetch: %s not found", name.c_str());
            continue;
        }
        if (auto found = textures_.find(path); found != textures_.end()) {
            held.emplace_back(std::move(path), found->second);
        } else if (auto parked = parked_.find(path); parked != parked_.end()) {
            // The path is copied here, not moved, because it is still needed as the key on the
            // next line.
            held.emplace_back(path, parked->second);
            textures_[path] = std::move(parked->second);
            parked_.erase(parked);
        } else {
            paths.push_back(std::move(path));
        }
    }
}

void TextureCache::prefetch(const std::vector<std::string>& names)
{
    std::vector<std::string> paths;
    std::vector<std::pair<std::string, RefPtr<Texture>>> held;
    sortRequest(names, paths, held);
    // The new request's references were gathered first, so a texture named by both requests does
    // not lose its last one here.
    held_.clear();
    for (auto& [path, texture] : held)
        held_.push_back(std::move(texture));
    // Must follow the filling of held_: a later picture the new request names then counts 3
    // (cache, held_, later list) and survives, while one nobody wants counts 2 and is freed.
    releaseLater();
    prefetchRequested_ = !names.empty();
    // With nothing to decode, no worker threads are started. Once they exist, even an empty list
    // is passed on, since it has to replace the previous request.
    if (paths.empty() && !prefetch_)
        return;
    if (!prefetch_)
        prefetch_ = std::make_unique<PicturePrefetch>(kPrefetchWorkers);
    prefetch_->request(paths);
}

void TextureCache::prefetchLater(const std::vector<std::string>& names)
{
    std::vector<std::string> paths;
    std::vector<std::pair<std::string, RefPtr<Texture>>> held;
    sortRequest(names, paths, held);
    // A picture the current request holds stays in held_, so the next prefetch does not treat it
    // as one that was never shown.
    for (auto& [path, texture] : held)
        if (!isHeld(texture.get()))
            later_.emplace_back(std::move(path), std::move(texture));
    if (paths.empty())
        return;
    if (!prefetch_)
        prefetch_ = std::make_unique<PicturePrefetch>(kPrefetchWorkers);
    // (One the scene's own request is still decoding counts as asked for
    // later too: when it was never shown, it may go at the next request.)
    for (const std::string& path : paths)
        laterPaths_.insert(path);
    prefetch_->add(paths);
}

size_t TextureCache::uploadPrefetched(int64_t pixelBudget)
{
    if (!prefetch_)
        return 0;
    size_t uploaded = 0;
    for (PicturePrefetch::Decoded& decoded : prefetch_->takeDecoded(pixelBudget))
        uploaded += insertPrefetched(decoded.path, decoded.image.get()) != nullptr;
    return uploaded;
}

void TextureCache::waitForPrefetch()
{
    if (prefetch_)
        prefetch_->wait();
}

size_t TextureCache::finishPrefetch()
{
    if (!prefetch_)
        return 0;
    prefetch_->wait();
    // After the wait nothing is still being decoded, and a budget this large leaves no picture
    // behind.
    return uploadPrefetched(INT64_MAX);
}

void TextureCache::cancelPrefetch()
{
    if (prefetch_)
        prefetch_->cancel();
    // Pictures from the main request lose their hold but stay listed until a purge; unused later
    // ones are freed at once by releaseLater.
    held_.clear();
    releaseLater();
    prefetchRequested_ = false;
}

size_t TextureCache::getPrefetchOutstanding() const
{
    return prefetch_ ? prefetch_->getOutstandingCount() : 0;
}

} // namespace engine
