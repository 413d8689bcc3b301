#pragma once
// Textures loaded from picture files, shared by every sprite that shows the
// same file: a file is decoded and uploaded once and found again by its
// full path. The cache holds one reference to each texture; the director
// purges the ones nobody else holds (between scenes, on low memory).
#include <cstddef>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/render/Image.h"
#include "engine/render/Texture.h"

namespace engine {

class PicturePrefetch;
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
    // Pictures decoded from files on the calling (loop) thread since the
    // cache was made: what a frame paid for itself.
    uint64_t getDecodeCount() const { return decodes_; }

    // --- Decoding ahead ------------------------------------------------------
    // Starts decoding these picture files on worker threads; uploadPrefetched
    // then moves them into the cache a few a frame. A name the cache lists
    // or has parked is not decoded again but taken back; a missing one is
    // one log line. The cache holds every picture of the request, so that
    // a purge before the scene that needs them is built (or plays them
    // later) keeps them, until the next request. That replaces this one:
    // what it left unuploaded is dropped, what it held is let go. addImage() of a picture still on its way
    // waits for the worker that has it, uploads one already decoded, and
    // loads it in the frame when no worker has started it or it failed.
    void prefetch(const std::vector<std::string>& names);
    // Adds these picture files to the current request without replacing
    // it: what the scene shows later (its dialogs, a choice the child is
    // about to make), asked for once the scene is up, when the last scene's
    // pictures have gone. They are decoded behind what is still queued,
    // uploaded a few a frame and held like the rest until the next
    // prefetch(); one the cache has already is held, not decoded again.
    // The next prefetch() frees at once those nobody took (the dialog never
    // opened, the choice not made) and the new request does not name, so
    // they do not stay beside the next scene's pictures until the purge.
    void prefetchLater(const std::vector<std::string>& names);
    // Uploads decoded pictures whose pixels fit the budget (at least one
    // picture when any is ready); returns how many went into the cache.
    size_t uploadPrefetched(int64_t pixelBudget);
    // Blocks until the workers have decoded every requested picture; nothing
    // is uploaded (tests that step frames after it).
    void waitForPrefetch();
    // Waits for every requested picture and uploads them all; returns how
    // many went into the cache (tests drain the prefetch with this).
    size_t finishPrefetch();
    // Drops every requested picture not yet uploaded and lets go of the
    // pictures the last request held.
    void cancelPrefetch();
    // Requested and not yet uploaded (or claimed by addImage).
    size_t getPrefetchOutstanding() const;
    // Whether a prefetch request (not cancelled) names the pictures the next
    // scene needs: then a purge need not park anything for it.
    bool hasPrefetchRequest() const { return prefetchRequested_; }
    // Pictures the cache took from the prefetch, decoded off the loop thread.
    uint64_t getPrefetchedCount() const { return prefetched_; }
    // Decoding threads; 2 leaves the other cores to the rasteriser.
    static constexpr int kPrefetchWorkers = 2;
    void removeAllTextures();
    size_t getTextureCount() const { return textures_.size(); }

private:
    // The full path of a file name; "" when there is no such file (logged
    // unless quiet).
    std::string resolve(const std::string& name, bool quiet) const;
    Texture* insert(const std::string& key, const Image& image);
    // Uploads what the prefetch decoded; null when it failed or the cache
    // has the picture already.
    Texture* insertPrefetched(const std::string& path, const Image* image);
    // Sorts the names of a request: the full paths still to decode go to
    // paths, the textures the cache has (listed or parked, which are taken
    // back) to held, each with its full path.
    void sortRequest(const std::vector<std::string>& names, std::vector<std::string>& paths,
                     std::vector<std::pair<std::string, RefPtr<Texture>>>& held);
    void hold(Texture* texture);
    bool isHeld(const Texture* texture) const;
    // Lets go of what prefetchLater() held, freeing what nobody else uses.
    void releaseLater();

    Renderer& renderer_;
    std::unordered_map<std::string, RefPtr<Texture>> textures_;
    std::unordered_map<std::string, RefPtr<Texture>> parked_;
    uint64_t decodes_ = 0;
    uint64_t prefetched_ = 0;
    bool prefetchRequested_ = false;
    // The pictures of the last prefetch request, held through purges.
    std::vector<RefPtr<Texture>> held_;
    // Those asked for later, by key, and the full paths of the ones still
    // on their way.
    std::vector<std::pair<std::string, RefPtr<Texture>>> later_;
    std::unordered_set<std::string> laterPaths_;
    // Made on the first prefetch; declared last so its workers stop before
    // the textures go.
    std::unique_ptr<PicturePrefetch> prefetch_;
};

} // namespace engine
