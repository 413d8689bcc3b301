/*
 * Poses a skeleton: local bone transforms go in, armature-space matrices and mesh vertices come
 * out. setToSetupPose() and applyAnimation() fill the local transforms and the slot and IK states,
 * then call updateWorldTransforms(), which runs worldOf() over the bones in boneOrder and lets
 * each IK constraint bend the result. world_ and angle_ belong together: worldOf() reads both for
 * the parent, so a parent must be finished before its children. The slot and bone queries only
 * read what the last pose left behind.
 */
#include "engine/skeleton/Armature.h"

#include <cmath>
#include <numbers>

namespace engine {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

// Brings an angle into the range above -pi up to pi. fmod keeps the sign and leaves less than one
// turn, so a single correction is enough: 3.5 pi becomes 1.5 pi, then -0.5 pi.
float normalizedRadians(float r)
{
    r = std::fmod(r, 2 * kPi);
    if (r > kPi)
        r -= 2 * kPi;
    else if (r <= -kPi)
        r += 2 * kPi;
    return r;
}

float lengthOf(Vec2 v)
{
    return std::sqrt(v.x * v.x + v.y * v.y);
}

// A turn by radians in the files' y-down space (clockwise on screen).
AffineTransform turn(float radians)
{
    float c = std::cos(radians);
    float s = std::sin(radians);
    return {c, s, -s, c, 0, 0};
}

// Turns the axes of a transform about its origin.
void turnAxes(AffineTransform& m, float radians)
{
    float c = std::cos(radians);
    float s = std::sin(radians);
    AffineTransform r = m;
    r.a = c * m.a - s * m.b;
    r.b = s * m.a + c * m.b;
    r.c = c * m.c - s * m.d;
    r.d = s * m.c + c * m.d;
    m = r;
}

// The angle of a combined transform's x axis the way older files' bones
// add it to their own: within -90..90 degrees, a mirrored axis counting as
// a negative scale rather than a half turn.
float angleSeenByChildren(const AffineTransform& m)
{
    // Both zero would divide 0 by 0 and spread NaN to the children.
    if (m.a == 0 && m.b == 0)
        return 0;
    // The quotient loses a sign shared by both parts, so an axis of (-1, 0) gives 0 and not 180.
    // When only a is zero the infinite quotient gives 90 or -90.
    return std::atan(m.b / m.a) * 180.0f / kPi;
}

// Where a timeline reads its keys at a frame of its animation: timelines
// with their own speed or phase wrap round the animation's duration.
double timelineFrame(double frame, float scale, float offset, int64_t duration)
{
    // The plain case must not wrap: a frame equal to the duration has to read the last key, not
    // frame 0.
    if ((scale == 1 && offset == 0) || duration <= 0)
        return frame;
    double d = double(duration);
    // With scale 2, offset 0.25 and duration 40, frame 70 reads 35 + 10 = 45, which wraps to 5.
    // fmod can return a negative number, hence the correction below.
    double position = std::fmod(frame / double(scale) + double(offset) * d, d);
    return position < 0 ? position + d : position;
}

Vec2 lerpVec(const Vec2& a, const Vec2& b, float t)
{
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
}

// The turn from a to b: the short way, unless the key asks for whole turns
// in one direction.
float turnBetween(float from, float to, int clockwise)
{
    // From 350 to 10 the raw difference is -340; the short way makes it 20.
    float delta = std::fmod(to - from, 360.0f);
    if (clockwise == 0) {
        if (delta > 180)
            delta -= 360;
        else if (delta <= -180)
            delta += 360;
        return delta;
    }
    if (clockwise > 0) {
        if (delta < 0)
            delta += 360;
        // A count of 1 is the plain turn in the positive direction, and each further one adds a
        // full circle: 350 to 10 with 2 gives 20 + 360 = 380.
        return delta + 360.0f * float(clockwise - 1);
    }
    if (delta > 0)
        delta -= 360;
    // The mirror image: 10 to 350 with -1 gives -20, with -2 it gives -380.
    return delta - 360.0f * float(-clockwise - 1);
}

BoneTimeline::Rotation lerpRotation(const BoneTimeline::Rotation& a, const BoneTimeline::Rotation& b, float t)
{
    BoneTimeline::Rotation r = a;
    // The direction comes from the earlier key, so it governs the stretch that starts there.
    r.rotate = a.rotate + turnBetween(a.rotate, b.rotate, a.clockwise) * t;
    r.skew = a.skew + (b.skew - a.skew) * t;
    return r;
}

// An index has no in-between values, so the earlier key holds until the next one is reached.
int holdInt(const int& a, const int&, float)
{
    return a;
}

} // namespace

