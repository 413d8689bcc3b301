/*
 * Builds the table scene and lets two arrows change the cloth. A press remembers the arrow it hit;
 * the release steps the design number in KeloData, redraws the cloth and asks for its two
 * neighbours ahead of time.
 */
#include "steps/dessert/DressUpView.h"

#include "app/KeloData.h"
#include "app/KeloReaderManager.h"
#include "app/KeloScreenManager.h"
#include "engine/events/Touch.h"
#include "framework/KeloEffectManager.h"
#include "steps/dessert/DressUpList1View.h"
#include "steps/dessert/DressUpList2View.h"

DressUpView* DressUpView::create()
{
    return engine::createAutoreleased<DressUpView>();
}

// The designs form a ring: from 8 forward comes 1, from 1 back comes 8. With no design yet (0),
// forward gives 1 and back gives 8.
int DressUpView::stepDesign(int design, bool forward)
{
    if (forward)
        return design >= kTableDesigns || design < 1 ? 1 : design + 1;
    return design < 2 || design > kTableDesigns ? kTableDesigns : design - 1;
}

std::vector<std::string> DressUpView::getNextPictures()
{
    const int design = KeloData::getInstance()->getDressZhuoZi();
    return {getClothPicture(stepDesign(design, false)), getClothPicture(stepDesign(design, true))};
}

bool DressUpView::onRun()
{
    if (engine::Node* background = KeloReaderManager::getNodeFromStudio680_1024("8_bj.csb", ALIGN_CENTER, SCALE_COVER)) {
        setUIBgNode(background);
        addChild(background);
    }
    if (engine::Node* ui = KeloReaderManager::getActionNodeFromStudio("8.csb", ALIGN_BOTTOM_CENTER, SCALE_FIT, true)) {
        setUINode(ui);
        addChild(ui);
    }
    if (DressUpList1View* cutlery = DressUpList1View::create())
        addChild(cutlery);
    if (DressUpList2View* plates = DressUpList2View::create())
        addChild(plates);

    addZhuoZi(false);
    addPanZi(false, nullptr, {});
    addDaoCha(false, nullptr, {});
    addDessert();
    addMian();
    KeloEffectManager* effects = KeloEffectManager::getInstance();
    effects->playShake(content("last"));
    effects->playShake(content("next"));
    return true;
}

bool DressUpView::onTouchBegan(engine::Touch* touch, engine::Event*)
{
    // Drops what an earlier touch left, so that the release acts only on an arrow this touch hit.
    setClickNode(nullptr);
    if (getIsClose())
        return false;
    const engine::Vec2 at = touch->getLocation();
    for (const char* name : {"last", "next"}) {
        engine::Node* arrow = findDishNode(name);
        if (getIsClickNode(arrow, at)) {
            setClickNode(arrow);
            return true;
        }
    }
    return false;
}

void DressUpView::onTouchEnded(engine::Touch*, engine::Event*)
{
    engine::Node* clicked = getClickNode();
    if (!clicked)
        return;
    // The press is used up here; another release without a new hit changes nothing.
    setClickNode(nullptr);
    KeloData* data = KeloData::getInstance();
    const int design = data->getDressZhuoZi();
    if (clicked->getName() == "last")
        data->setDressZhuoZi(stepDesign(design, false));
    else if (clicked->getName() == "next")
        data->setDressZhuoZi(stepDesign(design, true));
    else
        return;
    // The new number must be stored before this, as getNextPictures() reads it from KeloData.
    // Going on from design 3 stores 4 and asks for cloths 3 and 5.
    addZhuoZi(true);
    KeloScreenManager::prefetchLater(getNextPictures());
}
