#pragma once
// An armature on screen: a node that poses its armature with its animation
// component every frame it runs (so it stops when the node is paused or
// leaves the scene) and draws the slots in drawing order, each showing its
// current picture at its bone's transform, tinted by the slot's colour
// multipliers times the node's colour and opacity. Colour offsets of slots
// are kept in the pose but not drawn.
//
// The armature's origin is the node's (0, 0): skeleton files are authored
// with y down, so the node flips them upright; a bone 10 units below the
// origin in the editor is drawn 10 points below the node's position. The
// node has no content size of its own.
//
// Built by SkeletonFactory::buildArmatureDisplay(). Pictures are loaded from
// the atlas images through the renderer's texture cache the first time the
// node is drawn.
#include <memory>
#include <string>
#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/render/Texture.h"
#include "engine/scene/Node.h"
#include "engine/skeleton/Armature.h"
#include "engine/skeleton/ArmatureAnimation.h"
#include "engine/skeleton/TextureAtlasData.h"

namespace engine {

class ArmatureDisplay : public Node {
public:
    // Builds the display of one armature of a skeleton; atlases are searched
    // in order for each picture. Autoreleased; null when data is not one of
    // skeleton's armatures.
    static ArmatureDisplay* create(std::shared_ptr<const SkeletonData> skeleton, const ArmatureData* data,
                                   const SkinData* skin, std::vector<std::shared_ptr<const TextureAtlasData>> atlases);

    bool initWithArmature(std::shared_ptr<const SkeletonData> skeleton, const ArmatureData* data,
                          const SkinData* skin, std::vector<std::shared_ptr<const TextureAtlasData>> atlases);

    const std::string& getArmatureName() const { return armature_->getData().name; }
    ArmatureAnimation* getAnimation() { return animation_.get(); }
    Armature& getArmature() { return *armature_; }
    const Armature& getArmature() const { return *armature_; }

    // The bone's transform in this node's space (y up); identity for an
    // unknown bone.
    AffineTransform getBoneTransform(const std::string& boneName) const;

    void onEnter() override;
    void update(float dt) override;
    void draw(Renderer& renderer, const AffineTransform& nodeToWorld) override;

protected:
    ArmatureDisplay() = default;
    ~ArmatureDisplay() override = default;

private:
    // Where one display's picture lives: null region when no atlas has it.
    struct Picture {
        const TextureAtlasData::Region* region = nullptr;
        size_t atlas = 0;
    };
    // An atlas image, loaded on first draw; failed is remembered so a missing
    // image is reported once.
    struct AtlasTexture {
        RefPtr<Texture> texture;
        bool tried = false;
    };

    Texture* textureFor(Renderer& renderer, size_t atlas);

    std::unique_ptr<Armature> armature_;
    std::unique_ptr<ArmatureAnimation> animation_;
    std::vector<std::shared_ptr<const TextureAtlasData>> atlases_;
    std::vector<AtlasTexture> textures_;
    // [slot][display index]
    std::vector<std::vector<Picture>> pictures_;
};

} // namespace engine
