/*
 * Loads the button bar's scene, halves the view's current scale and runs the inherited
 * addAction(), which stops before bubbles and entrance because isBarButton() is true.
 */
#include "promotion/MoreGamesBtnView.h"

#include "app/KeloReaderManager.h"

MoreGamesBtnView* MoreGamesBtnView::create()
{
    return engine::createAutoreleased<MoreGamesBtnView>();
}

bool MoreGamesBtnView::onRun()
{
    engine::Node* ui =
        KeloReaderManager::getNodeFromStudio680_1024("moregames/moregames_btn.csb", ALIGN_NONE, SCALE_FIT);
    if (!ui)
        return false;
    setUINode(ui);
    addChild(ui);
    setScale(getScaleX() * 0.5f);
    addAction();
    return true;
}

void MoreGamesBtnView::changeLanguage() {}
