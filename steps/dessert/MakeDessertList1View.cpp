/*
 * Fills the strip with straw icons through the shared builder; onRun() answers false when the
 * strip's scene cannot be loaded.
 */
#include "steps/dessert/MakeDessertList1View.h"

#include "steps/dessert/ChoiceStrip.h"
#include "steps/dessert/MakeDessertListIconView.h"

MakeDessertList1View* MakeDessertList1View::create()
{
    return engine::createAutoreleased<MakeDessertList1View>();
}

bool MakeDessertList1View::onRun()
{
    return choicestrip::build<MakeDessertListIconView>(this, kSceneFile, kIconPrefix, MakeDessertListIconView::kStyleXiGuan);
}
