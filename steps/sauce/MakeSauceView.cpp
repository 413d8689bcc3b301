#include "steps/sauce/MakeSauceView.h"

#include "engine/base/Ref.h"
#include "framework/KeloButtonLayer.h"
#include "steps/sauce/MakeSauceBurnView.h"
#include "steps/sauce/MakeSauceCutView.h"

MakeSauceView* MakeSauceView::create()
{
    return engine::createAutoreleased<MakeSauceView>();
}

bool MakeSauceView::onRun()
{
    if (KeloButtonLayer* bar = KeloButtonLayer::getInstance())
        bar->setNextVisible(false);
    addCutView();
    return true;
}

void MakeSauceView::addCutView()
{
    if (MakeSauceCutView* cut = MakeSauceCutView::create()) {
        cut->setName(kCutViewName);
        addChild(cut);
    }
}

void MakeSauceView::addBurnView()
{
    removeChildByName(kCutViewName, true);
    // A new pan starts in its first phase; the frying view sets that
    // itself before it builds.
    if (MakeSauceBurnView* burn = MakeSauceBurnView::create())
        addChild(burn);
}
