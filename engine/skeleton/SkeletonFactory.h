#pragma once
// Loads skeleton and texture-atlas files and builds armature displays from
// them. Each view that shows a skeletal animation keeps its own factory (no
// process-wide one): what it loaded lives as long as the factory, and as long
// as any display built from it.
//
// Data is kept under a name: the one the caller gives, or, for "", the name
// the file states (a file without one is named after the file). Loading a
// skeleton under a name already in use replaces that data. An atlas split
// over several pages names each page file the same: a page with another
// image joins the pages of that name, and loading a page with the same
// image again replaces it. Displays already built keep what they were built
// from.
#include <memory>
#include <string>
#include <vector>

#include "engine/skeleton/ArmatureDisplay.h"
#include "engine/skeleton/SkeletonData.h"
#include "engine/skeleton/TextureAtlasData.h"

namespace engine {

class SkeletonFactory {
public:
    SkeletonFactory() = default;
    SkeletonFactory(const SkeletonFactory&) = delete;
    SkeletonFactory& operator=(const SkeletonFactory&) = delete;

    // Reads a skeleton file (found through the search paths). Null, with a
    // log line, when it is missing or malformed.
    const SkeletonData* loadSkeletonData(const std::string& file, const std::string& name = "");
    // Reads a texture-atlas file; its image path is taken relative to the
    // file's folder. scale above 0 replaces the scale the file states; 0
    // keeps it. Null, with a log line, when missing or malformed.
    const TextureAtlasData* loadTextureAtlasData(const std::string& file, const std::string& name = "",
                                                 float scale = 0);
    // The same from text already in memory (source names it in log lines);
    // folder is what an atlas's image path is relative to.
    const SkeletonData* parseSkeletonData(const std::string& text, const std::string& name = "",
                                          const std::string& source = {});
    const TextureAtlasData* parseTextureAtlasData(const std::string& text, const std::string& name = "",
                                                  float scale = 0, const std::string& folder = {});

    const SkeletonData* getSkeletonData(const std::string& name) const;
    // The first page of the atlas of that name.
    const TextureAtlasData* getTextureAtlasData(const std::string& name) const;
    // Every page of it, in the order they were loaded.
    std::vector<const TextureAtlasData*> getTextureAtlasPages(const std::string& name) const;
    // Names of the loaded skeletons, in the order they were first loaded.
    std::vector<std::string> getSkeletonNames() const;

    // A display of the armature in its set-up pose, not playing. Looked up in the skeleton named dataName, or
    // in every loaded skeleton for ""; skinName "" takes the default skin.
    // Pictures come from the atlas pages of the skeleton's name first, then
    // from the others. Autoreleased; null with a log line when there is no such
    // armature.
    ArmatureDisplay* buildArmatureDisplay(const std::string& armatureName, const std::string& dataName = "",
                                          const std::string& skinName = "");

    // Forgets everything loaded (built displays keep their data).
    void clear();

private:
    template <class T>
    struct Named {
        std::string name;
        std::shared_ptr<T> data;
    };

    const SkeletonData* addSkeleton(std::shared_ptr<SkeletonData> data, const std::string& name,
                                    const std::string& fallbackName);
    const TextureAtlasData* addAtlas(std::shared_ptr<TextureAtlasData> data, const std::string& name, float scale,
                                     const std::string& folder, const std::string& fallbackName);

    std::vector<Named<SkeletonData>> skeletons_;
    std::vector<Named<TextureAtlasData>> atlases_;
};

} // namespace engine
