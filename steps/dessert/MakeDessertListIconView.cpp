/*
 * Stores the number of the chosen icon in KeloData and has the MakeDessertView that holds the
 * strip draw it with a flight. The number must be stored first, because the host's methods take no
 * value and read it from there.
 */
#include "steps/dessert/MakeDessertListIconView.h"

#include "app/KeloData.h"
#include "framework/KeloSoundManager.h"
#include "steps/dessert/MakeDessertView.h"

MakeDessertListIconView* MakeDessertListIconView::create()
{
    return engine::createAutoreleased<MakeDessertListIconView>();
}

void MakeDessertListIconView::onClick()
{
    engine::Node* strip = getListView();
    auto* host = strip ? dynamic_cast<MakeDessertView*>(strip->getParent()) : nullptr;
    KeloSoundManager::getInstance()->onPlayEffect("click_btn.mp3");
    const int style = getIconStyle();
    if (style != kStyleShuiGuo && style != kStyleXiGuan)
        return;
    if (style == kStyleShuiGuo)
        KeloData::getInstance()->setDressShuiGuo(getIconNum());
    else
        KeloData::getInstance()->setDressXiGuan(getIconNum());
    // Without a MakeDessertView as the strip's parent, the choice stays stored but nothing is
    // drawn.
    if (!host)
        return;
    // Even an icon pulled out and let go elsewhere flies from its place in
    // the strip.
    engine::Node* parent = getParent();
    engine::Vec2 from = parent ? parent->convertToWorldSpace(getPosition()) : getPosition();
    if (style == kStyleShuiGuo)
        host->addShuiGuo(true, from);
    else
        host->addXiGuan(true, from);
}
