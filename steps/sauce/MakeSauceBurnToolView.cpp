/*
 * Translates between item names on the shelf and what belongs to them in the frying pan. The add
 * methods each hand one name to addTool; the same names are the keys of targetOf, which gives the
 * node to drop on, and of onToolDelivered, which starts the matching action in the pan. The pan is
 * looked up through the parent at each use, so this view must be a child of MakeSauceBurnView for
 * a drop to have an effect.
 */
#include "steps/sauce/MakeSauceBurnToolView.h"

#include "engine/base/Ref.h"
#include "steps/sauce/MakeSauceBurnView.h"

MakeSauceBurnToolView* MakeSauceBurnToolView::create()
{
    return engine::createAutoreleased<MakeSauceBurnToolView>();
}

const char* MakeSauceBurnToolView::targetOf(const std::string& item)
{
    // The salt and the ladle go where the oil is.
    if (item == "you" || item == "yan" || item == "shaozi")
        return "you";
    if (item == "yangcong")
        return "yangcong";
    if (item == "xihongshi")
        return "xihongshi";
    if (item == "jiangyou")
        return "jiangyou";
    return nullptr;
}

bool MakeSauceBurnToolView::onRun()
{
    loadShelf(kShelfFile);
    return true;
}

MakeSauceBurnView* MakeSauceBurnToolView::getBurnView()
{
    // Null when there is no parent or it is of another type; both callers check for that.
    return dynamic_cast<MakeSauceBurnView*>(getParent());
}

engine::Node* MakeSauceBurnToolView::findTarget(const char* name)
{
    MakeSauceBurnView* pan = getBurnView();
    return pan ? pan->content(name) : nullptr;
}

void MakeSauceBurnToolView::addYou()
{
    addTool("you");
}

void MakeSauceBurnToolView::addYangCong()
{
    addTool("yangcong");
}

void MakeSauceBurnToolView::addXiHongShi()
{
    addTool("xihongshi");
}

void MakeSauceBurnToolView::addYan()
{
    addTool("yan");
}

void MakeSauceBurnToolView::addJiangYou()
{
    addTool("jiangyou");
}

void MakeSauceBurnToolView::addShaoZi()
{
    addTool("shaozi");
}

void MakeSauceBurnToolView::onToolDelivered(const std::string& item)
{
    MakeSauceBurnView* pan = getBurnView();
    if (!pan)
        return;
    // A name outside these six does nothing.
    if (item == "you")
        pan->addYouAction();
    else if (item == "yangcong")
        pan->addYangCongAction();
    else if (item == "xihongshi")
        pan->addXiHongShiAction();
    else if (item == "yan")
        pan->addYanAction();
    else if (item == "jiangyou")
        pan->addJiangYouAction();
    else if (item == "shaozi")
        pan->addShaoZiAction();
}