// data and skin are kept as plain pointers and must outlive the armature; holding skeleton_
// ensures that for whatever the skeleton owns. The arrays are sized here once, one entry per bone,
// slot or constraint.
Armature::Armature(std::shared_ptr<const SkeletonData> skeleton, const ArmatureData& data, const SkinData* skin)
    : skeleton_(std::move(skeleton)), data_(&data), skin_(skin)
{
    locals_.resize(data.bones.size());
    world_.resize(data.bones.size());
    angle_.resize(data.bones.size());
    displayIndex_.resize(data.slots.size());
    colors_.resize(data.slots.size());
    deform_.resize(data.slots.size());
    drawOrder_.resize(data.slots.size());
    ikStates_.resize(data.ik.size());
    setToSetupPose();
}

void Armature::setToSetupPose()
{
    for (size_t i = 0; i < data_->bones.size(); ++i)
        locals_[i] = data_->bones[i].transform;
    for (size_t i = 0; i < data_->slots.size(); ++i) {
        displayIndex_[i] = data_->slots[i].displayIndex;
        colors_[i] = data_->slots[i].color;
        deform_[i].clear();
        drawOrder_[i] = int(i);
    }
    for (size_t i = 0; i < data_->ik.size(); ++i)
        ikStates_[i] = {data_->ik[i].weight, data_->ik[i].bendPositive};
    updateWorldTransforms();
}

// Starts again from the set-up pose on each call, so nothing builds up and frames can be applied
// in any order. Bone keys are relative to that pose (added or multiplied in), while slot keys
// replace the set-up values.
void Armature::applyAnimation(const AnimationData& animation, double frame)
{
    for (size_t i = 0; i < data_->bones.size(); ++i)
        locals_[i] = data_->bones[i].transform;
    for (size_t i = 0; i < data_->slots.size(); ++i) {
        displayIndex_[i] = data_->slots[i].displayIndex;
        colors_[i] = data_->slots[i].color;
        deform_[i].clear();
        drawOrder_[i] = int(i);
    }
    // Each timeline below overwrites frame with its own wrapped position, so the animation's frame
    // is kept here for the next one to start from.
    const double wholeFrame = frame;
    for (size_t i = 0; i < data_->ik.size(); ++i)
        ikStates_[i] = {data_->ik[i].weight, data_->ik[i].bendPositive};
    for (const IkTimeline& timeline : animation.ik) {
        auto at = timeline.states.locate(frame);
        IkTimeline::State& state = ikStates_[size_t(timeline.constraint)];
        // The weight blends between keys; the bend direction is one way or the other, so it is
        // held from the earlier key.
        state.weight = at.from->value.weight + (at.to->value.weight - at.from->value.weight) * at.weight;
        state.bendPositive = at.from->value.bendPositive;
    }
    if (!animation.drawOrder.empty()) {
        const std::vector<int>& order = animation.drawOrder.locate(frame).from->value;
        // An empty order, meaning the set-up order, fails this size test and leaves the order
        // reset above.
        if (order.size() == drawOrder_.size())
            drawOrder_ = order;
    }
    for (const BoneTimeline& timeline : animation.bones) {
        BoneTransform& local = locals_[size_t(timeline.bone)];
        frame = timelineFrame(wholeFrame, timeline.timeScale, timeline.timeOffset, animation.duration);
        if (!timeline.translate.empty()) {
            Vec2 offset = timeline.translate.sample(frame, lerpVec);
            local.x += offset.x;
            local.y += offset.y;
        }
        if (!timeline.rotate.empty()) {
            BoneTimeline::Rotation rotation = timeline.rotate.sample(frame, lerpRotation);
            // A rotation turns both axes, the extra skew only one: rotate 30 with skew 10 adds 30
            // to skewY and 40 to skewX.
            local.skewY += rotation.rotate;
            local.skewX += rotation.rotate + rotation.skew;
        }
        if (!timeline.scale.empty()) {
            Vec2 scale = timeline.scale.sample(frame, lerpVec);
            local.scaleX *= scale.x;
            local.scaleY *= scale.y;
        }
    }
    // Slots go before deforms, since a deform applies only if its display is the one shown at this
    // frame.
    for (const SlotTimeline& timeline : animation.slots) {
        size_t slot = size_t(timeline.slot);
        frame = timelineFrame(wholeFrame, timeline.timeScale, timeline.timeOffset, animation.duration);
        if (!timeline.display.empty())
            displayIndex_[slot] = timeline.display.sample(frame, holdInt);
        if (!timeline.color.empty())
            colors_[slot] = timeline.color.sample(frame, ColorTransform::lerp);
    }
    for (const DeformTimeline& timeline : animation.deforms) {
        size_t slot = size_t(timeline.slot);
        // Only the mesh it was made for, in the skin it was made for.
        if (!skin_ || &data_->skins[size_t(timeline.skin)] != skin_ || displayIndex_[slot] != timeline.display)
            continue;
        frame = timelineFrame(wholeFrame, timeline.timeScale, timeline.timeOffset, animation.duration);
        auto at = timeline.offsets.locate(frame);
        const std::vector<float>& from = at.from->value;
        const std::vector<float>& to = at.to->value;
        std::vector<float>& out = deform_[slot];
        out.resize(from.size());
        for (size_t i = 0; i < from.size(); ++i)
            out[i] = from[i] + (to[i] - from[i]) * at.weight;
    }
    updateWorldTransforms();
}

