/*
 * Opens font files through SDL_ttf and hands out ordered chains of them, keyed by primary file and
 * pixel size. getChain() calls open() for the primary and then the fallbacks, and both keep their
 * results in maps, so a repeated request costs a lookup. Chains hold borrowed handles: the
 * destructor closes them, so a chain must not be used after destroyInstance().
 */
#include "engine/scene/FontCache.h"

#include <algorithm>
#include <cctype>
#include <set>

#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>

#include "engine/base/Log.h"
#include "engine/files/FileUtils.h"

namespace engine {

namespace {

std::string lowered(const std::string& text)
{
    std::string out = text;
    // The lambda takes unsigned char because std::tolower() is undefined for negative values,
    // which UTF-8 bytes can be where char is signed.
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return out;
}

bool endsWith(const std::string& text, const std::string& tail)
{
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

bool isFontFileName(const std::string& name)
{
    std::string lower = lowered(name);
    return endsWith(lower, ".ttf") || endsWith(lower, ".ttc") || endsWith(lower, ".otf");
}

} // namespace

std::unique_ptr<FontCache>& FontCache::instance()
{
    static std::unique_ptr<FontCache> cache;
    return cache;
}

FontCache& FontCache::getInstance()
{
    auto& cache = instance();
    if (!cache)
        cache.reset(new FontCache());
    return *cache;
}

void FontCache::destroyInstance()
{
    instance().reset();
}

FontCache::FontCache()
{
    // Remembered so that open() skips SDL_ttf after a failed start and the destructor calls
    // TTF_Quit() only to match a start that worked.
    started_ = TTF_Init() == 0;
    if (!started_)
        log("font: SDL_ttf could not start: %s", SDL_GetError());
}

FontCache::~FontCache()
{
    for (auto& [key, font] : fonts_)
        if (font)
            TTF_CloseFont(font);
    fonts_.clear();
    if (started_)
        TTF_Quit();
}

const std::vector<std::string>& FontCache::getFallbackFiles()
{
    static const std::vector<std::string> files = {
        kDefaultFontFile,
        "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc",
        "/usr/share/fonts/truetype/tlwg/Loma.ttf",
    };
    return files;
}

std::string FontCache::resolveFontFile(const std::string& name) const
{
    if (!isFontFileName(name)) {
        std::string lower = lowered(name);
        return lower.find("bold") != std::string::npos ? kDefaultBoldFontFile : kDefaultFontFile;
    }
    const FileUtils& files = FileUtils::getInstance();
    if (FileUtils::isAbsolutePath(name) && files.isFileExist(name))
        return name;
    std::string path = files.fullPathForFilename(name);
    if (path.empty())
        log("font: %s not found", name.c_str());
    return path;
}

TTF_Font* FontCache::open(const std::string& file, int pixelSize)
{
    auto key = std::make_pair(file, pixelSize);
    if (auto found = fonts_.find(key); found != fonts_.end())
        return found->second;
    TTF_Font* font = nullptr;
    if (started_ && !file.empty()) {
        font = TTF_OpenFontIndex(file.c_str(), pixelSize, 0);
        // reported_ goes by file alone, fonts_ by file and size: a broken file asked for at 20 and
        // 24 pixels is tried twice but logged once.
        if (!font && reported_.insert(file).second)
            log("font: cannot open %s: %s", file.c_str(), SDL_GetError());
    }
    // Failures are remembered too, so a missing font is reported once.
    fonts_[key] = font;
    if (font)
        files_[font] = file;
    return font;
}

const std::vector<TTF_Font*>& FontCache::getChain(const std::string& primaryFile, int pixelSize)
{
    // Clamped before the key is made, so sizes 0 and -5 share the chain for size 1.
    pixelSize = std::clamp(pixelSize, 1, 1024);
    auto key = std::make_pair(primaryFile, pixelSize);
    if (auto found = chains_.find(key); found != chains_.end())
        return found->second;
    std::vector<TTF_Font*> chain;
    std::set<TTF_Font*> seen;
    auto add = [&](const std::string& file) {
        TTF_Font* font = open(file, pixelSize);
        // open() gives the same handle for the same file and size, so a primary that is also a
        // fallback enters once, at the front.
        if (font && seen.insert(font).second)
            chain.push_back(font);
    };
    add(primaryFile);
    for (const std::string& file : getFallbackFiles())
        add(file);
    if (chain.empty())
        log("font: no font to draw with (%s, %d px)", primaryFile.c_str(), pixelSize);
    // Inserting into a std::map leaves references to its other values valid, so a returned chain
    // stays usable while more are added.
    return chains_[key] = std::move(chain);
}

size_t FontCache::pickFont(const std::vector<TTF_Font*>& chain, char32_t character)
{
    for (size_t i = 0; i < chain.size(); ++i)
        if (TTF_GlyphIsProvided32(chain[i], Uint32(character)))
            return i;
    // An empty chain gives 0 as well, so callers must check for one before they index.
    return 0;
}

std::string FontCache::getFontFile(const TTF_Font* font) const
{
    auto found = files_.find(font);
    return found == files_.end() ? std::string() : found->second;
}

} // namespace engine
