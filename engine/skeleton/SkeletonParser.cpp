/*
 * Turns the text of a skeleton JSON file into a SkeletonData, or logs the reason and gives null.
 * Control runs from parse through readArmature into one reader for each section; names become
 * indices on the way, so a section is read after those it refers to. The readers share one
 * Context: a failure is recorded there and passed up as false, while features that cannot be
 * played are noted and reading goes on. Slots are put in drawing order as they are read, so later
 * stages use those indices and not the file's. Armature displays are linked last, when all
 * armatures are known.
 */
#include "engine/skeleton/SkeletonParser.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <unordered_set>

#include <rapidjson/document.h>
#include <rapidjson/error/en.h>

#include "engine/base/Log.h"
#include "engine/skeleton/JsonFieldReader.h"

namespace engine {

namespace {

using rapidjson::Value;

// Vertex offsets of all deform keys of one file together, in numbers: every
// key holds one per vertex coordinate of its mesh, however few the file
// writes, so a small file could otherwise ask for a great deal of memory.
constexpr size_t kMaxDeformNumbers = size_t(1) << 22;
// Bounds one mesh at 65536 vertices. That also keeps vertex indices, which arrive as floats,
// within the range where a float holds whole numbers exactly.
constexpr int kMaxMeshVertices = 1 << 16;

// What one parse shares: the first failure, and what the file uses that we
// read past (one entry per kind, in the order first met).
struct Context {
    // The field readers hold a reference to this string, so the Context must outlive them.
    std::string error;
    // Ends up in SkeletonData::unsupported when the parse succeeds.
    std::vector<std::string> notes;
    // Running total over all armatures and animations, as one Context serves the whole parse.
    size_t deformNumbers = 0;