// Combines a bone's local transform with its parent's entry in world_, which must already be
// current. It stores the bone's angle_ itself but only returns the matrix; the caller puts that
// into world_.
AffineTransform Armature::worldOf(int bone)
{
    const BoneData& data = data_->bones[size_t(bone)];
    const BoneTransform& local = locals_[size_t(bone)];
    if (data.parent < 0) {
        angle_[size_t(bone)] = local.skewY;
        return local.toMatrix();
    }
    const AffineTransform& parent = world_[size_t(data.parent)];
    // A bone that does not inherit translation takes its x and y as armature coordinates.
    const Vec2 origin = data.inheritTranslation ? parent.apply(Vec2{local.x, local.y}) : Vec2{local.x, local.y};
    if (!data_->inheritsParentMirroring && (!data.inheritScale || !data.inheritRotation)) {
        // The older way: the parent's angle is added to (or, inheriting
        // scale but not rotation, taken from) the bone's own.
        const float parentAngle = angle_[size_t(data.parent)];
        BoneTransform t = local;
        AffineTransform world;
        if (!data.inheritScale) {
            float added = data.inheritRotation ? parentAngle : 0;
            t.skewX += added;
            t.skewY += added;
            // The position is already worked out in origin; left in, it would go through the
            // matrix a second time.
            t.x = 0;
            t.y = 0;
            world = t.toMatrix();
            angle_[size_t(bone)] = t.skewY;
        } else {
            // The multiplication by the parent's axes below brings the parent's turn back in, so
            // it is taken off first and mainly the scale remains.
            t.skewX -= parentAngle;
            t.skewY -= parentAngle;
            t.x = 0;
            t.y = 0;
            world = t.toMatrix().then(AffineTransform{parent.a, parent.b, parent.c, parent.d, 0, 0});
            angle_[size_t(bone)] = angleSeenByChildren(world);
        }
        world.tx = origin.x;
        world.ty = origin.y;
        return world;
    }
    AffineTransform m = local.toMatrix();
    if (data.inheritTranslation && data.inheritRotation && data.inheritScale) {
        AffineTransform world = m.then(parent);
        angle_[size_t(bone)] = angleSeenByChildren(world);
        return world;
    }

    // Which of the parent's axes the bone's own are laid along.
    AffineTransform axes{parent.a, parent.b, parent.c, parent.d, 0, 0};
    if (!data.inheritScale) {
        // The parent's direction and mirroring, at unit scale.
        float length = std::sqrt(parent.a * parent.a + parent.b * parent.b);
        // A parent scaled to nothing has no direction; the plain x axis avoids a division by zero.
        Vec2 x = length > 0 ? Vec2{parent.a / length, parent.b / length} : Vec2{1, 0};
        // A negative determinant means the parent is mirrored. For axes (1, 0) and (0, -1) it is
        // -1, and the unit axes come out as (1, 0) and (0, -1) again.
        float mirror = parent.a * parent.d - parent.b * parent.c < 0 ? -1.0f : 1.0f;
        axes = {x.x, x.y, -x.y * mirror, x.x * mirror, 0, 0};
        if (!data.inheritRotation)
            axes = AffineTransform::identity();
    } else if (!data.inheritRotation) {
        // The parent's scale, without its turn.
        axes = turn(-std::atan2(parent.b, parent.a)).then(axes);
    }
    m.tx = 0;
    m.ty = 0;
    AffineTransform world = m.then(axes);
    world.tx = origin.x;
    world.ty = origin.y;
    angle_[size_t(bone)] = angleSeenByChildren(world);
    return world;
}

