/*
 * Keeps one counter in a lazily built singleton and adds a PingFenView to the effect layer when
 * the counter comes round.
 */
#include "extras/PingFenManager.h"

#include <memory>

#include "engine/settings/Settings.h"
#include "extras/PingFenView.h"
#include "framework/KeloEffectLayer.h"

namespace {
std::unique_ptr<PingFenManager>& instanceSlot()
{
    static std::unique_ptr<PingFenManager> instance;
    return instance;
}
} // namespace

PingFenManager* PingFenManager::getInstance()
{
    std::unique_ptr<PingFenManager>& instance = instanceSlot();
    if (!instance)
        instance.reset(new PingFenManager());
    return instance.get();
}

void PingFenManager::destroyInstance()
{
    instanceSlot().reset();
}

bool PingFenManager::check_add_pingfen()
{
    // Successive calls find 0, 1 and 2 here: the first two return false, the third goes on and
    // starts the round again at 0.
    const int before = count++;
    if (before < 2)
        return false;
    // Reset ahead of the rated check, so the count keeps cycling after a rating too.
    count = 0;
    if (engine::Settings::getInstance().getBoolForKey(kRatedKey, false))
        return false;
    if (PingFenView* dialog = PingFenView::create()) {
        if (KeloEffectLayer* effects = KeloEffectLayer::getInstance())
            effects->addChild(dialog);
    }
    return true;
}
