#include "steps/dessert/DressUpView.h"

#include "app/KeloData.h"
#include "app/KeloReaderManager.h"
#include "engine/events/Touch.h"
#include "framework/KeloEffectManager.h"
#include "steps/dessert/DressUpList1View.h"
#include "steps/dessert/DressUpList2View.h"

DressUpView* DressUpView::create()
{
    return engine::createAutoreleased<DressUpView>();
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
    setClickNode(nullptr);
    KeloData* data = KeloData::getInstance();
    // A design from outside 1 to 8 steps back into the range.
    const int design = data->getDressZhuoZi();
    if (clicked->getName() == "last")
        data->setDressZhuoZi(design < 2 || design > kTableDesigns ? kTableDesigns : design - 1);
    else if (clicked->getName() == "next")
        data->setDressZhuoZi(design >= kTableDesigns || design < 1 ? 1 : design + 1);
    else
        return;
    addZhuoZi(true);
}
