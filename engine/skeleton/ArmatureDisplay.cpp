/*
 * Draws a posed armature, and the armatures nested in its slots, as textured quads and meshes.
 * update() advances the instance, which holds the poses; draw() and getDrawnBounds() then read
 * them through the same walk, visitPieces(), which hands each visible slot to a callback as a
 * Piece. Transforms are composed from the display outwards: display, bone, armature, then the flip
 * to y up and, when drawing, the node's own transform. Atlas images are loaded when a piece first
 * needs them, so measuring the bounds loads none.
 */
#include "engine/skeleton/ArmatureDisplay.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <new>

#include "engine/base/Log.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextureCache.h"

namespace engine {

namespace {

// Skeleton space has y down; ours has y up.
const AffineTransform kFlipY = AffineTransform::scaling(1, -1);

// Colour multipliers on the way down the armatures, 0..1.
struct Tint {
    float r = 1, g = 1, b = 1, a = 1;
};

uint8_t channel(float value)
{
    // Adding 0.5 rounds to the nearest step: 0.5 becomes 127.5 + 0.5 = 128. The clamp comes before
    // the cast because converting a float outside the range of uint8_t is undefined.
    return uint8_t(std::clamp(value * 255.0f + 0.5f, 0.0f, 255.0f));
}

bool finite(Vec2 p)
{
    return std::isfinite(p.x) && std::isfinite(p.y);
}

// One slot to draw: what it shows, where its armature space goes, its tint.
struct Piece {
    // The references are good only during the visit call; for a nested armature the transform is a
    // local variable of the walk, so a visitor must not keep a Piece.
    const Armature& armature;
    int slot;
    const DisplayData& display;
    const ArmatureInstance::Picture& picture;
    const AffineTransform& armatureToTarget;
    Tint tint;
};

// Visits every slot that shows a picture or mesh, in drawing order, going
// into the armatures that armature displays show.
template <class Visit>
void visitPieces(const ArmatureInstance& instance, const AffineTransform& armatureToTarget, Tint tint, Visit& visit)
{
    const Armature& armature = instance.getArmature();
    const ArmatureData& data = armature.getData();
    for (const int slot : armature.getDrawOrder()) {
        const size_t s = size_t(slot);
        const DisplayData* display = armature.getSlotDisplay(slot);
        if (!display)
            continue;
        const int index = armature.getSlotDisplayIndex(slot);
        const ColorTransform& color = armature.getSlotColor(slot);
        Tint t{tint.r * color.redMultiplier, tint.g * color.greenMultiplier, tint.b * color.blueMultiplier,
               tint.a * color.alphaMultiplier};
        // Skips a NaN alpha as well as zero and negative ones. For an armature display this leaves
        // out everything nested in it, since the tint is multiplied on the way down.
        if (!(t.a > 0))
            continue;
        if (display->type == DisplayData::Type::Armature) {
            if (const ArmatureInstance* child = instance.getChild(slot, index)) {
                // then() applies left to right: the child's origin is placed by its display,
                // carried by the slot's bone, then taken to the target the parent is drawn in.
                AffineTransform childToTarget = display->transform.toMatrix()
                                                    .then(armature.getBoneWorld(data.slots[s].bone))
                                                    .then(armatureToTarget);
                visitPieces(*child, childToTarget, t, visit);
            }
            continue;
        }
        const ArmatureInstance::Picture& picture = instance.getPicture(slot, index);
        // Visitors dereference the region without a check, so pieces lacking one must be dropped
        // here.
        if (display->showsPicture() && picture.region)
            visit(Piece{armature, slot, *display, picture, armatureToTarget, t});
    }
}

// Corners of an image display's picture (bl, br, tr, tl on screen).
std::array<Vec2, 4> quadCorners(const Piece& piece, float atlasScale)
{
    const TextureAtlasData::Region& r = *piece.picture.region;
    // The picture is centred on its display's origin; a trimmed region
    // sits inside its untrimmed frame. In skeleton units, y down.
    float left = (-r.frameWidth / 2 - r.frameX) / atlasScale;
    // Dividing by the atlas scale turns atlas pixels into skeleton units. With a frame height of
    // 100, a frameY of -10, a region height of 40 and a scale of 0.5, top is (-50 + 10) / 0.5 =
    // -80 and bottom is -80 + 80 = 0.
    float top = (-r.frameHeight / 2 - r.frameY) / atlasScale;
    float right = left + r.width / atlasScale;
    float bottom = top + r.height / atlasScale;
    AffineTransform toTarget =
        piece.display.transform.toMatrix()
            .then(piece.armature.getBoneWorld(piece.armature.getData().slots[size_t(piece.slot)].bone))
            .then(piece.armatureToTarget);
    // With y down, bottom is the larger y. The order of the corners must match the texture
    // coordinates that draw() pairs with them.
    return {toTarget.apply(Vec2{left, bottom}), toTarget.apply(Vec2{right, bottom}), toTarget.apply(Vec2{right, top}),
            toTarget.apply(Vec2{left, top})};
}

// A mesh's vertices in the target's space.
void meshPositions(const Piece& piece, std::vector<Vec2>& out)
{
    // The buffer is reused between pieces, so it is emptied on failure; otherwise the previous
    // mesh's points would pass for this one's.
    if (!piece.armature.getSlotMeshVertices(piece.slot, out)) {
        out.clear();
        return;
    }
    for (Vec2& p : out)
        p = piece.armatureToTarget.apply(p);
}

// A point of a region's picture ((0, 0) its top-left, (1, 1) its
// bottom-right) as a texture coordinate.
Vec2 pictureToTexture(const TextureAtlasData::Region& r, Vec2 uv, float w, float h)
{
    // Width and height are those of the upright picture, so a rotated region covers height by
    // width in the atlas. Its picture's top-left (0, 0) lands at (x + height, y), and its
    // top-right (1, 0) at (x + height, y + width).
    Vec2 pixel = r.rotated
                     // Stored a quarter turn clockwise: the picture's top
                     // edge runs down the stored area's right side.
                     ? Vec2{r.x + (1 - uv.y) * r.height, r.y + uv.x * r.width}
                     : Vec2{r.x + uv.x * r.width, r.y + uv.y * r.height};
    // A region reaching past the image (a file that does not match its
    // picture) must not hand the renderer coordinates it refuses.
    return {std::clamp(pixel.x / w, 0.0f, 1.0f), std::clamp(pixel.y / h, 0.0f, 1.0f)};
}

} // namespace

ArmatureDisplay* ArmatureDisplay::create(std::shared_ptr<const SkeletonData> skeleton, const ArmatureData* data,
                                         const SkinData* skin,
                                         std::vector<std::shared_ptr<const TextureAtlasData>> atlases)
{
    // On success the caller gets an autoreleased node and must retain it to keep it; on failure
    // the half-made node is released here and null is returned.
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
    // Compares addresses, not names: data has to be an element of this skeleton's own list, since
    // keeping the skeleton alive is what keeps data valid.
    for (const ArmatureData& armature : skeleton->armatures)
        ours = ours || &armature == data;
    if (!ours)
        return false;
    // Armatures shown inside this one come from the same skeleton.
    addsLight_ = false;
    for (const ArmatureData& armature : skeleton->armatures)
        for (const SlotData& slot : armature.slots)
            addsLight_ = addsLight_ || slot.blendMode == SlotBlendMode::Add;
    atlases_ = std::move(atlases);
    // Runs parallel to atlases_: the same index gives an atlas and its texture.
    textures_.resize(atlases_.size());
    // Moving the shared pointer hands over ownership without moving the skeleton itself, so *data
    // stays valid. The atlases come from the member because the parameter has already been moved
    // from.
    instance_ = std::make_unique<ArmatureInstance>(std::move(skeleton), *data, skin, atlases_);
    return true;
}

AffineTransform ArmatureDisplay::getBoneTransform(const std::string& boneName) const
{
    const AffineTransform* world = getArmature().findBoneWorld(boneName);
    // The flip acts on the result only: a bone at (10, 30) comes out at (10, -30), and an
    // unrotated bone's y axis points down in node space. An unknown name gives the identity, which
    // looks the same as a real transform of that value.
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
    instance_->advanceTime(dt);
}

Texture* ArmatureDisplay::textureFor(Renderer& renderer, size_t atlas)
{
    AtlasTexture& entry = textures_[atlas];
    if (!entry.tried) {
        // Set before loading, so an image that fails is tried and logged once, not on each draw.
        entry.tried = true;
        entry.texture = renderer.getTextureCache().addImage(atlases_[atlas]->imagePath);
        if (!entry.texture)
            log("armature '%s': atlas image '%s' did not load", getArmatureName().c_str(),
                atlases_[atlas]->imagePath.c_str());
    }
    return entry.texture.get();
}

Rect ArmatureDisplay::getDrawnBounds() const
{
    // The box starts inside out, so the first point sets all four sides. If no point is added,
    // minX stays above maxX and the result is the empty rectangle.
    float minX = std::numeric_limits<float>::infinity();
    float minY = minX;
    float maxX = -minX;
    float maxY = -minX;
    auto add = [&](Vec2 p) {
        if (!finite(p))
            return;
        minX = std::min(minX, p.x);
        minY = std::min(minY, p.y);
        maxX = std::max(maxX, p.x);
        maxY = std::max(maxY, p.y);
    };
    std::vector<Vec2> positions;
    auto visit = [&](const Piece& piece) {
        if (piece.display.type == DisplayData::Type::Mesh) {
            meshPositions(piece, positions);
            for (Vec2 p : positions)
                add(p);
        } else {
            for (Vec2 p : quadCorners(piece, atlases_[piece.picture.atlas]->scale))
                add(p);
        }
    };
    // Starting from a full tint keeps the node's own colour and opacity out of the bounds, though
    // slots whose own alpha is zero are still left out.
    visitPieces(*instance_, kFlipY, Tint{}, visit);
    if (minX > maxX)
        return {};
    return {minX, minY, maxX - minX, maxY - minY};
}

void ArmatureDisplay::draw(Renderer& renderer, const AffineTransform& nodeToWorld)
{
    const Color3B& colour = getDisplayedColor();
    Tint tint{float(colour.r) / 255, float(colour.g) / 255, float(colour.b) / 255, float(getDisplayedOpacity()) / 255};
    auto visit = [&](const Piece& piece) {
        Texture* texture = textureFor(renderer, piece.picture.atlas);
        if (!texture)
            return;
        const TextureAtlasData& atlas = *atlases_[piece.picture.atlas];
        // Region positions are measured against the size the atlas states, so that size comes
        // first: x 512 of 1024 is 0.5 even if the loaded image has another resolution. The
        // texture's pixels serve only when the atlas gives no size.
        float w = atlas.width > 0 ? atlas.width : float(texture->getPixelsWide());
        float h = atlas.height > 0 ? atlas.height : float(texture->getPixelsHigh());
        if (w <= 0 || h <= 0)
            return;
        const Color4B vertexColour{channel(piece.tint.r), channel(piece.tint.g), channel(piece.tint.b),
                                   channel(piece.tint.a)};
        // Catches alphas that are above zero but round down to it, such as 0.001.
        if (vertexColour.a == 0)
            return;
        // Read from the piece's own armature, so slots of a nested armature keep their own blend
        // mode.
        const BlendFunc blend = piece.armature.getData().slots[size_t(piece.slot)].blendMode == SlotBlendMode::Add
                                    ? BlendFunc::ADDITIVE
                                    : BlendFunc::NORMAL;
        const TextureAtlasData::Region& r = *piece.picture.region;

        if (piece.display.type == DisplayData::Type::Mesh) {
            const MeshData& mesh = *piece.armature.getSlotMesh(piece.slot);
            meshPositions(piece, positions_);
            if (positions_.size() != mesh.vertices.size() || mesh.triangles.empty())
                return;
            // Both buffers are members, so their storage is reused from mesh to mesh and frame to
            // frame.
            vertices_.clear();
            for (size_t i = 0; i < positions_.size(); ++i) {
                // Absurd but accepted files can overflow; such a mesh is not drawn.
                if (!finite(positions_[i]))
                    return;
                vertices_.push_back({positions_[i], vertexColour, pictureToTexture(r, mesh.uvs[i], w, h)});
            }
            renderer.drawTriangles(texture, vertices_, mesh.triangles, blend);
            return;
        }

        std::array<Vec2, 4> corners = quadCorners(piece, atlas.scale);
        for (const Vec2& corner : corners)
            if (!finite(corner))
                return;
        // Same order as the corners. Picture coordinates have y down, so bottom-left is (0, 1).
        std::array<Vec2, 4> uvs{pictureToTexture(r, {0, 1}, w, h), pictureToTexture(r, {1, 1}, w, h),
                                pictureToTexture(r, {1, 0}, w, h), pictureToTexture(r, {0, 0}, w, h)};
        renderer.drawQuad(texture, corners, uvs, vertexColour, blend);
    };
    // The flip comes first because the node's transform expects y up.
    visitPieces(*instance_, kFlipY.then(nodeToWorld), tint, visit);
}

} // namespace engine
