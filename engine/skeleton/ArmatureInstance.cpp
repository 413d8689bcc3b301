/*
 * Builds a tree of playing armatures. The public constructor starts the bookkeeping and build()
 * walks the skin's displays, finding a region for each picture and constructing a child for each
 * armature display, whose own constructor calls build() again. One Build state is passed by
 * reference through the whole recursion, so the limits and the log-once set cover the tree, not
 * one level. Afterwards the two [slot][display] tables are only read, and advanceTime() passes the
 * same dt down the tree.
 */
#include "engine/skeleton/ArmatureInstance.h"

#include <algorithm>

#include "engine/base/Log.h"

namespace engine {

namespace {

// getPicture() returns a reference, so the answer for bad indices must outlive the call.
const ArmatureInstance::Picture kNoPicture;

} // namespace

ArmatureInstance::ArmatureInstance(std::shared_ptr<const SkeletonData> skeleton, const ArmatureData& data,
                                   const SkinData* skin, const Atlases& atlases)
    : armature_(std::make_unique<Armature>(skeleton, data, skin)),
      animation_(std::make_unique<ArmatureAnimation>(*armature_))
{
    // The top armature counts towards kMaxArmatures and is the first link of the chain, so a
    // display inside it that shows it again is caught as a loop.
    Build state;
    state.armatures = 1;
    state.chain.push_back(&data);
    build(skeleton, atlases, state);
}

ArmatureInstance::ArmatureInstance(std::shared_ptr<const SkeletonData> skeleton, const ArmatureData& data,
                                   const SkinData* skin, const Atlases& atlases, const std::string& animation,
                                   Build& state)
    : armature_(std::make_unique<Armature>(skeleton, data, skin)),
      animation_(std::make_unique<ArmatureAnimation>(*armature_))
{
    // The chain holds this armature only while its insides are built. Popping it afterwards lets a
    // sibling display show the same armature again without being taken for a loop. The caller has
    // already counted it in state.armatures.
    state.chain.push_back(&data);
    build(skeleton, atlases, state);
    state.chain.pop_back();
    const AnimationData* first = animation.empty() ? nullptr : data.findAnimation(animation);
    // An empty or unknown animation name falls back to the default; with no default either, the
    // child stays unstarted.
    if (!first)
        first = data.getDefaultAnimation();
    if (first)
        animation_->play(first->name, first->playTimes);
}

ArmatureInstance::~ArmatureInstance() = default;

void ArmatureInstance::build(const std::shared_ptr<const SkeletonData>& skeleton, const Atlases& atlases, Build& state)
{
    const ArmatureData& data = armature_->getData();
    const SkinData* skin = armature_->getSkin();
    // Sized before the early return, so without a skin every slot still has an empty row and
    // lookups get null or the empty picture.
    pictures_.resize(data.slots.size());
    children_.resize(data.slots.size());
    if (!skin)
        return;
    for (size_t slot = 0; slot < data.slots.size(); ++slot) {
        for (const DisplayData& display : skin->slotDisplays[slot]) {
            Picture picture;
            std::unique_ptr<ArmatureInstance> child;
            if (display.showsPicture()) {
                // The first atlas that holds the name wins, since the loop stops once region is
                // set.
                for (size_t a = 0; a < atlases.size() && !picture.region; ++a) {
                    picture.region = atlases[a]->findRegion(display.name);
                    picture.atlas = a;
                }
                // insert() reports true only the first time, so an armature nested in several
                // places logs a missing picture once.
                if (!picture.region && state.reported.insert({&data, &display}).second)
                    log("armature '%s': slot '%s' shows '%s', which no texture atlas holds", data.name.c_str(),
                        data.slots[slot].name.c_str(), display.name.c_str());
            } else if (display.type == DisplayData::Type::Armature && display.armature >= 0 &&
                       size_t(display.armature) < skeleton->armatures.size()) {
                const ArmatureData& inner = skeleton->armatures[size_t(display.armature)];
                bool loop = std::find(state.chain.begin(), state.chain.end(), &inner) != state.chain.end();
                // The chain is 1 long in the top armature, so with kMaxDepth 8 the eighth level is
                // built, but its own armature displays stay empty.
                if (loop || int(state.chain.size()) >= kMaxDepth || state.armatures >= kMaxArmatures) {
                    if (state.reported.insert({&data, &display}).second)
                        log("armature '%s': slot '%s' shows armature '%s' %s; left empty", data.name.c_str(),
                            data.slots[slot].name.c_str(), inner.name.c_str(),
                            loop ? "inside itself" : "nested too deep or too often");
                } else {
                    // Counted before the child is built, because the constructor recurses and its
                    // descendants must see the new total.
                    ++state.armatures;
                    child.reset(
                        new ArmatureInstance(skeleton, inner, inner.findSkin(""), atlases, display.animation, state));
                }
            }
            // Both tables get an entry for every display, even a box or a refused armature, so
            // column numbers match the skin's display indices.
            pictures_[slot].push_back(picture);
            children_[slot].push_back(std::move(child));
        }
    }
}

ArmatureInstance* ArmatureInstance::getChild(int slot, int display) const
{
    if (slot < 0 || size_t(slot) >= children_.size() || display < 0 ||
        size_t(display) >= children_[size_t(slot)].size())
        return nullptr;
    return children_[size_t(slot)][size_t(display)].get();
}

const ArmatureInstance::Picture& ArmatureInstance::getPicture(int slot, int display) const
{
    if (slot < 0 || size_t(slot) >= pictures_.size() || display < 0 ||
        size_t(display) >= pictures_[size_t(slot)].size())
        return kNoPicture;
    return pictures_[size_t(slot)][size_t(display)];
}

void ArmatureInstance::advanceTime(float dt)
{
    // Children advance whether or not their display is the one showing.
    animation_->advanceTime(dt);
    for (auto& displays : children_)
        for (auto& child : displays)
            if (child)
                child->advanceTime(dt);
}

} // namespace engine
