#include "engine/skeleton/SkeletonParser.h"

#include <algorithm>
#include <unordered_set>

#include <rapidjson/document.h>
#include <rapidjson/error/en.h>

#include "engine/base/Log.h"
#include "engine/skeleton/JsonFieldReader.h"

namespace engine {

namespace {

using rapidjson::Value;

std::string quoted(const std::string& name)
{
    return "'" + name + "'";
}

// Reads {x, y, skX, skY, scX, scY} over the values already in out.
bool readTransformFrom(const Value* object, const std::string& where, std::string& error, BoneTransform& out)
{
    if (!object)
        return true;
    JsonFieldReader r(*object, where + " transform", error);
    return r.readNumber("x", out.x) && r.readNumber("y", out.y) && r.readNumber("skX", out.skewX) &&
           r.readNumber("skY", out.skewY) && r.readNumber("scX", out.scaleX) && r.readNumber("scY", out.scaleY);
}

bool readColor(const Value* object, const std::string& where, std::string& error, ColorTransform& out)
{
    if (!object)
        return true;
    JsonFieldReader r(*object, where + " color", error);
    // Multipliers are percentages, offsets are in colour steps.
    float m[4] = {100, 100, 100, 100};
    float o[4] = {0, 0, 0, 0};
    if (!r.readNumber("aM", m[0]) || !r.readNumber("rM", m[1]) || !r.readNumber("gM", m[2]) ||
        !r.readNumber("bM", m[3]) || !r.readNumber("aO", o[0]) || !r.readNumber("rO", o[1]) ||
        !r.readNumber("gO", o[2]) || !r.readNumber("bO", o[3]))
        return false;
    for (int i = 0; i < 4; ++i) {
        m[i] = std::clamp(m[i] / 100.0f, 0.0f, 1.0f);
        o[i] = std::clamp(o[i], -255.0f, 255.0f);
    }
    out = {m[0], m[1], m[2], m[3], o[0], o[1], o[2], o[3]};
    return true;
}

// Every member of an array must be an object.
bool checkObjects(const Value& array, const std::string& where, std::string& error)
{
    for (const Value& item : array.GetArray()) {
        if (!item.IsObject()) {
            if (error.empty())
                error = where + ": an entry is not an object";
            return false;
        }
    }
    return true;
}

bool fail(std::string& error, const std::string& message)
{
    if (error.empty())
        error = message;
    return false;
}

// The easing a key starts: "curve" wins over "tweenEasing"; neither is a step.
bool readEasing(const JsonFieldReader& key, TweenEasing& out)
{
    const Value* curve = nullptr;
    if (!key.getArray("curve", curve))
        return false;
    if (curve) {
        std::vector<Vec2> points;
        const auto& items = curve->GetArray();
        for (rapidjson::SizeType i = 0; i + 1 < items.Size(); i += 2) {
            if (!items[i].IsNumber() || !items[i + 1].IsNumber())
                return key.fail("\"curve\" holds something that is not a number");
            points.push_back({float(items[i].GetDouble()), float(items[i + 1].GetDouble())});
        }
        if (items.Size() % 2 == 0 && TweenEasing::curve(points, out))
            return true;
        // A shape we do not know: keep the motion, lose the curve.
        log("skeleton: %s: unsupported curve of %u numbers, blending linearly", key.where().c_str(),
            unsigned(items.Size()));
        out = TweenEasing::linear();
        return true;
    }
    if (!key.has("tweenEasing")) {
        out = TweenEasing::step();
        return true;
    }
    float amount = 0;
    if (!key.readNumber("tweenEasing", amount))
        return false;
    out = amount == 0 ? TweenEasing::linear() : TweenEasing::eased(amount);
    return true;
}

// Walks the keys of one timeline array; readValue(reader, value) fills in a
// key's value over its default.
template <class T, class ReadValue>
bool readTimeline(const JsonFieldReader& owner, const char* member, T defaultValue, Timeline<T>& out,
                  std::string& error, ReadValue readValue)
{
    const Value* keys = nullptr;
    if (!owner.getArray(member, keys))
        return false;
    if (!keys)
        return true;
    std::string where = owner.where() + " " + member;
    if (!checkObjects(*keys, where, error))
        return false;
    for (const Value& item : keys->GetArray()) {
        JsonFieldReader key(item, where, error);
        int64_t duration = 1;
        TweenEasing easing;
        T value = defaultValue;
        if (!key.readInteger("duration", duration, 0, SkeletonParser::kMaxFrames) || !readEasing(key, easing) ||
            !readValue(key, value))
            return false;
        out.addKey(duration, std::move(easing), std::move(value));
        if (out.getLength() > SkeletonParser::kMaxFrames)
            return key.fail("keys last longer than any animation may");
    }
    return true;
}

bool readBones(const JsonFieldReader& armatureReader, ArmatureData& armature, std::string& error)
{
    const Value* bones = nullptr;
    if (!armatureReader.getArray("bone", bones))
        return false;
    if (!bones)
        return true;
    if (!checkObjects(*bones, armatureReader.where() + " bone", error))
        return false;
    std::vector<std::string> parentNames;
    std::unordered_set<std::string> names;
    for (const Value& item : bones->GetArray()) {
        JsonFieldReader r(item, armatureReader.where() + " bone", error);
        BoneData bone;
        std::string parent;
        if (!r.requireString("name", bone.name))
            return false;
        JsonFieldReader named(item, armatureReader.where() + " bone " + quoted(bone.name), error);
        const Value* transform = nullptr;
        if (!named.readString("parent", parent) || !named.getObject("transform", transform) ||
            !readTransformFrom(transform, named.where(), error, bone.transform))
            return false;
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
            return fail(error, armatureReader.where() + " bone " + quoted(armature.bones[i].name) +
                                   ": unknown parent " + quoted(parentNames[i]));
        armature.bones[i].parent = parent;
    }
    // Parents before children, whatever order the file lists them in.
    enum : char { Unseen, OnPath, Placed };
    std::vector<char> state(armature.bones.size(), Unseen);
    std::vector<int> chain;
    for (size_t i = 0; i < armature.bones.size(); ++i) {
        chain.clear();
        int j = int(i);
        while (j >= 0 && state[j] == Unseen) {
            state[j] = OnPath;
            chain.push_back(j);
            j = armature.bones[j].parent;
        }
        if (j >= 0 && state[j] == OnPath)
            return fail(error, armatureReader.where() + " bone " + quoted(armature.bones[i].name) +
                                   ": bones are their own ancestors");
        for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
            state[*it] = Placed;
            armature.boneOrder.push_back(*it);
        }
    }
    return true;
}

bool readSlots(const JsonFieldReader& armatureReader, ArmatureData& armature, std::string& error)
{
    const Value* slots = nullptr;
    if (!armatureReader.getArray("slot", slots))
        return false;
    if (!slots)
        return true;
    if (!checkObjects(*slots, armatureReader.where() + " slot", error))
        return false;
    std::unordered_set<std::string> names;
    for (const Value& item : slots->GetArray()) {
        JsonFieldReader r(item, armatureReader.where() + " slot", error);
        SlotData slot;
        if (!r.requireString("name", slot.name))
            return false;
        JsonFieldReader named(item, armatureReader.where() + " slot " + quoted(slot.name), error);
        std::string bone;
        const Value* color = nullptr;
        if (!named.requireString("parent", bone) || !named.readInt("displayIndex", slot.displayIndex, -1, 1 << 20) ||
            !named.getObject("color", color) || !readColor(color, named.where(), error, slot.color))
            return false;
        slot.bone = armature.findBone(bone);
        if (slot.bone < 0)
            return named.fail("unknown bone " + quoted(bone));
        if (!names.insert(slot.name).second)
            return named.fail("a second slot of that name");
        armature.slots.push_back(std::move(slot));
    }
    return true;
}

bool readDisplay(const JsonFieldReader& r, DisplayData& display, std::string& error)
{
    std::string type = "image";
    std::string path;
    const Value* transform = nullptr;
    if (!r.readString("type", type) || !r.readString("name", display.name) || !r.readString("path", path) ||
        !r.getObject("transform", transform) || !readTransformFrom(transform, r.where(), error, display.transform))
        return false;
    if (!path.empty())
        display.name = path;
    display.isImage = type == "image";
    if (display.isImage && display.name.empty())
        return r.fail("an image display without a name");
    return true;
}

bool readSkins(const JsonFieldReader& armatureReader, ArmatureData& armature, std::string& error)
{
    const Value* skins = nullptr;
    if (!armatureReader.getArray("skin", skins))
        return false;
    if (!skins)
        return true;
    if (!checkObjects(*skins, armatureReader.where() + " skin", error))
        return false;
    for (const Value& item : skins->GetArray()) {
        SkinData skin;
        skin.slotDisplays.resize(armature.slots.size());
        JsonFieldReader r(item, armatureReader.where() + " skin", error);
        if (!r.readString("name", skin.name))
            return false;
        JsonFieldReader named(item, armatureReader.where() + " skin " + quoted(skin.name), error);
        const Value* slots = nullptr;
        if (!named.getArray("slot", slots))
            return false;
        if (!slots) {
            armature.skins.push_back(std::move(skin));
            continue;
        }
        if (!checkObjects(*slots, named.where() + " slot", error))
            return false;
        for (const Value& slotItem : slots->GetArray()) {
            JsonFieldReader slotReader(slotItem, named.where() + " slot", error);
            std::string slotName;
            if (!slotReader.requireString("name", slotName))
                return false;
            int slot = armature.findSlot(slotName);
            if (slot < 0)
                return slotReader.fail("unknown slot " + quoted(slotName));
            JsonFieldReader slotNamed(slotItem, named.where() + " slot " + quoted(slotName), error);
            const Value* displays = nullptr;
            if (!slotNamed.getArray("display", displays))
                return false;
            if (!displays)
                continue;
            if (!checkObjects(*displays, slotNamed.where() + " display", error))
                return false;
            std::vector<DisplayData>& list = skin.slotDisplays[size_t(slot)];
            list.clear();
            for (const Value& displayItem : displays->GetArray()) {
                DisplayData display;
                if (!readDisplay(JsonFieldReader(displayItem, slotNamed.where() + " display", error), display, error))
                    return false;
                list.push_back(std::move(display));
            }
        }
        armature.skins.push_back(std::move(skin));
    }
    return true;
}

bool readBoneTimeline(const JsonFieldReader& r, BoneTimeline& timeline, std::string& error)
{
    auto readVec = [](const JsonFieldReader& key, Vec2& v) { return key.readNumber("x", v.x) && key.readNumber("y", v.y); };
    auto readRotation = [](const JsonFieldReader& key, BoneTimeline::Rotation& v) {
        return key.readNumber("rotate", v.rotate) && key.readNumber("skew", v.skew) &&
               key.readInt("clockwise", v.clockwise, -1000, 1000);
    };
    return readTimeline(r, "translateFrame", Vec2{0, 0}, timeline.translate, error, readVec) &&
           readTimeline(r, "rotateFrame", BoneTimeline::Rotation{}, timeline.rotate, error, readRotation) &&
           readTimeline(r, "scaleFrame", Vec2{1, 1}, timeline.scale, error, readVec);
}

bool readSlotTimeline(const JsonFieldReader& r, SlotTimeline& timeline, std::string& error)
{
    auto readDisplayIndex = [](const JsonFieldReader& key, int& value) {
        // Older exports call the value "displayIndex".
        return key.readInt("displayIndex", value, -1, 1 << 20) && key.readInt("value", value, -1, 1 << 20);
    };
    auto readColorKey = [&error](const JsonFieldReader& key, ColorTransform& value) {
        const Value* color = nullptr;
        if (!key.getObject("color", color) || !readColor(color, key.where(), error, value))
            return false;
        return key.getObject("value", color) && readColor(color, key.where(), error, value);
    };
    return readTimeline(r, "displayFrame", 0, timeline.display, error, readDisplayIndex) &&
           readTimeline(r, "colorFrame", ColorTransform{}, timeline.color, error, readColorKey);
}

bool readAnimations(const JsonFieldReader& armatureReader, ArmatureData& armature, std::string& error)
{
    const Value* animations = nullptr;
    if (!armatureReader.getArray("animation", animations))
        return false;
    if (!animations)
        return true;
    if (!checkObjects(*animations, armatureReader.where() + " animation", error))
        return false;
    for (const Value& item : animations->GetArray()) {
        AnimationData animation;
        JsonFieldReader r(item, armatureReader.where() + " animation", error);
        if (!r.requireString("name", animation.name))
            return false;
        JsonFieldReader named(item, r.where() + " " + quoted(animation.name), error);
        if (armature.findAnimation(animation.name))
            return named.fail("a second animation of that name");
        animation.duration = 1;
        const Value* bones = nullptr;
        const Value* slots = nullptr;
        if (!named.readInteger("duration", animation.duration, 0, SkeletonParser::kMaxFrames) ||
            !named.readInt("playTimes", animation.playTimes, 0, 1 << 30) || !named.getArray("bone", bones) ||
            !named.getArray("slot", slots))
            return false;
        if (bones) {
            if (!checkObjects(*bones, named.where() + " bone", error))
                return false;
            for (const Value& boneItem : bones->GetArray()) {
                JsonFieldReader b(boneItem, named.where() + " bone", error);
                std::string boneName;
                if (!b.requireString("name", boneName))
                    return false;
                BoneTimeline timeline;
                timeline.bone = armature.findBone(boneName);
                if (timeline.bone < 0)
                    return b.fail("unknown bone " + quoted(boneName));
                for (const BoneTimeline& other : animation.bones)
                    if (other.bone == timeline.bone)
                        return b.fail("a second timeline for bone " + quoted(boneName));
                if (!readBoneTimeline(JsonFieldReader(boneItem, b.where() + " " + quoted(boneName), error), timeline,
                                      error))
                    return false;
                animation.bones.push_back(std::move(timeline));
            }
        }
        if (slots) {
            if (!checkObjects(*slots, named.where() + " slot", error))
                return false;
            for (const Value& slotItem : slots->GetArray()) {
                JsonFieldReader s(slotItem, named.where() + " slot", error);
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
                if (!readSlotTimeline(JsonFieldReader(slotItem, s.where() + " " + quoted(slotName), error), timeline,
                                      error))
                    return false;
                animation.slots.push_back(std::move(timeline));
            }
        }
        armature.animations.push_back(std::move(animation));
    }
    return true;
}

bool readArmature(const Value& item, const SkeletonData& skeleton, ArmatureData& armature, std::string& error)
{
    JsonFieldReader r(item, "armature", error);
    if (!r.requireString("name", armature.name))
        return false;
    JsonFieldReader named(item, "armature " + quoted(armature.name), error);
    if (skeleton.findArmature(armature.name))
        return named.fail("a second armature of that name");
    int frameRate = 0;
    if (!named.readInt("frameRate", frameRate, 0, SkeletonParser::kMaxFrameRate))
        return false;
    armature.frameRate = frameRate > 0 ? float(frameRate) : skeleton.frameRate;
    return readBones(named, armature, error) && readSlots(named, armature, error) && readSkins(named, armature, error) &&
           readAnimations(named, armature, error);
}

} // namespace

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
    std::string error;
    auto skeleton = std::make_shared<SkeletonData>();
    JsonFieldReader root(document, "", error);
    int frameRate = 24;
    const Value* armatures = nullptr;
    bool ok = root.isObject() || root.fail("the top level is not an object");
    ok = ok && root.readString("name", skeleton->name) &&
         root.readInt("frameRate", frameRate, 1, kMaxFrameRate) && root.getArray("armature", armatures);
    if (ok && (!armatures || armatures->Empty()))
        ok = root.fail("no armature");
    if (ok)
        ok = checkObjects(*armatures, "armature", error);
    skeleton->frameRate = float(frameRate);
    if (ok) {
        for (const Value& item : armatures->GetArray()) {
            ArmatureData armature;
            if (!readArmature(item, *skeleton, armature, error)) {
                ok = false;
                break;
            }
            skeleton->armatures.push_back(std::move(armature));
        }
    }
    if (!ok) {
        log("skeleton: %s: %s", name, error.c_str());
        return nullptr;
    }
    return skeleton;
}

std::shared_ptr<SkeletonData> SkeletonParser::parse(const std::string& text, const std::string& source)
{
    return parse(text.data(), text.size(), source);
}

} // namespace engine
