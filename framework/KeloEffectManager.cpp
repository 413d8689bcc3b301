/*
 * Builds short feedback animations and starts them on the node the caller passes. The scale
 * effects read the node's current scale, work out their targets from it and run the action;
 * nothing is remembered between calls, so the scale at the moment of the call is the one a pop or
 * squeeze returns to. The sparkle and the flying label are put on the effect layer instead, and
 * the sparkle also asks the sound manager for a chime.
 */
#include "framework/KeloEffectManager.h"

#include <string>

#include "app/KeloScreenManager.h"
#include "engine/actions/CallFunc.h"
#include "engine/actions/CurveEase.h"
#include "engine/actions/MoveTo.h"
#include "engine/actions/RemoveSelf.h"
#include "engine/actions/RepeatForever.h"
#include "engine/actions/RotateTo.h"
#include "engine/actions/ScaleTo.h"
#include "engine/actions/Sequence.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/scene/BitmapLabel.h"
#include "framework/KeloEffectLayer.h"
#include "framework/KeloSoundManager.h"

namespace {

constexpr float kBeat = 0.2f;

KeloEffectManager*& instanceSlot()
{
    static KeloEffectManager* instance = nullptr;
    return instance;
}

engine::ActionInterval* easedScale(float duration, float sx, float sy)
{
    // Back-out runs a little past its target before settling, so a node growing to scale 1 is
    // briefly larger than 1.
    return engine::EaseBackOut::create(engine::ScaleTo::create(duration, sx, sy));
}

// Out to (sx, sy) and back to the node's scale s, 0.2 s each way.
engine::Action* outAndBack(engine::Node* node, float sx, float sy)
{
    float s = node->getScale();
    return node->runAction(engine::Sequence::create(easedScale(kBeat, sx, sy), easedScale(kBeat, s, s)));
}

} // namespace

KeloEffectManager* KeloEffectManager::getInstance()
{
    KeloEffectManager*& instance = instanceSlot();
    if (!instance)
        instance = new KeloEffectManager();
    return instance;
}

void KeloEffectManager::destroyInstance()
{
    KeloEffectManager*& instance = instanceSlot();
    delete instance;
    instance = nullptr;
}

engine::Action* KeloEffectManager::playToBigToSmall(engine::Node* node)
{
    if (!node)
        return nullptr;
    float s = node->getScale();
    // A node at scale 0.5 goes to 0.6 and back to 0.5.
    return outAndBack(node, 1.2f * s, 1.2f * s);
}

engine::Action* KeloEffectManager::playToSmallToBig(engine::Node* node)
{
    if (!node)
        return nullptr;
    float s = node->getScale();
    return outAndBack(node, 0.8f * s, 0.8f * s);
}

engine::Action* KeloEffectManager::playToFineToWide(engine::Node* node)
{
    if (!node)
        return nullptr;
    float s = node->getScale();
    // The height's target is s itself, so only the width changes.
    return outAndBack(node, 0.8f * s, s);
}

engine::Action* KeloEffectManager::playByBigToSmall(engine::Node* node)
{
    if (!node)
        return nullptr;
    float s = node->getScale();
    // s is read before this jump; read after it, the node would settle 1.1 times larger on each
    // call.
    node->setScale(1.1f * s);
    return node->runAction(easedScale(kBeat, s, s));
}

engine::Action* KeloEffectManager::playBySmallToBig(engine::Node* node)
{
    if (!node)
        return nullptr;
    float s = node->getScale();
    node->setScale(0);
    return node->runAction(easedScale(0.5f, s, s));
}

engine::Action* KeloEffectManager::PlayToSmall(engine::Node* node)
{
    if (!node)
        return nullptr;
    // Ends at scale 0 with the node still in its parent. A scale effect started then would read s
    // as 0, so set the scale again first.
    return node->runAction(easedScale(0.5f, 0, 0));
}

engine::Action* KeloEffectManager::playShake(engine::Node* node)
{
    if (!node)
        return nullptr;
    // Has no end of its own: it rocks until the action is stopped or the node is cleaned up.
    return node->runAction(engine::RepeatForever::create(
        engine::Sequence::create(engine::RotateTo::create(0.5f, -15), engine::RotateTo::create(0.5f, 15))));
}

void KeloEffectManager::addDressUpPar(engine::Node* node)
{
    if (!node)
        return;
    // The remainder gives 0 to 2 and the added 1 makes it 1 to 3: a draw of 7 picks sanhua2.plist.
    int n = engine::Random::getInstance().randomInt(0, 0x7fffffff) % 3 + 1;
    std::string file = "sanhua" + std::to_string(n) + ".plist";
    // Without an effect layer the sparkle is skipped but the chime is still asked for.
    if (KeloEffectLayer* layer = KeloEffectLayer::getInstance())
        layer->addParticle(file.c_str(), node);
    KeloSoundManager::getInstance()->onPlayEffect("dress.mp3");
}

void KeloEffectManager::addFlyLabel(const std::string& text, const engine::Vec2& from, const engine::Vec2& to)
{
    KeloEffectLayer* layer = KeloEffectLayer::getInstance();
    if (!layer)
        return;
    engine::BitmapLabel* label = engine::BitmapLabel::create(text, "shu.fnt");
    if (!label) {
        engine::log("fly label: no font shu.fnt");
        return;
    }
    label->setScale(KeloScreenManager::getInstance()->getScreenBigScale(680, 1024));
    label->setPosition(from);
    layer->addChild(label);
    // RemoveSelf comes last in the sequence, so the label leaves the layer on arrival and the
    // caller has nothing to clean up.
    label->runAction(engine::Sequence::create(engine::MoveTo::create(0.5f, to), engine::RemoveSelf::create()));
}