    // The linear search keeps the order of first meeting. Texts are compared whole, so a note that
    // quotes a name gives one entry for each name.
    void note(const std::string& what)
    {
        if (std::find(notes.begin(), notes.end(), what) == notes.end())
            notes.push_back(what);
    }
    bool fail(const std::string& message)
    {
        // A later failure is usually a consequence of the first, so the first message stays.
        if (error.empty())
            error = message;
        return false;
    }
};

std::string quoted(const std::string& name)
{
    return "'" + name + "'";
}

// Brings an angle into (-180, 180]. fmod keeps the sign of its input, so both corrections are
// needed: 190 becomes -170, -190 becomes 170, and -180 becomes 180.
float normalizedDegrees(float degrees)
{
    float d = std::fmod(degrees, 360.0f);
    if (d > 180)
        d -= 360;
    else if (d <= -180)
        d += 360;
    return d;
}

// Reads {x, y, skX, skY, scX, scY} over the values already in out.
bool readTransformFrom(const Value* object, const std::string& where, Context& ctx, BoneTransform& out)
{
    if (!object)
        return true;
    JsonFieldReader r(*object, where + " transform", ctx.error);
    // The chain stops at the first member that fails; values read before it have already been
    // written to out, which does not matter as a failure abandons the whole parse.
    return r.readNumber("x", out.x) && r.readNumber("y", out.y) && r.readNumber("skX", out.skewX) &&
           r.readNumber("skY", out.skewY) && r.readNumber("scX", out.scaleX) && r.readNumber("scY", out.scaleY);
}

// An absent object leaves out alone, but a present one replaces it whole: members it lacks become
// neutral and do not keep what out held. {"aM": 50} gives an alpha multiplier of 0.5, other
// multipliers of 1 and offsets of 0.
bool readColor(const Value* object, const std::string& where, Context& ctx, ColorTransform& out)
{
    if (!object)
        return true;
    JsonFieldReader r(*object, where + " color", ctx.error);
    // Multipliers are percentages, offsets are in colour steps.
    float m[4] = {100, 100, 100, 100};
    float o[4] = {0, 0, 0, 0};
    if (!r.readNumber("aM", m[0]) || !r.readNumber("rM", m[1]) || !r.readNumber("gM", m[2]) ||
        !r.readNumber("bM", m[3]) || !r.readNumber("aO", o[0]) || !r.readNumber("rO", o[1]) ||
        !r.readNumber("gO", o[2]) || !r.readNumber("bO", o[3]))
        return false;
    for (int i = 0; i < 4; ++i) {
        // Values outside the range are pulled in and not refused, so 150 percent counts as 1.
        m[i] = std::clamp(m[i] / 100.0f, 0.0f, 1.0f);
        o[i] = std::clamp(o[i], -255.0f, 255.0f);
    }
    // Relies on the field order of ColorTransform: the four multipliers, then the four offsets,
    // both as alpha, red, green, blue.
    out = {m[0], m[1], m[2], m[3], o[0], o[1], o[2], o[3]};
    return true;
}

// Every member of an array must be an object.
bool checkObjects(const Value& array, const std::string& where, Context& ctx)
{
    // Run this before looping over an array's entries as objects. The value must already be known
    // to be an array, as the ones from getArray are, because rapidjson's GetArray asserts on other
    // types.
    for (const Value& item : array.GetArray())
        if (!item.IsObject())
            return ctx.fail(where + ": an entry is not an object");
    return true;
}

// A member that must be an array of numbers; absent leaves out empty.
bool readNumbers(const JsonFieldReader& r, const char* key, std::vector<float>& out, size_t maxCount)
{
    const Value* array = nullptr;
    if (!r.getArray(key, array))
        return false;
    out.clear();
    if (!array)
        return true;
    // Tested before the reserve, so an overlong list is refused without memory being set aside for
    // it.
    if (array->Size() > maxCount)
        return r.fail(std::string("\"") + key + "\" holds too many numbers");
    out.reserve(array->Size());
    for (const Value& item : array->GetArray()) {
        if (!item.IsNumber())
            return r.fail(std::string("\"") + key + "\" holds something that is not a number");
        double number = item.GetDouble();
        // The range is tested on the double, before the narrowing to float.
        if (!std::isfinite(number) || std::fabs(number) > JsonFieldReader::kMaxMagnitude)
            return r.fail(std::string("\"") + key + "\" holds a number out of range");
        out.push_back(float(number));
    }
    return true;
}

// A whole number read from a list of numbers, within [0, limit).
bool indexFrom(float value, int limit, int& out)
{
    // Written as a negated comparison so that NaN is refused too. With a limit of 4, the value 3
    // passes while 4, -1 and 2.5 do not.
    if (!(value >= 0) || value != std::floor(value) || value >= float(limit))
        return false;
    out = int(value);
    return true;
}

// The easing a key starts: "curve" wins over "tweenEasing"; neither, null or
// the "NaN" that older exports write is a step.
bool readEasing(const JsonFieldReader& key, Context& ctx, TweenEasing& out)
{
    const Value* curve = nullptr;
    if (!key.getArray("curve", curve))
        return false;
    if (curve) {
        std::vector<Vec2> points;
        const auto& items = curve->GetArray();
        // Pairs the numbers as x and y. With an odd count the last one is left over here, and the
        // parity test below then turns the curve down.
        for (rapidjson::SizeType i = 0; i + 1 < items.Size(); i += 2) {
            if (!items[i].IsNumber() || !items[i + 1].IsNumber())
                return key.fail("\"curve\" holds something that is not a number");
            points.push_back({float(items[i].GetDouble()), float(items[i + 1].GetDouble())});
        }
        // An unsuitable count or a shape that TweenEasing::curve turns down is no failure: the key
        // gets linear easing and the file a note. A value that is not a number does fail.
        if (items.Size() % 2 == 0 && TweenEasing::curve(points, out))
            return true;
        // A shape we do not know: keep the motion, lose the curve.
        ctx.note("curves of " + std::to_string(items.Size()) + " numbers (blended linearly)");
        out = TweenEasing::linear();
        return true;
    }
    const Value* tween = key.get("tweenEasing");
    // The string has to be caught here, because readNumber fails on a member of the wrong kind.
    // Any other string still goes on to that failure.
    if (!tween || (tween->IsString() && std::string(tween->GetString()) == "NaN")) {
        out = TweenEasing::step();
        return true;
    }
    float amount = 0;
    if (!key.readNumber("tweenEasing", amount))
        return false;
    // Zero is plain linear motion, not the lack of a tween: an absent "tweenEasing" gave a step
    // above.
    out = amount == 0 ? TweenEasing::linear() : TweenEasing::eased(amount);
    return true;
}

// Walks the keys of one timeline array; readValue(reader, value) fills in a
// key's value over its default.
template <class T, class ReadValue>
bool readTimeline(const JsonFieldReader& owner, const char* member, T defaultValue, Timeline<T>& out, Context& ctx,
                  ReadValue readValue)
{
    // Keys are appended to out, which is not cleared first. Calling this twice on one timeline
    // with different members puts the second list after the first, and the length limit below
    // covers both.
    const Value* keys = nullptr;
    if (!owner.getArray(member, keys))
        return false;
    if (!keys)
        return true;
    std::string where = owner.where() + " " + member;
    if (!checkObjects(*keys, where, ctx))
        return false;
    for (const Value& item : keys->GetArray()) {
        JsonFieldReader key(item, where, ctx.error);
        // A key that states no duration lasts one frame; a stated 0 is accepted.
        int64_t duration = 1;
        TweenEasing easing;
        // Each key starts from the default and not from the key before it, so a member left out
        // means the default value again.
        T value = defaultValue;
        if (!key.readInteger("duration", duration, 0, SkeletonParser::kMaxFrames) || !readEasing(key, ctx, easing) ||
            !readValue(key, value))
            return false;
        out.addKey(duration, std::move(easing), std::move(value));
        // Tested after each key and not once at the end, so a long list of long keys is stopped as
        // soon as the total passes the limit and the sum has no chance to overflow.
        if (out.getLength() > SkeletonParser::kMaxFrames)
            return key.fail("keys last longer than any animation may");
    }
    return true;
}

// "scale" and "offset" of a timeline: its own speed and phase.
bool readTimelineTiming(const JsonFieldReader& r, float& scale, float& offset)
{
    if (!r.readNumber("scale", scale) || !r.readNumber("offset", offset))
        return false;
    // A timeline's frame is divided by this scale when it plays, so zero must not get through. The
    // negated comparison refuses NaN as well.
    if (!(scale > 0))
        return r.fail("\"scale\" must be above 0");
    return true;
}

// Works in three passes. The first reads the bones and only remembers parent names, since a parent
// may be listed after its child; the second turns those names into indices; the third fills
// boneOrder. The bones themselves stay in file order, so an index from findBone remains good
// throughout.
bool readBones(const JsonFieldReader& armatureReader, ArmatureData& armature, Context& ctx)
{
    const Value* bones = nullptr;
    if (!armatureReader.getArray("bone", bones))
        return false;
    if (!bones)
        return true;
    if (!checkObjects(*bones, armatureReader.where() + " bone", ctx))
        return false;
    std::vector<std::string> parentNames;
    std::unordered_set<std::string> names;
    for (const Value& item : bones->GetArray()) {
        JsonFieldReader r(item, armatureReader.where() + " bone", ctx.error);
        BoneData bone;
        std::string parent;
        if (!r.requireString("name", bone.name))
            return false;
        // A second reader over the same object, now that the name is known, so that later messages
        // say which bone is meant. The other sections do the same.
        JsonFieldReader named(item, armatureReader.where() + " bone " + quoted(bone.name), ctx.error);
        const Value* transform = nullptr;
        if (!named.readString("parent", parent) || !named.getObject("transform", transform) ||
            !readTransformFrom(transform, named.where(), ctx, bone.transform) ||
            !named.readNumber("length", bone.length) ||
            !named.readBool("inheritTranslation", bone.inheritTranslation) ||
            !named.readBool("inheritRotation", bone.inheritRotation) ||
            !named.readBool("inheritScale", bone.inheritScale))
            return false;
        // Parents, slots, meshes and timelines find a bone by its name, so two of one name would
        // be ambiguous.
        if (!names.insert(bone.name).second)
            return named.fail("a second bone of that name");
        armature.bones.push_back(std::move(bone));
        parentNames.push_back(std::move(parent));
    }
    for (size_t i = 0; i < armature.bones.size(); ++i) {
        if (parentNames[i].empty())
            continue;
        int parent = armature.findBone(parentNames[i]);
        if (parent < 0)
            return ctx.fail(armatureReader.where() + " bone " + quoted(armature.bones[i].name) + ": unknown parent " +
                            quoted(parentNames[i]));
        armature.bones[i].parent = parent;
    }
    // Parents before children, whatever order the file lists them in.
    enum : char { Unseen, OnPath, Placed };
    // Unseen bones have not been walked yet, OnPath ones belong to the chain being climbed, and
    // Placed ones are already in boneOrder.
    std::vector<char> state(armature.bones.size(), Unseen);
    std::vector<int> chain;
    for (size_t i = 0; i < armature.bones.size(); ++i) {
        chain.clear();
        int j = int(i);
        // Climbs from bone i until it passes a root or meets a bone already seen. Each bone joins
        // a chain once, so the cost grows with the number of bones and not with their depth.
        while (j >= 0 && state[j] == Unseen) {
            state[j] = OnPath;
            chain.push_back(j);
            j = armature.bones[j].parent;
        }
        // Finished chains are marked Placed, so meeting OnPath means the climb came back to a bone
        // of this same chain. A bone that is its own parent is caught here too.
        if (j >= 0 && state[j] == OnPath)
            return ctx.fail(armatureReader.where() + " bone " + quoted(armature.bones[i].name) +
                            ": bones are their own ancestors");
        // The chain was gathered from child to ancestor, so it is emptied backwards. If the file
        // lists hand, arm, body as 0, 1, 2, each the child of the next, the chain is 0, 1, 2 and
        // boneOrder becomes 2, 1, 0.
        for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
            state[*it] = Placed;
            armature.boneOrder.push_back(*it);
        }
    }
    return true;
}

// Blend modes by name, and by the numbers binary-minded exporters use.
bool readBlendMode(const JsonFieldReader& r, SlotBlendMode& out, Context& ctx)
{
    const Value* value = r.get("blendMode");
    if (!value)
        return true;
    std::string mode;
    if (value->IsNumber()) {
        static const char* const kByNumber[] = {"normal",   "add",       "alpha",  "darken",  "difference",
                                                "erase",    "hardlight", "invert", "layer",   "lighten",
                                                "multiply", "overlay",   "screen", "subtract"};
        // The number picks a name from the table, so both spellings share the decision below: 1
        // gives "add" and 13 "subtract". Numbers past the table become their own digits, which
        // then appear in the note.
        int number = -1;
        if (!r.readInt("blendMode", number, 0, 1 << 20))
            return false;
        mode = size_t(number) < std::size(kByNumber) ? kByNumber[number] : std::to_string(number);
    } else if (!r.readString("blendMode", mode)) {
        return false;
    }
    // "add" is the one mode that changes the slot. An absent, empty or "normal" mode leaves out as
    // the caller set it, and other modes do the same but are noted.
    if (mode == "add")
        out = SlotBlendMode::Add;
    else if (!mode.empty() && mode != "normal")
        ctx.note("blendMode " + quoted(mode) + " (drawn as normal)");
    return true;
}

// fileToSlot receives, for each slot in the order the file lists them, its
// index in the drawing order.
bool readSlots(const JsonFieldReader& armatureReader, ArmatureData& armature, std::vector<int>& fileToSlot,
               Context& ctx)
{
    // Collects the slots with their z first and moves them into the armature only after sorting.
    // Bones must have been read, since a slot's parent is looked up at once.
    const Value* slots = nullptr;
    if (!armatureReader.getArray("slot", slots))
        return false;
    if (!slots)
        return true;
    if (!checkObjects(*slots, armatureReader.where() + " slot", ctx))
        return false;
    std::unordered_set<std::string> names;
    std::vector<std::pair<int, SlotData>> ordered;
    for (const Value& item : slots->GetArray()) {
        JsonFieldReader r(item, armatureReader.where() + " slot", ctx.error);
        SlotData slot;
        if (!r.requireString("name", slot.name))
            return false;
        JsonFieldReader named(item, armatureReader.where() + " slot " + quoted(slot.name), ctx.error);
        std::string bone;
        const Value* color = nullptr;
        // Older exports give the drawing order as "z"; it is the list order
        // where they do not.
        int z = int(ordered.size());
        if (!named.requireString("parent", bone) || !named.readInt("displayIndex", slot.displayIndex, -1, 1 << 20) ||
            !named.getObject("color", color) || !readColor(color, named.where(), ctx, slot.color) ||
            !readBlendMode(named, slot.blendMode, ctx) || !named.readInt("z", z, -(1 << 20), 1 << 20))
            return false;
        slot.bone = armature.findBone(bone);
        if (slot.bone < 0)
            return named.fail("unknown bone " + quoted(bone));
        if (!names.insert(slot.name).second)
            return named.fail("a second slot of that name");
        // z stays outside SlotData because nothing needs it after the sort: a slot's position in
        // armature.slots is its drawing order.
        ordered.emplace_back(z, std::move(slot));
    }
    // Skins and timelines name slots, so reordering here is safe.
    std::vector<size_t> byZ(ordered.size());
    for (size_t k = 0; k < byZ.size(); ++k)
        byZ[k] = k;
    // Sorts indices and leaves the slots in place, so the file order is still there to build
    // fileToSlot. The sort has to be stable: slots with equal z keep the order in which the file
    // lists them.
    std::stable_sort(byZ.begin(), byZ.end(), [&](size_t a, size_t b) { return ordered[a].first < ordered[b].first; });
    fileToSlot.assign(ordered.size(), 0);
    for (size_t k = 0; k < byZ.size(); ++k) {
        // The inverse of byZ. With z values 2, 0, 1 the sorted order byZ is 1, 2, 0 and fileToSlot
        // becomes 2, 0, 1: the file's first slot is drawn last.
        fileToSlot[byZ[k]] = int(k);
        armature.slots.push_back(std::move(ordered[byZ[k]].second));
    }
    return true;
}

// The animation a list of actions starts: [{gotoAndPlay: name}] (or
// {type: "play", name}); "" when it starts none.
bool readPlayAction(const JsonFieldReader& owner, const char* member, std::string& animation, Context& ctx)
{
    // The first action that yields a name decides and the rest are not looked at. When none does,
    // animation keeps the value it came with.
    const Value* actions = nullptr;
    if (!owner.getArray(member, actions))
        return false;
    if (!actions)
        return true;
    for (const Value& item : actions->GetArray()) {
        // Entries that are not objects are passed over here, not refused as in the other lists.
        if (!item.IsObject())
            continue;
        JsonFieldReader r(item, owner.where() + " " + member, ctx.error);
        std::string name, type;
        if (!r.readString("gotoAndPlay", name))
            return false;
        // "type" and "name" matter only when "gotoAndPlay" gave nothing. An action of another type
        // leaves name empty, and the loop moves on to the next one.
        if (name.empty() && (!r.readString("type", type) || (type == "play" && !r.readString("name", name))))
            return false;
        if (!name.empty()) {
            animation = name;
            break;
        }
    }
    return true;
}

// Takes six numbers starting at index at; the caller makes sure that they exist. The determinant
// is tested because the caller inverts the pose: a pose scaled by 0 on one axis has determinant 0
// and no inverse.
bool readPose(const JsonFieldReader& r, const std::vector<float>& numbers, size_t at, AffineTransform& out)
{
    out = {numbers[at], numbers[at + 1], numbers[at + 2], numbers[at + 3], numbers[at + 4], numbers[at + 5]};
    float det = out.a * out.d - out.b * out.c;
    if (!std::isfinite(det) || std::fabs(det) < 1e-12f)
        return r.fail("a bind pose that cannot be undone (its scale is zero)");
    return true;
}

// Vertices, uvs and triangles of a mesh, and for a skinned one its weights
// with the poses it was bound in.
bool readMesh(const JsonFieldReader& r, const ArmatureData& armature, MeshData& mesh)
{
    // All lists are read as plain floats and checked against each other before the mesh is used:
    // uvs against vertices, triangles against the vertex count, and weights against both vertices
    // and bones. The bones must be read already, because weights and bind poses name them by index
    // in file order.
    std::vector<float> vertices, uvs, triangles, weights, slotPose, bonePose;
    // 65536 times 16 is 1048576 numbers, a ceiling for the raw lists. The exact sizes are tested
    // below.
    const size_t maxNumbers = size_t(kMaxMeshVertices) * 16;
    if (!readNumbers(r, "vertices", vertices, maxNumbers) || !readNumbers(r, "uvs", uvs, maxNumbers) ||
        !readNumbers(r, "triangles", triangles, maxNumbers) || !readNumbers(r, "weights", weights, maxNumbers) ||
        !readNumbers(r, "slotPose", slotPose, 6) || !readNumbers(r, "bonePose", bonePose, maxNumbers))
        return false;
    // Once this has passed, the vertex count fits an int and the loop below can take the numbers
    // in pairs.
    if (vertices.size() % 2 != 0 || vertices.size() / 2 > size_t(kMaxMeshVertices))
        return r.fail("\"vertices\" must hold x and y for each vertex");
    // The loop below reads both lists with one index, so their lengths must agree.
    if (uvs.size() != vertices.size())
        return r.fail("\"uvs\" must hold u and v for each vertex");
    if (triangles.size() % 3 != 0)
        return r.fail("\"triangles\" must hold three vertices for each triangle");
    const int count = int(vertices.size() / 2);
    for (int i = 0; i < count; ++i) {
        mesh.vertices.push_back({vertices[size_t(i) * 2], vertices[size_t(i) * 2 + 1]});
        mesh.uvs.push_back({uvs[size_t(i) * 2], uvs[size_t(i) * 2 + 1]});
    }
    for (float t : triangles) {
        int index = 0;
        // Indices are checked here once, so code that uses the triangles need not test them
        // against the vertices again.
        if (!indexFrom(t, count, index))
            return r.fail("\"triangles\" names a vertex the mesh does not have");
        mesh.triangles.push_back(index);
    }
    // Without weights influenceStart stays empty, which is what makes isSkinned() false. Any poses
    // given are then ignored.
    if (weights.empty())
        return true;

    // Skinned: weights hold, for each vertex, a bone count and then a bone
    // index and weight for each of those bones.
    const int bones = int(armature.bones.size());
    // Marks the bones that pull at least one vertex, to be compared with the bones that have a
    // bind pose at the end.
    std::vector<char> used(size_t(bones), 0);
    size_t at = 0;
    // The leading 0 gives the list one entry more than there are vertices, so the range of the
    // last vertex has an end as well. For two vertices, the weights 1, 0, 1, 2, 0, 0.5, 1, 0.5
    // mean bone 0 alone and then bones 0 and 1 at half each, and influenceStart becomes 0, 1, 3.
    mesh.influenceStart.push_back(0);
    for (int v = 0; v < count; ++v) {
        int n = 0;
        // The limit is bones + 1 because this is a count and not an index: a vertex may be pulled
        // by all bones. Zero is accepted too and gives the vertex an empty range.
        if (at >= weights.size() || !indexFrom(weights[at], bones + 1, n))
            return r.fail("\"weights\" does not match the vertices");
        ++at;
        for (int i = 0; i < n; ++i) {
            int bone = 0;
            // An index needs its weight behind it, so both places must lie inside the list before
            // either is read.
            if (at + 1 >= weights.size() || !indexFrom(weights[at], bones, bone))
                return r.fail("\"weights\" names a bone the armature does not have");
            // Weights are kept as written; nothing here makes them add up to 1.
            mesh.influences.push_back({bone, weights[at + 1]});
            used[size_t(bone)] = 1;
            at += 2;
        }
        mesh.influenceStart.push_back(int(mesh.influences.size()));
    }
    // Numbers left over mean that the counts were out of step with the vertices, even though each
    // index read was in range.
    if (at != weights.size())
        return r.fail("\"weights\" does not match the vertices");

    AffineTransform slot;
    if (!slotPose.empty()) {
        if (slotPose.size() != 6)
            return r.fail("\"slotPose\" must hold six numbers");
        slot = {slotPose[0], slotPose[1], slotPose[2], slotPose[3], slotPose[4], slotPose[5]};
    }
    // Each group is a bone index followed by a pose. Thanks to this test the loop below can step
    // by seven and read a whole group without running past the end.
    if (bonePose.size() % 7 != 0)
        return r.fail("\"bonePose\" must hold a bone index and six numbers for each bone");
    // Sized for all the armature's bones, so it can be indexed by bone directly, including bones
    // that pull nothing.
    mesh.skinToBone.assign(size_t(bones), AffineTransform::identity());
    std::vector<char> posed(size_t(bones), 0);
    for (size_t i = 0; i < bonePose.size(); i += 7) {
        int bone = 0;
        if (!indexFrom(bonePose[i], bones, bone))
            return r.fail("\"bonePose\" names a bone the armature does not have");
        AffineTransform pose;
        if (!readPose(r, bonePose, i + 1, pose))
            return false;
        // Mesh space to armature space (as bound), then into the bone's own.
        mesh.skinToBone[size_t(bone)] = slot.then(pose.inverted());
        posed[size_t(bone)] = 1;
    }
    // A bone that pulls a vertex without a bind pose would be left with the identity from above,
    // and its vertices would be taken as if already in its own space, so the mesh is refused.
    for (int bone = 0; bone < bones; ++bone)
        if (used[size_t(bone)] && !posed[size_t(bone)])
            return r.fail("bone " + quoted(armature.bones[size_t(bone)].name) + " moves the mesh but has no bind pose");
    return true;
}

// rawName receives the display's own name (before "path" replaces it); share
// the name of the mesh whose shape it takes, if any.
bool readDisplay(const JsonFieldReader& r, const ArmatureData& armature, DisplayData& display, std::string& rawName,
                 std::string& share, Context& ctx)
{
    // A display that states no type is an image.
    std::string type = "image";
    std::string path;
    const Value* transform = nullptr;
    if (!r.readString("type", type) || !r.readString("name", display.name) || !r.readString("path", path) ||
        !r.getObject("transform", transform) || !readTransformFrom(transform, r.where(), ctx, display.transform))
        return false;
    // Saved before "path" takes the name's place: shared meshes and deform timelines may refer to
    // the display by this name, while the picture is found by the other.
    rawName = display.name;
    if (!path.empty())
        display.name = path;
    if (type == "image") {
        display.type = DisplayData::Type::Image;
    } else if (type == "mesh") {
        display.type = DisplayData::Type::Mesh;
        if (!r.readString("share", share))
            return false;
        // A sharing mesh leaves with no shape at all; readSkins supplies it when it has read the
        // last skin.
        if (share.empty()) {
            auto mesh = std::make_shared<MeshData>();
            if (!readMesh(r, armature, *mesh))
                return false;
            display.mesh = std::move(mesh);
        }
    } else if (type == "armature") {
        display.type = DisplayData::Type::Armature;
        if (!readPlayAction(r, "actions", display.animation, ctx))
            return false;
    } else if (type == "boundingBox") {
        display.type = DisplayData::Type::BoundingBox;
    } else {
        // Not a failure: the entry stays in the list, so the display indices of its neighbours are
        // unchanged.
        display.type = DisplayData::Type::Other;
        ctx.note("displays of type " + quoted(type));
    }
    // Follows from type, so it is set once the type is final.
    display.isImage = display.type == DisplayData::Type::Image;
    // Only kinds that are looked up by name need one. A bounding box or an unknown kind may go
    // without.
    if (display.showsPicture() && display.name.empty())
        return r.fail("a display without a name");
    if (display.type == DisplayData::Type::Armature && display.name.empty())
        return r.fail("an armature display without the armature's name");
    return true;
}

// Display names as the file gives them, [skin][slot][display], for the
// deform timelines that refer to meshes by name.
using DisplayNames = std::vector<std::vector<std::vector<std::string>>>;

// Fills armature.skins and, in step with it, names: both are indexed by skin, then slot, then
// display. Code that adds an entry to one must add it to the other, since the sharing pass below
// and readDeformTimelines use the same indices for both.
bool readSkins(const JsonFieldReader& armatureReader, ArmatureData& armature, DisplayNames& names, Context& ctx)
{
    const Value* skins = nullptr;
    if (!armatureReader.getArray("skin", skins))
        return false;
    if (!skins)
        return true;
    if (!checkObjects(*skins, armatureReader.where() + " skin", ctx))
        return false;
    struct Share {
        size_t skin, slot, display;
        std::string name;
    };
    // Shapes wait here until all skins are read, because the mesh that owns a shape may stand in a
    // later skin than the one that borrows it.
    std::vector<Share> shares;
    for (const Value& item : skins->GetArray()) {
        SkinData skin;
        skin.slotDisplays.resize(armature.slots.size());
        // Builds one empty list for each slot, so a slot that this skin never mentions can still
        // be indexed.
        names.emplace_back(armature.slots.size());
        JsonFieldReader r(item, armatureReader.where() + " skin", ctx.error);
        if (!r.readString("name", skin.name))
            return false;
        JsonFieldReader named(item, armatureReader.where() + " skin " + quoted(skin.name), ctx.error);
        const Value* slots = nullptr;
        if (!named.getArray("slot", slots))
            return false;
        // A skin without slots is still added, so that its position matches its entry in names and
        // it can be found by name.
        if (!slots) {
            armature.skins.push_back(std::move(skin));
            continue;
        }
        if (!checkObjects(*slots, named.where() + " slot", ctx))
            return false;
        for (const Value& slotItem : slots->GetArray()) {
            JsonFieldReader slotReader(slotItem, named.where() + " slot", ctx.error);
            std::string slotName;
            if (!slotReader.requireString("name", slotName))
                return false;
            // The index is in drawing order, as readSlots has already sorted the slots. Reading
            // skins before slots would leave nothing to find.
            int slot = armature.findSlot(slotName);
            if (slot < 0)
                return slotReader.fail("unknown slot " + quoted(slotName));
            JsonFieldReader slotNamed(slotItem, named.where() + " slot " + quoted(slotName), ctx.error);
            const Value* displays = nullptr;
            if (!slotNamed.getArray("display", displays))
                return false;
            if (!displays)
                continue;
            if (!checkObjects(*displays, slotNamed.where() + " display", ctx))
                return false;
            std::vector<DisplayData>& list = skin.slotDisplays[size_t(slot)];
            std::vector<std::string>& rawNames = names.back()[size_t(slot)];
            list.clear();
            rawNames.clear();
            for (const Value& displayItem : displays->GetArray()) {
                DisplayData display;
                std::string rawName, share;
                if (!readDisplay(JsonFieldReader(displayItem, slotNamed.where() + " display", ctx.error), armature,
                                 display, rawName, share, ctx))
                    return false;
                if (!share.empty())
                    shares.push_back({armature.skins.size(), size_t(slot), list.size(), share});
                list.push_back(std::move(display));
                rawNames.push_back(std::move(rawName));
            }
        }
        armature.skins.push_back(std::move(skin));
    }
    // A mesh that shares another's shape takes it from the first mesh of
    // that name in any skin.
    for (const Share& share : shares) {
        // Goes through skins, then slots in drawing order, then displays, and stops at the first
        // match. The name compared is the display's own, not its path. A display whose mesh is
        // still null is passed over, so a name that belongs to an image as well does not get in
        // the way.
        std::shared_ptr<const MeshData> mesh;
        for (size_t s = 0; s < armature.skins.size() && !mesh; ++s)
            for (size_t slot = 0; slot < armature.slots.size() && !mesh; ++slot)
                for (size_t d = 0; d < armature.skins[s].slotDisplays[slot].size() && !mesh; ++d)
                    if (names[s][slot][d] == share.name && armature.skins[s].slotDisplays[slot][d].mesh)
                        mesh = armature.skins[s].slotDisplays[slot][d].mesh;
        if (!mesh)
            return ctx.fail(armatureReader.where() + ": a mesh shares the shape of " + quoted(share.name) +
                            ", which is no mesh of the armature");
        armature.skins[share.skin].slotDisplays[share.slot][share.display].mesh = std::move(mesh);
    }
    return true;
}

// Older exports keep every bone key in one list: "frame" [{duration,
// tweenEasing or curve, tweenRotate, transform {x, y, skX, skY, scX, scY}}].
bool readBoneFrames(const JsonFieldReader& r, BoneTimeline& timeline, Context& ctx)
{
    if (!r.has("frame"))
        return true;
    // The flags look at the whole list before any key is stored. Once one key leaves the rest
    // position, all keys go into the translate timeline, and likewise for scale, so the durations
    // still add up. If none does, that timeline stays empty.
    bool scaled = false;
    bool moved = false;
    bool turned = false;
    auto readKey = [&](const JsonFieldReader& key, BoneTransform& value) {
        const Value* transform = nullptr;
        if (!key.getObject("transform", transform) || !readTransformFrom(transform, key.where(), ctx, value))
            return false;
        scaled = scaled || value.scaleX != 1 || value.scaleY != 1;
        moved = moved || value.x != 0 || value.y != 0;
        turned = turned || value.skewX != 0 || value.skewY != 0;
        return true;
    };
    BoneTransform rest;
    rest.scaleX = 1;
    rest.scaleY = 1;
    Timeline<BoneTransform> keys;
    // BoneTransform has no place for the turn count, so it is kept beside the keys. One entry is
    // pushed for each key read, so the two lists share an index.
    std::vector<int> turns;
    auto readWithTurns = [&](const JsonFieldReader& key, BoneTransform& value) {
        int turn = 0;
        if (!readKey(key, value) || !key.readInt("tweenRotate", turn, -1000, 1000))
            return false;
        turns.push_back(turn);
        return true;
    };
    if (!readTimeline(r, "frame", rest, keys, ctx, readWithTurns))
        return false;
    for (size_t i = 0; i < keys.getKeys().size(); ++i) {
        const auto& key = keys.getKeys()[i];
        // One list of whole transforms is split into the separate timelines that newer files write
        // directly. skewY becomes the rotation, and the skew is the difference skewX - skewY
        // brought into (-180, 180]: skewX -170 with skewY 170 differ by -340, which is stored as
        // 20.
        const BoneTransform& t = key.value;
        if (moved)
            timeline.translate.addKey(key.duration, key.easing, Vec2{t.x, t.y});
        if (turned || turns[i] != 0)
            timeline.rotate.addKey(key.duration, key.easing,
                                   BoneTimeline::Rotation{t.skewY, normalizedDegrees(t.skewX - t.skewY), turns[i]});
        if (scaled)
            timeline.scale.addKey(key.duration, key.easing, Vec2{t.scaleX, t.scaleY});
    }
    return true;
}

// Reads both layouts into the same timeline. Defaults differ by kind: translation and rotation
// start at 0 because they are added to the rest transform, scale at 1 because it is multiplied.
bool readBoneTimeline(const JsonFieldReader& r, BoneTimeline& timeline, Context& ctx)
{
    auto readVec = [](const JsonFieldReader& key, Vec2& v) {
        return key.readNumber("x", v.x) && key.readNumber("y", v.y);
    };
    auto readRotation = [](const JsonFieldReader& key, BoneTimeline::Rotation& v) {
        return key.readNumber("rotate", v.rotate) && key.readNumber("skew", v.skew) &&
               key.readInt("clockwise", v.clockwise, -1000, 1000);
    };
    // The timing comes first, then the single list of older exports, then the separate lists. As
    // readTimeline appends, a file with both layouts gets the separate keys after the older ones.
    return readTimelineTiming(r, timeline.timeScale, timeline.timeOffset) && readBoneFrames(r, timeline, ctx) &&
           readTimeline(r, "translateFrame", Vec2{0, 0}, timeline.translate, ctx, readVec) &&
           readTimeline(r, "rotateFrame", BoneTimeline::Rotation{}, timeline.rotate, ctx, readRotation) &&
           readTimeline(r, "scaleFrame", Vec2{1, 1}, timeline.scale, ctx, readVec);
}

// Reads display switches and colours, again from both the older and the newer layout. Display keys
// default to 0, the first display, and colour keys to a neutral tint.
bool readSlotTimeline(const JsonFieldReader& r, SlotTimeline& timeline, Context& ctx)
{
    auto readDisplayIndex = [](const JsonFieldReader& key, int& value) {
        // Older exports call the value "displayIndex".
        return key.readInt("displayIndex", value, -1, 1 << 20) && key.readInt("value", value, -1, 1 << 20);
    };
    auto readColorKey = [&ctx](const JsonFieldReader& key, ColorTransform& value) {
        const Value* color = nullptr;
        if (!key.getObject("color", color) || !readColor(color, key.where(), ctx, value))
            return false;
        // "value" is read after "color", so it wins where a key has both.
        return key.getObject("value", color) && readColor(color, key.where(), ctx, value);
    };
    if (!readTimelineTiming(r, timeline.timeScale, timeline.timeOffset))
        return false;
    // Older exports keep display and colour keys in one list, "frame"; a
    // key without a display index shows the first display. Colour is only
    // animated when some key sets one.
    const Value* frames = nullptr;
    if (!r.getArray("frame", frames))
        return false;
    if (frames) {
        // A list that never mentions a colour leaves the colour timeline empty and does not fill
        // it with neutral keys. One key with a colour is enough for all keys to be read, and those
        // without one are neutral.
        bool coloured = false;
        for (const Value& item : frames->GetArray())
            coloured = coloured || (item.IsObject() && item.HasMember("color"));
        // The same list is walked once for each timeline, so both get keys of the same lengths.
        if (!readTimeline(r, "frame", 0, timeline.display, ctx, readDisplayIndex) ||
            (coloured && !readTimeline(r, "frame", ColorTransform{}, timeline.color, ctx, readColorKey)))
            return false;
    }
    // Appends to whatever "frame" supplied.
    return readTimeline(r, "displayFrame", 0, timeline.display, ctx, readDisplayIndex) &&
           readTimeline(r, "colorFrame", ColorTransform{}, timeline.color, ctx, readColorKey);
}

// "ffd" [{name (the mesh display), slot, skin, scale, offset, frame [{duration,
// tweenEasing or curve, offset (first number written), vertices}]}].
bool readDeformTimelines(const JsonFieldReader& animationReader, const ArmatureData& armature,
                         const DisplayNames& names, AnimationData& animation, Context& ctx)
{
    // Runs after readSkins, which has given sharing meshes their shapes by then, so a borrowed
    // mesh can be deformed like one that owns its shape.
    const Value* list = nullptr;
    if (!animationReader.getArray("ffd", list))
        return false;
    if (!list)
        return true;
    const std::string where = animationReader.where() + " ffd";
    if (!checkObjects(*list, where, ctx))
        return false;
    for (const Value& item : list->GetArray()) {
        JsonFieldReader r(item, where, ctx.error);
        std::string displayName, slotName, skinName;
        if (!r.requireString("name", displayName) || !r.readString("slot", slotName) || !r.readString("skin", skinName))
            return false;
        // A file may leave the slot out when it is named like the display.
        if (slotName.empty())
            slotName = displayName;
        JsonFieldReader named(item, where + " " + quoted(displayName), ctx.error);
        DeformTimeline timeline;
        if (!readTimelineTiming(named, timeline.timeScale, timeline.timeOffset))
            return false;
        timeline.slot = armature.findSlot(slotName);
        if (timeline.slot < 0)
            return named.fail("unknown slot " + quoted(slotName));
        const SkinData* skin = armature.findSkin(skinName);
        if (!skin)
            return named.fail("unknown skin " + quoted(skinName));
        // Turns the pointer into an index, which stays good when the armature is moved into the
        // skeleton.
        timeline.skin = int(skin - armature.skins.data());
        const auto& displays = skin->slotDisplays[size_t(timeline.slot)];
        const auto& rawNames = names[size_t(timeline.skin)][size_t(timeline.slot)];
        // The struct's default of 0 is a valid index, so the search needs -1 to mean not found
        // yet.
        timeline.display = -1;
        // Either the display's own name or the path that replaced it will do, and the first match
        // in the list is taken.
        for (size_t d = 0; d < displays.size() && timeline.display < 0; ++d)
            if (rawNames[d] == displayName || displays[d].name == displayName)
                timeline.display = int(d);
        if (timeline.display < 0)
            return named.fail("slot " + quoted(slotName) + " has no display of that name");
        const DisplayData& display = displays[size_t(timeline.display)];
        // The display exists but has no vertices to move, so the timeline is dropped with a note.
        // A name that matches no display fails above.
        if (!display.mesh) {
            ctx.note("deform timelines of displays that are not meshes");
            continue;
        }
        const size_t numbers = display.mesh->vertices.size() * 2;
        // Fills in the part a key leaves out. For a mesh of four vertices, which needs eight
        // numbers, offset 2 with the vertices 5, -3 gives 0, 0, 5, -3, 0, 0, 0, 0 and moves vertex
        // 1 alone.
        auto readOffsets = [&](const JsonFieldReader& key, std::vector<float>& value) {
            int64_t first = 0;
            std::vector<float> written;
            // The first number may equal the total, which leaves room for an empty list only; the
            // sum test below sees to that.
            if (!key.readInteger("offset", first, 0, int64_t(numbers)) ||
                !readNumbers(key, "vertices", written, numbers))
                return false;
            if (size_t(first) + written.size() > numbers)
                return key.fail("offsets reach past the mesh's vertices");
            // Charged with the size of the full mesh, not with what the key writes, and before the
            // memory is taken. A mesh of 1000 vertices costs 2000 numbers a key, so the limit of
            // 4194304 allows 2097 such keys in the whole file.
            ctx.deformNumbers += numbers;
            if (ctx.deformNumbers > kMaxDeformNumbers)
                return key.fail("more vertex offsets than any animation may hold");
            value.assign(numbers, 0.0f);
            std::copy(written.begin(), written.end(), value.begin() + std::ptrdiff_t(first));
            return true;
        };
        if (!readTimeline(named, "frame", std::vector<float>{}, timeline.offsets, ctx, readOffsets))
            return false;
        // A timeline without keys would deform nothing, so it is not stored.
        if (!timeline.offsets.empty())
            animation.deforms.push_back(std::move(timeline));
    }
    return true;
}

// "zOrder": {"frame": [{duration, zOrder: [slot, offset, slot, offset, ...]}]}:
// each key moves the slots it lists that many places up (or down) the
// drawing order, the others keeping their order in the places left. A key
// that does not fit the slots keeps the set-up order, and says so.
bool readDrawOrder(const JsonFieldReader& r, const ArmatureData& armature, const std::vector<int>& fileToSlot,
                   Timeline<std::vector<int>>& out, Context& ctx)
{
    // Slots are counted once here, and the lambda below works in file order until its last step.
    // Each key is worked out from the set-up order, not from the key before it.
    const int count = int(armature.slots.size());
    auto readKey = [&](const JsonFieldReader& key, std::vector<int>& order) {
        std::vector<float> moves;
        if (!readNumbers(key, "zOrder", moves, size_t(count) * 2))
            return false;
        order.clear();
        // An empty order stands for the set-up order; a key that does not fit returns with the
        // same empty order further down.
        if (moves.empty())
            return true;
        // Moves name slots in the file's order, by rising index.
        std::vector<int> placed(size_t(count), -1);
        std::vector<int> unchanged;
        int next = 0;
        // Goes false at the first thing that does not fit and ends the loop. An odd count of
        // numbers fails here, before any slot is moved.
        bool fits = moves.size() % 2 == 0;
        for (size_t i = 0; fits && i < moves.size(); i += 2) {
            int slot = 0;
            int to = 0;
            // next is the first slot not dealt with yet, so asking for slot >= next enforces
            // rising order and refuses a slot listed twice.
            fits = indexFrom(moves[i], count, slot) && slot >= next && moves[i + 1] == std::floor(moves[i + 1]);
            if (!fits)
                break;
            while (next < slot)
                unchanged.push_back(next++);
            // next equals slot by now, so the offset counts from the slot's own place in the
            // file's order.
            to = next + int(moves[i + 1]);
            // The place must exist and still be free, as two slots cannot land on the same one.
            fits = to >= 0 && to < count && placed[size_t(to)] < 0;
            if (fits)
                placed[size_t(to)] = next++;
        }
        if (!fits) {
            ctx.note("zOrder keys that do not fit the slots (set-up order kept)");
            return true;
        }
        while (next < count)
            unchanged.push_back(next++);
        // Fills the free places from the back with the slots that were not moved, which keeps
        // their order. With four slots and the move 0, 2, slot 0 takes place 2 and slots 1, 2, 3
        // are left, so the result is 1, 2, 0, 3. There are as many free places as slots left, so
        // unchanged never runs empty here.
        for (int i = count - 1; i >= 0; --i) {
            if (placed[size_t(i)] < 0) {
                placed[size_t(i)] = unchanged.back();
                unchanged.pop_back();
            }
        }
        // Up to here the numbers were file indices; the armature keeps its slots sorted by z, so
        // they are translated for the caller.
        for (int fileIndex : placed)
            order.push_back(fileToSlot[size_t(fileIndex)]);
        return true;
    };
    return readTimeline(r, "frame", std::vector<int>{}, out, ctx, readKey);
}

// "ik" [{name (the constraint), frame [{duration, tweenEasing or curve,
// weight, bendPositive}]}]. Timelines of constraints we do not play (longer
// chains) are skipped.
bool readIkTimelines(const JsonFieldReader& animationReader, const ArmatureData& armature, AnimationData& animation,
                     Context& ctx)
{
    const Value* list = nullptr;
    if (!animationReader.getArray("ik", list))
        return false;
    if (!list)
        return true;
    const std::string where = animationReader.where() + " ik";
    if (!checkObjects(*list, where, ctx))
        return false;
    for (const Value& item : list->GetArray()) {
        JsonFieldReader r(item, where, ctx.error);
        std::string name;
        if (!r.requireString("name", name))
            return false;
        IkTimeline timeline;
        timeline.constraint = -1;
        // Searches by name because readIk leaves constraints out, so positions in the file and in
        // armature.ik can differ.
        for (size_t i = 0; i < armature.ik.size() && timeline.constraint < 0; ++i)
            if (armature.ik[i].name == name)
                timeline.constraint = int(i);
        if (timeline.constraint < 0) {
            ctx.note("IK timelines of constraints we do not play (" + quoted(name) + ")");
            continue;
        }
        // Two timelines for one constraint would compete for its state. The same rule holds for
        // bones and slots in readAnimations.
        for (const IkTimeline& other : animation.ik)
            if (other.constraint == timeline.constraint)
                return r.fail("a second timeline for IK constraint " + quoted(name));
        auto readState = [](const JsonFieldReader& key, IkTimeline::State& state) {
            if (!key.readNumber("weight", state.weight) || !key.readBool("bendPositive", state.bendPositive))
                return false;
            // Keeps the weight in the range that blends between the animated pose and the reaching
            // one, as readIk does for the set-up weight.
            state.weight = std::clamp(state.weight, 0.0f, 1.0f);
            return true;
        };
        if (!readTimeline(JsonFieldReader(item, where + " " + quoted(name), ctx.error), "frame", IkTimeline::State{},
                          timeline.states, ctx, readState))
            return false;
        if (!timeline.states.empty())
            animation.ik.push_back(std::move(timeline));
    }
    return true;
}

// Reads each animation completely, with times as the file gives them, and applies its scale at the
// end. It needs all earlier sections: bones, slots and constraints for the names, skins for the
// deform timelines, and fileToSlot for the drawing order.
bool readAnimations(const JsonFieldReader& armatureReader, ArmatureData& armature, const std::vector<int>& fileToSlot,
                    const DisplayNames& names, Context& ctx)
{
    const Value* animations = nullptr;
    if (!armatureReader.getArray("animation", animations))
        return false;
    if (!animations)
        return true;
    if (!checkObjects(*animations, armatureReader.where() + " animation", ctx))
        return false;
    for (const Value& item : animations->GetArray()) {
        AnimationData animation;
        JsonFieldReader r(item, armatureReader.where() + " animation", ctx.error);
        if (!r.requireString("name", animation.name))
            return false;
        JsonFieldReader named(item, r.where() + " " + quoted(animation.name), ctx.error);
        if (armature.findAnimation(animation.name))
            return named.fail("a second animation of that name");
        // An animation that states no duration lasts one frame.
        animation.duration = 1;
        float scale = 1;
        const Value* bones = nullptr;
        const Value* slots = nullptr;
        if (!named.readInteger("duration", animation.duration, 0, SkeletonParser::kMaxFrames) ||
            !named.readInt("playTimes", animation.playTimes, 0, 1 << 30) || !named.readNumber("scale", scale) ||
            !named.getArray("bone", bones) || !named.getArray("slot", slots))
            return false;
        // Limits the length after scaling, in double so that the product cannot overflow; the
        // rounding below depends on it. The negated comparison refuses NaN too.
        if (!(scale > 0) || double(animation.duration) * scale > double(SkeletonParser::kMaxFrames))
            return named.fail("\"scale\" must be above 0 and keep the animation within its longest length");
        if (bones) {
            if (!checkObjects(*bones, named.where() + " bone", ctx))
                return false;
            for (const Value& boneItem : bones->GetArray()) {
                JsonFieldReader b(boneItem, named.where() + " bone", ctx.error);
                std::string boneName;
                if (!b.requireString("name", boneName))
                    return false;
                BoneTimeline timeline;
                timeline.bone = armature.findBone(boneName);
                if (timeline.bone < 0)
                    return b.fail("unknown bone " + quoted(boneName));
                // Compares with the timelines stored so far; this one is added only after it has
                // been read.
                for (const BoneTimeline& other : animation.bones)
                    if (other.bone == timeline.bone)
                        return b.fail("a second timeline for bone " + quoted(boneName));
                if (!readBoneTimeline(JsonFieldReader(boneItem, b.where() + " " + quoted(boneName), ctx.error),
                                      timeline, ctx))
                    return false;
                animation.bones.push_back(std::move(timeline));
            }
        }
        if (slots) {
            if (!checkObjects(*slots, named.where() + " slot", ctx))
                return false;
            for (const Value& slotItem : slots->GetArray()) {
                JsonFieldReader s(slotItem, named.where() + " slot", ctx.error);
                std::string slotName;
                if (!s.requireString("name", slotName))
                    return false;
                SlotTimeline timeline;
                timeline.slot = armature.findSlot(slotName);
                if (timeline.slot < 0)
                    return s.fail("unknown slot " + quoted(slotName));
                for (const SlotTimeline& other : animation.slots)
                    if (other.slot == timeline.slot)
                        return s.fail("a second timeline for slot " + quoted(slotName));
                if (!readSlotTimeline(JsonFieldReader(slotItem, s.where() + " " + quoted(slotName), ctx.error),
                                      timeline, ctx))
                    return false;
                animation.slots.push_back(std::move(timeline));
            }
        }
        if (!readDeformTimelines(named, armature, names, animation, ctx))
            return false;
        const Value* zOrder = nullptr;
        if (!named.getObject("zOrder", zOrder) ||
            (zOrder && !readDrawOrder(JsonFieldReader(*zOrder, named.where() + " zOrder", ctx.error), armature,
                                      fileToSlot, animation.drawOrder, ctx)))
            return false;
        if (!readIkTimelines(named, armature, animation, ctx))
            return false;

        // An animation "scale" stretches the whole animation in time.
        if (scale != 1) {
            // Rounds to whole frames, halves upwards: 25 frames at a scale of 1.5 are 37.5 and
            // become 38.
            animation.duration = int64_t(std::llround(double(animation.duration) * scale));
            // Each kind of timeline has to be stretched here, or it would run out of step with the
            // new duration; a new kind needs its own line. timeScale and timeOffset stay as they
            // are, since the offset is a fraction of the duration and not a number of frames.
            for (BoneTimeline& t : animation.bones) {
                t.translate.scaleTime(scale);
                t.rotate.scaleTime(scale);
                t.scale.scaleTime(scale);
            }
            for (SlotTimeline& t : animation.slots) {
                t.display.scaleTime(scale);
                t.color.scaleTime(scale);
            }
            for (DeformTimeline& t : animation.deforms)
                t.offsets.scaleTime(scale);
            animation.drawOrder.scaleTime(scale);
            for (IkTimeline& t : animation.ik)
                t.states.scaleTime(scale);
        }
        armature.animations.push_back(std::move(animation));
    }
    return true;
}

// Needs the bones, and must run before readAnimations, whose IK timelines look for constraints in
// the list filled here.
bool readIk(const JsonFieldReader& armatureReader, ArmatureData& armature, Context& ctx)
{
    const Value* list = nullptr;
    if (!armatureReader.getArray("ik", list))
        return false;
    if (!list)
        return true;
    const std::string where = armatureReader.where() + " ik";
    if (!checkObjects(*list, where, ctx))
        return false;
    for (const Value& item : list->GetArray()) {
        JsonFieldReader r(item, where, ctx.error);
        IkConstraintData ik;
        std::string bone, target;
        if (!r.readString("name", ik.name) || !r.requireString("bone", bone) || !r.requireString("target", target))
            return false;
        // A constraint may lack a name, so messages fall back on its bone.
        JsonFieldReader named(item, where + " " + quoted(ik.name.empty() ? bone : ik.name), ctx.error);
        if (!named.readInt("chain", ik.chain, 0, 1 << 20) || !named.readBool("bendPositive", ik.bendPositive) ||
            !named.readNumber("weight", ik.weight))
            return false;
        ik.bone = armature.findBone(bone);
        ik.target = armature.findBone(target);
        if (ik.bone < 0)
            return named.fail("unknown bone " + quoted(bone));
        if (ik.target < 0)
            return named.fail("unknown target " + quoted(target));
        // Longer chains are left out with a note, but only after their bones were checked, so an
        // unknown bone fails whatever the chain's length.
        if (ik.chain > 1) {
            ctx.note("IK chains of more than two bones");
            continue;
        }
        // The second bone of the chain is the parent, so there has to be one.
        if (ik.chain == 1 && armature.bones[size_t(ik.bone)].parent < 0)
            return named.fail("a chain of two bones on a bone without a parent");
        ik.weight = std::clamp(ik.weight, 0.0f, 1.0f);
        armature.ik.push_back(std::move(ik));
    }
    return true;
}

bool readArmature(const Value& item, const SkeletonData& skeleton, double version, ArmatureData& armature, Context& ctx)
{
    // False for files that state a version below 5, such as 4.5, and true from 5.0 on and for
    // files that state none. The small margin keeps a 5.0 that came out a hair low from counting
    // as older.
    armature.inheritsParentMirroring = !(version > 0 && version < 5.0 - 1e-9);
    JsonFieldReader r(item, "armature", ctx.error);
    if (!r.requireString("name", armature.name))
        return false;
    JsonFieldReader named(item, "armature " + quoted(armature.name), ctx.error);
    // The armature being read is not in the skeleton yet, so this finds only earlier ones.
    if (skeleton.findArmature(armature.name))
        return named.fail("a second armature of that name");
    int frameRate = 0;
    if (!named.readInt("frameRate", frameRate, 0, SkeletonParser::kMaxFrameRate))
        return false;
    // A rate of 0 counts as not stated and falls back on the skeleton's, which parse sets before
    // it calls this.
    armature.frameRate = frameRate > 0 ? float(frameRate) : skeleton.frameRate;
    DisplayNames names;
    std::vector<int> fileToSlot;
    // The order is fixed by what each step looks up: slots name bones, skins name slots and bones,
    // constraints name bones, and animations name all of these. names and fileToSlot are needed
    // only while this armature is read, so they end with this call.
    if (!readBones(named, armature, ctx) || !readSlots(named, armature, fileToSlot, ctx) ||
        !readSkins(named, armature, names, ctx) || !readIk(named, armature, ctx) ||
        !readAnimations(named, armature, fileToSlot, names, ctx) ||
        !readPlayAction(named, "defaultActions", armature.defaultAnimation, ctx))
        return false;
    // A default that names no animation is forgotten without a message. This can only be judged
    // after the animations are read.
    if (!armature.defaultAnimation.empty() && !armature.findAnimation(armature.defaultAnimation))
        armature.defaultAnimation.clear();
    return true;
}

// Armature displays name another armature of the same file.
bool linkArmatureDisplays(SkeletonData& skeleton, Context& ctx)
{
    // Runs once all armatures are read, because a display may name one that stands later in the
    // file.
    for (ArmatureData& armature : skeleton.armatures) {
        for (SkinData& skin : armature.skins) {
            for (auto& displays : skin.slotDisplays) {
                for (DisplayData& display : displays) {
                    if (display.type != DisplayData::Type::Armature)
                        continue;
                    // display.armature starts at -1, so the loop ends at the first match.
                    for (size_t i = 0; i < skeleton.armatures.size() && display.armature < 0; ++i)
                        if (skeleton.armatures[i].name == display.name)
                            display.armature = int(i);
                    // Not a failure: the display stays in its list with the index -1, and the file
                    // is still usable.
                    if (display.armature < 0)
                        ctx.note("armature displays of armatures from other files (" + quoted(display.name) + ")");
                }
            }
        }
    }
    return true;
}

// The file's version as a number: "5.5" -> 5.5; 0 when it states none.
bool readVersion(const JsonFieldReader& root, std::string& version, double& number)
{
    number = 0;
    const Value* value = root.get("version");
    if (!value)
        return true;
    // Some files write the version as a number. It is turned into text as well, so that messages
    // can show it: 5.5 becomes "5.5".
    if (value->IsNumber()) {
        number = value->GetDouble();
        char text[32];
        std::snprintf(text, sizeof text, "%g", number);
        version = text;
        return true;
    }
    if (!root.readString("version", version))
        return false;
    // strtod takes the leading number and ignores the rest, so "5.5.1" counts as 5.5. Text that
    // does not begin with a number gives 0, the same as no version.
    number = std::strtod(version.c_str(), nullptr);
    return true;
}

} // namespace

