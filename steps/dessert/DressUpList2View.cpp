/*
 * Fills the strip with plate icons through the shared builder; onRun() answers false when the
 * strip's scene cannot be loaded.
 */
#include "steps/dessert/DressUpList2View.h"

#include "steps/dessert/ChoiceStrip.h"
#include "steps/dessert/DressUpListIconView.h"

DressUpList2View* DressUpList2View::create()
{
    return engine::createAutoreleased<DressUpList2View>();
}

bool DressUpList2View::onRun()
{
    return choicestrip::build<DressUpListIconView>(this, kSceneFile, kIconPrefix, DressUpListIconView::kStylePanZi);
}
