/*
 * Fills the strip with fruit icons through the shared builder; onRun() answers false when the
 * strip's scene cannot be loaded.
 */
#include "steps/dessert/MakeDessertList2View.h"

#include "steps/dessert/ChoiceStrip.h"
#include "steps/dessert/MakeDessertListIconView.h"

MakeDessertList2View* MakeDessertList2View::create()
{
    return engine::createAutoreleased<MakeDessertList2View>();
}

bool MakeDessertList2View::onRun()
{
    return choicestrip::build<MakeDessertListIconView>(this, kSceneFile, kIconPrefix, MakeDessertListIconView::kStyleShuiGuo);
}
