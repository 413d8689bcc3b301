/*
 * Keeps parsed skeletons and texture atlases under names and hands them to new armature displays.
 * The load functions find and read a file, the parse functions start from text in memory, and both
 * end in addSkeleton or addAtlas, where the name is settled and an entry is replaced or appended.
 * Entries hold shared pointers, so a display given them can outlast a replacement or clear(); the
 * plain pointers returned to callers keep nothing alive. List order matters, since lookups by name
 * take the first match.
 */
#include "engine/skeleton/SkeletonFactory.h"

#include "engine/base/Log.h"
#include "engine/files/FileUtils.h"
#include "engine/skeleton/SkeletonParser.h"
#include "engine/skeleton/TextureAtlasParser.h"

namespace engine {

namespace {

// Keeps the trailing slash so that a picture name can be appended directly: "a/b.json" gives "a/",
// and a path without a slash gives "".
std::string folderOf(const std::string& path)
{
    size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// "dragonbone/ganmian/ganmian_ske.json" -> "ganmian"
std::string stemOf(const std::string& path)
{
    std::string base = path.substr(path.find_last_of('/') + 1);
    // The longer suffixes come first: with ".json" tried first, "hero_ske.json" would give
    // "hero_ske" instead of "hero". The size test keeps a suffix from swallowing a whole name, so
    // "_ske.json" gives "_ske" and not "".
    for (const char* suffix : {"_ske.json", "_tex.json", ".json"}) {
        std::string s = suffix;
        if (base.size() > s.size() && base.compare(base.size() - s.size(), s.size(), s) == 0)
            return base.substr(0, base.size() - s.size());
    }
    return base;
}

// front() stands only inside decltype and is not executed, so an empty list simply gives null.
template <class List>
auto findNamed(const List& list, const std::string& name) -> decltype(list.front().data.get())
{
    for (const auto& entry : list)
        if (entry.name == name)
            return entry.data.get();
    return nullptr;
}

} // namespace

const SkeletonData* SkeletonFactory::loadSkeletonData(const std::string& file, const std::string& name)
{
    FileUtils& files = FileUtils::getInstance();
    std::string path = files.isFileExist(file) ? files.fullPathForFilename(file) : std::string();
    if (path.empty()) {
        log("skeleton: %s: no such file", file.c_str());
        return nullptr;
    }
    std::string text = files.getStringFromFile(path);
    return addSkeleton(SkeletonParser::parse(text, file), name, stemOf(file));
}

const TextureAtlasData* SkeletonFactory::loadTextureAtlasData(const std::string& file, const std::string& name,
                                                              float scale)
{
    FileUtils& files = FileUtils::getInstance();
    std::string path = files.isFileExist(file) ? files.fullPathForFilename(file) : std::string();
    if (path.empty()) {
        log("texture atlas: %s: no such file", file.c_str());
        return nullptr;
    }
    std::string text = files.getStringFromFile(path);
    // The picture folder comes from the path that was found, the fallback name from the path the
    // caller gave. An atlas found through a search path therefore looks for its picture beside
    // itself.
    return addAtlas(TextureAtlasParser::parse(text, file), name, scale, folderOf(path), stemOf(file));
}

const SkeletonData* SkeletonFactory::parseSkeletonData(const std::string& text, const std::string& name,
                                                       const std::string& source)
{
    return addSkeleton(SkeletonParser::parse(text, source), name, source.empty() ? "" : stemOf(source));
}

const TextureAtlasData* SkeletonFactory::parseTextureAtlasData(const std::string& text, const std::string& name,
                                                               float scale, const std::string& folder)
{
    std::string base = folder;
    if (!base.empty() && base.back() != '/')
        base += '/';
    return addAtlas(TextureAtlasParser::parse(text), name, scale, base, "");
}

const SkeletonData* SkeletonFactory::addSkeleton(std::shared_ptr<SkeletonData> data, const std::string& name,
                                                 const std::string& fallbackName)
{
    if (!data)
        return nullptr;
    // The caller's name wins, then the file's own, then the fallback. The result is written back
    // so that the data and its entry agree.
    std::string key = !name.empty() ? name : !data->name.empty() ? data->name : fallbackName;
    data->name = key;
    for (auto& entry : skeletons_) {
        if (entry.name == key) {
            // Replacing in place keeps the entry's position, which getSkeletonNames and unnamed
            // lookups depend on. The old data is freed here unless a display still shares it, so
            // earlier plain pointers to it must not be used afterwards.
            entry.data = std::move(data);
            return entry.data.get();
        }
    }
    skeletons_.push_back({key, std::move(data)});
    return skeletons_.back().data.get();
}

const TextureAtlasData* SkeletonFactory::addAtlas(std::shared_ptr<TextureAtlasData> data, const std::string& name,
                                                  float scale, const std::string& folder,
                                                  const std::string& fallbackName)
{
    if (!data)
        return nullptr;
    if (scale > 0)
        data->scale = scale;
    // Checked on the name as the file wrote it, before the folder is put in front. A refused name
    // does not refuse the atlas, which is kept with an empty picture path.
    if (FileUtils::leavesContentFolders(data->imagePath)) {
        // The name comes from the file: it must not reach the rest of the disk.
        log("skeleton: atlas \"%s\": refusing the picture name \"%s\": it leads out of the atlas's folder",
            data->name.c_str(), data->imagePath.c_str());
        data->imagePath.clear();
    } else {
        data->imagePath = folder + data->imagePath;
    }
    std::string key = !name.empty() ? name : !data->name.empty() ? data->name : fallbackName;
    data->name = key;
    for (auto& entry : atlases_) {
        // Compared after the folder was added, so pages of one name with equal picture names in
        // different folders stay separate.
        if (entry.name == key && entry.data->imagePath == data->imagePath) {
            entry.data = std::move(data);
            return entry.data.get();
        }
    }
    atlases_.push_back({key, std::move(data)});
    return atlases_.back().data.get();
}

std::vector<const TextureAtlasData*> SkeletonFactory::getTextureAtlasPages(const std::string& name) const
{
    std::vector<const TextureAtlasData*> pages;
    for (const auto& entry : atlases_)
        if (entry.name == name)
            pages.push_back(entry.data.get());
    return pages;
}

const SkeletonData* SkeletonFactory::getSkeletonData(const std::string& name) const
{
    return findNamed(skeletons_, name);
}

const TextureAtlasData* SkeletonFactory::getTextureAtlasData(const std::string& name) const
{
    return findNamed(atlases_, name);
}

std::vector<std::string> SkeletonFactory::getSkeletonNames() const
{
    std::vector<std::string> names;
    for (const auto& entry : skeletons_)
        names.push_back(entry.name);
    return names;
}

ArmatureDisplay* SkeletonFactory::buildArmatureDisplay(const std::string& armatureName, const std::string& dataName,
                                                       const std::string& skinName)
{
    for (const auto& entry : skeletons_) {
        if (!dataName.empty() && entry.name != dataName)
            continue;
        const ArmatureData* armature = entry.data->findArmature(armatureName);
        if (!armature)
            continue;
        const SkinData* skin = armature->findSkin(skinName);
        // An unknown skin ends the search at once, even if a later skeleton has an armature of
        // that name with such a skin.
        if (!skin && !skinName.empty()) {
            log("skeleton '%s': armature '%s' has no skin '%s'", entry.name.c_str(), armatureName.c_str(),
                skinName.c_str());
            return nullptr;
        }
        std::vector<std::shared_ptr<const TextureAtlasData>> atlases;
        for (const auto& atlas : atlases_)
            if (atlas.name == entry.name)
                atlases.push_back(atlas.data);
        for (const auto& atlas : atlases_)
            if (atlas.name != entry.name)
                atlases.push_back(atlas.data);
        // armature and skin point into entry.data, so the shared pointer has to travel with them.
        return ArmatureDisplay::create(entry.data, armature, skin, std::move(atlases));
    }
    if (dataName.empty())
        log("skeleton: no armature '%s' in any loaded skeleton", armatureName.c_str());
    else
        log("skeleton '%s': no armature '%s'", dataName.c_str(), armatureName.c_str());
    return nullptr;
}

void SkeletonFactory::clear()
{
    skeletons_.clear();
    atlases_.clear();
}

} // namespace engine
