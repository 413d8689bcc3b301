/*
 * Fills the strip with cutlery icons through the shared builder; onRun() answers false when the
 * strip's scene cannot be loaded.
 */
#include "steps/dessert/DressUpList1View.h"

#include "steps/dessert/ChoiceStrip.h"
#include "steps/dessert/DressUpListIconView.h"

DressUpList1View* DressUpList1View::create()
{
    return engine::createAutoreleased<DressUpList1View>();
}

bool DressUpList1View::onRun()
{
    return choicestrip::build<DressUpListIconView>(this, kSceneFile, kIconPrefix, DressUpListIconView::kStyleDaoCha);
}