// Checks the file's own header first, then reads the armatures one by one, links their displays
// and reports. A null data counts as empty text, which fails as not being JSON. The skeleton is
// handed out only when everything succeeded, so callers do not see a half-read one.
std::shared_ptr<SkeletonData> SkeletonParser::parse(const char* data, std::size_t size, const std::string& source)
{
    const char* name = source.empty() ? "<bytes>" : source.c_str();
    rapidjson::Document document;
    // Iterative parsing: deeply nested input must not exhaust the stack.
    document.Parse<rapidjson::kParseIterativeFlag>(data ? data : "", data ? size : 0);
    if (document.HasParseError()) {
        log("skeleton: %s: not JSON (%s at byte %zu)", name, rapidjson::GetParseError_En(document.GetParseError()),
            document.GetErrorOffset());
        return nullptr;
    }
    Context ctx;
    auto skeleton = std::make_shared<SkeletonData>();
    // Refers to document and ctx, which therefore live in this function for the whole parse.
    JsonFieldReader root(document, "", ctx.error);
    int frameRate = 24;
    double version = 0;
    bool isGlobal = false;
    const Value* armatures = nullptr;
    // From here on each step runs only while ok holds, and the first failure falls through to the
    // single log line near the end.
    bool ok = root.isObject() || root.fail("the top level is not an object");
    ok = ok && readVersion(root, skeleton->version, version) && root.readBool("isGlobal", isGlobal);
    // A file without a version has 0 here and is let through. The margin keeps a stated version
    // equal to the oldest from being refused for rounding.
    if (ok && version > 0 && version < kOldestVersion - 1e-9) {
        log("skeleton: %s: format version %s is not supported (the oldest we read is 4.5)", name,
            skeleton->version.c_str());
        return nullptr;
    }
    if (ok && isGlobal) {
        log("skeleton: %s: bone transforms in armature space (\"isGlobal\") are not supported", name);
        return nullptr;
    }
    ok = ok && root.readString("name", skeleton->name) && root.readInt("frameRate", frameRate, 1, kMaxFrameRate) &&
         root.getArray("armature", armatures);
    // An absent list and an empty one are treated alike. After this test armatures is not null
    // while ok holds, which the steps below rely on.
    if (ok && (!armatures || armatures->Empty()))
        ok = root.fail("no armature");
    if (ok)
        ok = checkObjects(*armatures, "armature", ctx);
    // Set before the loop, as armatures without a rate of their own copy it while they are read.
    skeleton->frameRate = float(frameRate);
    if (ok) {
        for (const Value& item : armatures->GetArray()) {
            ArmatureData armature;
            if (!readArmature(item, *skeleton, version, armature, ctx)) {
                ok = false;
                break;
            }
            // Added only after it was read, so the check for a second armature of the same name
            // does not find the armature itself.
            skeleton->armatures.push_back(std::move(armature));
        }
    }
    ok = ok && linkArmatureDisplays(*skeleton, ctx);
    if (!ok) {
        log("skeleton: %s: %s", name, ctx.error.c_str());
        return nullptr;
    }
    // All notes go into one line, so a file with many unplayed features does not flood the log.
    if (!ctx.notes.empty()) {
        std::string list;
        for (const std::string& note : ctx.notes)
            list += (list.empty() ? "" : ", ") + note;
        log("skeleton: %s: not supported, played without: %s", name, list.c_str());
    }
    // Moved only after the log line above has used the notes, since the move leaves no usable list
    // behind.
    skeleton->unsupported = std::move(ctx.notes);
    return skeleton;
}

std::shared_ptr<SkeletonData> SkeletonParser::parse(const std::string& text, const std::string& source)
{
    // Passes the length along, so the text need not end at its first zero byte.
    return parse(text.data(), text.size(), source);
}

} // namespace engine