// boneOrder must list a parent before its children. IK runs after all bones are placed, because a
// target may be any bone, and a later constraint sees what the earlier ones changed.
void Armature::updateWorldTransforms()
{
    for (int bone : data_->boneOrder)
        world_[size_t(bone)] = worldOf(bone);
    for (size_t i = 0; i < data_->ik.size(); ++i)
        applyIk(data_->ik[i], ikStates_[i].weight, ikStates_[i].bendPositive);
}

// Turns a bone about its own origin so that its x axis moves towards the target; weight 1 points
// straight at it.
void Armature::pointAt(AffineTransform& world, Vec2 target, float weight)
{
    Vec2 to{target.x - world.tx, target.y - world.ty};
    // A target on the origin, or a bone without an x axis, gives no angle to aim with.
    if (lengthOf(to) < 1e-6f || (world.a == 0 && world.b == 0))
        return;
    // Normalized before weighting so that a partial weight takes the short way: from 170 to -170
    // degrees is 20, and half weight turns 10 instead of -170.
    float delta = normalizedRadians(std::atan2(to.y, to.x) - std::atan2(world.b, world.a));
    turnAxes(world, delta * weight);
}

void Armature::applyIk(const IkConstraintData& ik, float weight, bool bendPositive)
{
    // Zero leaves the pose alone, and the negated test turns NaN away too.
    if (!(weight > 0))
        return;
    const AffineTransform& targetWorld = world_[size_t(ik.target)];
    const Vec2 target{targetWorld.tx, targetWorld.ty};
    int top = ik.bone;
    if (ik.chain == 0) {
        pointAt(world_[size_t(ik.bone)], target, weight);
    } else {
        // A two-bone chain needs ik.bone to have a parent: that parent is the upper bone and its
        // index is used unchecked.
        top = data_->bones[size_t(ik.bone)].parent;
        AffineTransform& upper = world_[size_t(top)];
        const AffineTransform& lower = world_[size_t(ik.bone)];
        const Vec2 root{upper.tx, upper.ty};
        const Vec2 joint{lower.tx, lower.ty};
        // The upper length is measured from root to joint in the current pose, so it includes
        // scale and animated offsets. The lower bone has no joint at its end, so its stored length
        // is stretched by its x axis.
        const float upperLength = lengthOf(joint - root);
        const float lowerLength = data_->bones[size_t(ik.bone)].length * lengthOf(Vec2{lower.a, lower.b});
        const Vec2 d = target - root;
        const float reach = lengthOf(d);
        // With the joint or the target on the root there is no direction to solve for, and only
        // the lower bone is aimed.
        if (upperLength > 1e-6f && reach > 1e-6f) {
            float angle = 0;
            if (upperLength + lowerLength <= reach || reach + lowerLength <= upperLength ||
                reach + upperLength <= lowerLength) {
                // Out of reach (or too close): the chain lies along the line.
                angle = std::atan2(d.y, d.x);
                // Here the lower bone is too long for so near a target. Pointing the upper one
                // away gets closest: lengths 2 and 5 with reach 1 end 2 away from the target
                // instead of 4.
                if (upperLength + lowerLength > reach && upperLength < lowerLength)
                    angle += kPi;
            } else {
                // The joint where circles round the root and the target meet.
                float h = (upperLength * upperLength - lowerLength * lowerLength + reach * reach) / (2 * reach * reach);
                // h and r are fractions of the reach. Lengths 3 and 4 with reach 5 give h = 18 /
                // 50 = 0.36 and r = 2.4 / 5 = 0.48, so the joint lies 1.8 along the line and 2.4
                // to the side, 3 from the root. The clamp keeps rounding from putting a negative
                // number under the root.
                float r = std::sqrt(std::max(0.0f, upperLength * upperLength - h * h * reach * reach)) / reach;
                Vec2 foot = root + d * h;
                Vec2 side{-d.y * r, d.x * r};
                int grandparent = data_->bones[size_t(top)].parent;
                bool mirrored = false;
                if (grandparent >= 0) {
                    const AffineTransform& g = world_[size_t(grandparent)];
                    mirrored = g.a * g.d - g.b * g.c < 0;
                }
                // Both circle crossings fit the lengths; the bend flag picks one, and a mirrored
                // grandparent swaps them.
                Vec2 bend = mirrored != bendPositive ? foot - side : foot + side;
                angle = std::atan2(bend.y - root.y, bend.x - root.x);
            }
            float current = std::atan2(joint.y - root.y, joint.x - root.x);
            turnAxes(upper, normalizedRadians(angle - current) * weight);
            // The lower bone's matrix is out of date once its parent has turned, so it is rebuilt
            // from its local transform before being aimed.
            world_[size_t(ik.bone)] = worldOf(ik.bone);
        }
        pointAt(world_[size_t(ik.bone)], target, weight);
    }
    // turnAxes() changes only the matrix, and children that use the older inheritance read angle_,
    // so it is refreshed before they are rebuilt.
    angle_[size_t(top)] = angleSeenByChildren(world_[size_t(top)]);
    angle_[size_t(ik.bone)] = angleSeenByChildren(world_[size_t(ik.bone)]);
    // Bones hanging from the turned ones follow them.
    moved_.assign(data_->bones.size(), 0);
    moved_[size_t(top)] = 1;
    moved_[size_t(ik.bone)] = 1;
    // One pass reaches the whole subtree because parents come first in boneOrder.
    for (int bone : data_->boneOrder) {
        // Rebuilding these two from their local transforms would undo the turn just made.
        if (bone == top || bone == ik.bone)
            continue;
        int parent = data_->bones[size_t(bone)].parent;
        if (parent >= 0 && moved_[size_t(parent)]) {
            world_[size_t(bone)] = worldOf(bone);
            moved_[size_t(bone)] = 1;
        }
    }
}

