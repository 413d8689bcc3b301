/*
 * Stores the number of the chosen icon in KeloData and has the SaveFaceView that holds the strip
 * put the plate or cutlery on the table. The style given by the strip decides which of the two it
 * is.
 */
#include "steps/dessert/DressUpListIconView.h"

#include "app/KeloData.h"
#include "engine/scene/Sprite.h"
#include "interaction/KeloListView.h"
#include "steps/dessert/SaveFaceView.h"

DressUpListIconView* DressUpListIconView::create()
{
    return engine::createAutoreleased<DressUpListIconView>();
}

void DressUpListIconView::onClick()
{
    engine::Node* stripNode = getListView();
    auto* strip = dynamic_cast<KeloListView*>(stripNode);
    auto* host = stripNode ? dynamic_cast<SaveFaceView*>(stripNode->getParent()) : nullptr;

    // World coordinates, so that the start does not depend on which parent the dropped copy or the
    // icon has.
    engine::Vec2 from;
    engine::Sprite* copy = strip ? strip->getDropingView() : nullptr;
    if (copy && copy->getParent()) {
        from = copy->getParent()->convertToWorldSpace(copy->getPosition());
    } else {
        engine::Node* parent = getParent();
        from = parent ? parent->convertToWorldSpace(getPosition()) : getPosition();
    }

    // The choice is stored even when the strip has no SaveFaceView as its parent.
    KeloData* data = KeloData::getInstance();
    switch (getIconStyle()) {
    case kStylePanZi:
        data->setDressPanZi(getIconNum());
        if (host)
            host->addPanZi(true, this, from);
        break;
    case kStyleDaoCha:
        data->setDressDaoCha(getIconNum());
        if (host)
            host->addDaoCha(true, this, from);
        break;
    default:
        break;
    }
}
