#pragma once
// An armature on screen: a node that poses its armature with its animation
// component every frame it runs (so it stops when the node is paused or
// leaves the scene) and draws the slots in drawing order, each showing its
// current picture at its bone's transform (a mesh as its triangles, another
// armature as that armature's slots), tinted by the slot's colour
// multipliers times the node's colour and opacity, blended normally or, for
// "add" slots, additively. Colour offsets of slots are kept in the pose but
// not drawn; meshes use their region's stored pixels (a trimmed region's
// blank margin is not part of the mesh's picture).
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

#include "engine/base/Rect.h"
#include "engine/base/RefPtr.h"
#include "engine/render/Texture.h"
#include "engine/render/Vertex.h"
#include "engine/scene/Node.h"
#include "engine/skeleton/Armature.h"
#include "engine/skeleton/ArmatureAnimation.h"
#include "engine/skeleton/ArmatureInstance.h"
#include "engine/skeleton/TextureAtlasData.h"

namespace engine {

class ArmatureDisplay : public Node {
public:
    // Builds the display of one armature of a skeleton; atlases are searched
    // in order for each picture. Autoreleased; null when data is not one of
    // skeleton's armatures.
    static ArmatureDisplay* create(std::shared_ptr<const SkeletonData> skeleton, const ArmatureData* data,
                                   const SkinData* skin, std::vector<std::shared_ptr<const TextureAtlasData>> atlases);

    bool initWithArmature(std::shared_ptr<const SkeletonData> skeleton, const ArmatureData* data, const SkinData* skin,
                          std::vector<std::shared_ptr<const TextureAtlasData>> atlases);

    const std::string& getArmatureName() const { return instance_->getArmature().getData().name; }
    ArmatureAnimation* getAnimation() { return &instance_->getAnimation(); }
    Armature& getArmature() { return instance_->getArmature(); }
    const Armature& getArmature() const { return instance_->getArmature(); }
    // The armature with the ones its displays show inside it.
    ArmatureInstance& getInstance() { return *instance_; }

    // The box round everything drawn in the current pose, in this node's
    // space (y up); empty (zero size at the origin) when nothing is drawn.
    Rect getDrawnBounds() const;

    // The bone's transform in this node's space (y up); identity for an
    // unknown bone.
    AffineTransform getBoneTransform(const std::string& boneName) const;

    void onEnter() override;
    void update(float dt) override;
    void draw(Renderer& renderer, const AffineTransform& nodeToWorld) override;
    // When any armature of its skeleton has an "add" slot.
    bool addsLight() const override { return addsLight_; }

protected:
    ArmatureDisplay() = default;
    ~ArmatureDisplay() override = default;

private:
    // An atlas image, loaded on first draw; failed is remembered so a missing
    // image is reported once.
    struct AtlasTexture {
        RefPtr<Texture> texture;
        bool tried = false;
    };

    Texture* textureFor(Renderer& renderer, size_t atlas);

    std::unique_ptr<ArmatureInstance> instance_;
    std::vector<std::shared_ptr<const TextureAtlasData>> atlases_;
    std::vector<AtlasTexture> textures_;
    bool addsLight_ = false;
    // Scratch for drawing meshes.
    std::vector<Vec2> positions_;
    std::vector<Vertex> vertices_;
};

} // namespace engine