const MeshData* Armature::getSlotMesh(int slot) const
{
    const DisplayData* display = getSlotDisplay(slot);
    return display ? display->mesh.get() : nullptr;
}

// Gives the vertices in armature space with the slot's deform applied; false when no mesh is
// shown, and out is then left untouched.
bool Armature::getSlotMeshVertices(int slot, std::vector<Vec2>& out) const
{
    const DisplayData* display = getSlotDisplay(slot);
    if (!display || !display->mesh)
        return false;
    const MeshData& mesh = *display->mesh;
    const std::vector<float>& deform = deform_[size_t(slot)];
    // Offsets come as x, y pairs. A slot without a deform has an empty list, which fails this test
    // for a mesh that has vertices.
    const bool deformed = deform.size() == mesh.vertices.size() * 2;
    out.resize(mesh.vertices.size());
    if (!mesh.isSkinned()) {
        AffineTransform toArmature =
            display->transform.toMatrix().then(world_[size_t(data_->slots[size_t(slot)].bone)]);
        for (size_t i = 0; i < mesh.vertices.size(); ++i) {
            Vec2 v = mesh.vertices[i];
            if (deformed)
                v = v + Vec2{deform[i * 2], deform[i * 2 + 1]};
            out[i] = toArmature.apply(v);
        }
        return true;
    }
    for (size_t i = 0; i < mesh.vertices.size(); ++i) {
        Vec2 v = mesh.vertices[i];
        if (deformed)
            v = v + Vec2{deform[i * 2], deform[i * 2 + 1]};
        Vec2 sum{0, 0};
        // influenceStart has one entry more than there are vertices: starts of 0, 2, 3 give vertex
        // 0 the influences 0 and 1, and vertex 1 only influence 2.
        for (int k = mesh.influenceStart[i]; k < mesh.influenceStart[i + 1]; ++k) {
            const MeshData::Influence& pull = mesh.influences[size_t(k)];
            // Takes the vertex into the bone's own space and out again through its current pose.
            // The weights are not normalized here, so they must add up to 1 for the mesh to keep
            // its place.
            Vec2 p = mesh.skinToBone[size_t(pull.bone)].then(world_[size_t(pull.bone)]).apply(v);
            sum = sum + p * pull.weight;
        }
        out[i] = sum;
    }
    return true;
}

// The pointer leads into world_, so what it shows changes with the next pose, and it must not
// outlive the armature.
const AffineTransform* Armature::findBoneWorld(const std::string& boneName) const
{
    int bone = data_->findBone(boneName);
    return bone < 0 ? nullptr : &world_[size_t(bone)];
}

// Null without a skin, for a negative index (nothing shown), or for an index past the displays
// this skin has for the slot.
const DisplayData* Armature::getSlotDisplay(int slot) const
{
    int index = displayIndex_[size_t(slot)];
    if (!skin_ || index < 0)
        return nullptr;
    const std::vector<DisplayData>& displays = skin_->slotDisplays[size_t(slot)];
    return size_t(index) < displays.size() ? &displays[size_t(index)] : nullptr;
}

} // namespace engine
