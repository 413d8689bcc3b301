#include "engine/skeleton/ArmatureDisplay.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <new>

#include "engine/base/Log.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextureCache.h"

namespace engine {

namespace {

// Skeleton space has y down; ours has y up.
const AffineTransform kFlipY = AffineTransform::scaling(1, -1);

uint8_t channel(float multiplier, uint8_t base)
{
    return uint8_t(std::clamp(multiplier * float(base) + 0.5f, 0.0f, 255.0f));
}

} // namespace

ArmatureDisplay* ArmatureDisplay::create(std::shared_ptr<const SkeletonData> skeleton, const ArmatureData* data,
                                         const SkinData* skin,
                                         std::vector<std::shared_ptr<const TextureAtlasData>> atlases)
{
    auto* display = new (std::nothrow) ArmatureDisplay();
    if (display && display->initWithArmature(std::move(skeleton), data, skin, std::move(atlases))) {
        display->autorelease();
        return display;
    }
    if (display)
        display->release();
    return nullptr;
}

bool ArmatureDisplay::initWithArmature(std::shared_ptr<const SkeletonData> skeleton, const ArmatureData* data,
                                       const SkinData* skin,
                                       std::vector<std::shared_ptr<const TextureAtlasData>> atlases)
{
    if (!Node::init() || !skeleton || !data)
        return false;
    bool ours = false;
    for (const ArmatureData& armature : skeleton->armatures)
        ours = ours || &armature == data;
    if (!ours)
        return false;
    atlases_ = std::move(atlases);
    textures_.resize(atlases_.size());
    pictures_.resize(data->slots.size());
    if (skin) {
        for (size_t slot = 0; slot < data->slots.size(); ++slot) {
            for (const DisplayData& display : skin->slotDisplays[slot]) {
                Picture picture;
                for (size_t a = 0; a < atlases_.size() && !picture.region && display.isImage; ++a) {
                    picture.region = atlases_[a]->findRegion(display.name);
                    picture.atlas = a;
                }
                if (display.isImage && !picture.region)
                    log("armature '%s': slot '%s' shows '%s', which no texture atlas holds", data->name.c_str(),
                        data->slots[slot].name.c_str(), display.name.c_str());
                pictures_[slot].push_back(picture);
            }
        }
    }
    armature_ = std::make_unique<Armature>(std::move(skeleton), *data, skin);
    animation_ = std::make_unique<ArmatureAnimation>(*armature_);
    return true;
}

AffineTransform ArmatureDisplay::getBoneTransform(const std::string& boneName) const
{
    const AffineTransform* world = armature_->findBoneWorld(boneName);
    return world ? world->then(kFlipY) : AffineTransform::identity();
}

void ArmatureDisplay::onEnter()
{
    Node::onEnter();
    // After a clean-up the update is gone; entering the scene again brings
    // it back.
    scheduleUpdate();
}

void ArmatureDisplay::update(float dt)
{
    animation_->advanceTime(dt);
}

Texture* ArmatureDisplay::textureFor(Renderer& renderer, size_t atlas)
{
    AtlasTexture& entry = textures_[atlas];
    if (!entry.tried) {
        entry.tried = true;
        entry.texture = renderer.getTextureCache().addImage(atlases_[atlas]->imagePath);
        if (!entry.texture)
            log("armature '%s': atlas image '%s' did not load", getArmatureName().c_str(),
                atlases_[atlas]->imagePath.c_str());
    }
    return entry.texture.get();
}

void ArmatureDisplay::draw(Renderer& renderer, const AffineTransform& nodeToWorld)
{
    const ArmatureData& data = armature_->getData();
    const AffineTransform armatureToWorld = kFlipY.then(nodeToWorld);
    const Color3B& tint = getDisplayedColor();
    const uint8_t opacity = getDisplayedOpacity();
    for (size_t slot = 0; slot < data.slots.size(); ++slot) {
        int index = armature_->getSlotDisplayIndex(int(slot));
        const DisplayData* display = armature_->getSlotDisplay(int(slot));
        if (!display || size_t(index) >= pictures_[slot].size())
            continue;
        const Picture& picture = pictures_[slot][size_t(index)];
        if (!picture.region)
            continue;
        Texture* texture = textureFor(renderer, picture.atlas);
        if (!texture)
            continue;
        const ColorTransform& color = armature_->getSlotColor(int(slot));
        Color4B colour{channel(color.redMultiplier, tint.r), channel(color.greenMultiplier, tint.g),
                       channel(color.blueMultiplier, tint.b), channel(color.alphaMultiplier, opacity)};
        if (colour.a == 0)
            continue;

        const TextureAtlasData& atlas = *atlases_[picture.atlas];
        const TextureAtlasData::Region& r = *picture.region;
        // The picture is centred on its display's origin; a trimmed region
        // sits inside its untrimmed frame. In skeleton units, y down.
        const float scale = atlas.scale;
        float left = (-r.frameWidth / 2 - r.frameX) / scale;
        float top = (-r.frameHeight / 2 - r.frameY) / scale;
        float right = left + r.width / scale;
        float bottom = top + r.height / scale;
        AffineTransform toWorld =
            display->transform.toMatrix().then(armature_->getBoneWorld(data.slots[slot].bone)).then(armatureToWorld);
        std::array<Vec2, 4> corners{toWorld.apply(Vec2{left, bottom}), toWorld.apply(Vec2{right, bottom}),
                                    toWorld.apply(Vec2{right, top}), toWorld.apply(Vec2{left, top})};

        // Absurd but accepted files (huge scales down a long chain) can
        // overflow; such a picture is not drawn.
        bool finite = true;
        for (const Vec2& corner : corners)
            finite = finite && std::isfinite(corner.x) && std::isfinite(corner.y);
        if (!finite)
            continue;

        float w = atlas.width > 0 ? atlas.width : float(texture->getPixelsWide());
        float h = atlas.height > 0 ? atlas.height : float(texture->getPixelsHigh());
        if (w <= 0 || h <= 0)
            continue;
        std::array<Vec2, 4> uvs;
        if (!r.rotated) {
            float u0 = r.x / w, v0 = r.y / h, u1 = (r.x + r.width) / w, v1 = (r.y + r.height) / h;
            uvs = {Vec2{u0, v1}, Vec2{u1, v1}, Vec2{u1, v0}, Vec2{u0, v0}};
        } else {
            // Stored a quarter turn clockwise: the picture's top edge runs
            // down the stored area's right side.
            float u0 = r.x / w, v0 = r.y / h, u1 = (r.x + r.height) / w, v1 = (r.y + r.width) / h;
            uvs = {Vec2{u0, v0}, Vec2{u0, v1}, Vec2{u1, v1}, Vec2{u1, v0}};
        }
        // A region reaching past the image (a file that does not match its
        // picture) must not hand the renderer coordinates it refuses.
        for (Vec2& uv : uvs)
            uv = {std::clamp(uv.x, 0.0f, 1.0f), std::clamp(uv.y, 0.0f, 1.0f)};
        renderer.drawQuad(texture, corners, uvs, colour);
    }
}

} // namespace engine
