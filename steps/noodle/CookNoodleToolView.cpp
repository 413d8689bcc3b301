/*
 * Connects the general shelf with the cooking pot: it names the target for each utensil, dresses
 * the plate and the jug, and hands a delivered utensil to the matching action of the parent
 * CookNoodleView. The pot calls the add methods one step at a time, and its actions in turn lead
 * to the next step, so control goes back and forth between the two views.
 */
#include "steps/noodle/CookNoodleToolView.h"

#include "app/KeloData.h"
#include "engine/base/Ref.h"
#include "engine/scene/Sprite.h"
#include "steps/noodle/CookNoodleView.h"

namespace {

constexpr const char* kShelfFile = "4_ui.csb";

// Built from the current choice at each call: noodle 2 gives "3/mian_pan2.png".
std::string plateNoodles()
{
    return "3/mian_pan" + std::to_string(KeloData::getInstance()->getSelectNoodle()) + ".png";
}

} // namespace

CookNoodleToolView* CookNoodleToolView::create()
{
    return engine::createAutoreleased<CookNoodleToolView>();
}

bool CookNoodleToolView::onRun()
{
    if (!loadShelf(kShelfFile))
        return true;
    // The noodles on the plate go when the plate is used up.
    if (engine::Node* plate = getTool("mian"))
        plate->setCascadeOpacityEnabled(true);
    return true;
}

// Water, oil and salt share one target in the pot. A name that is not listed has none and gives
// null.
const char* CookNoodleToolView::targetNameOf(const std::string& utensil) const
{
    if (utensil == "shui" || utensil == "you" || utensil == "yan")
        return "shui";
    if (utensil == "mian")
        return "mian_qian";
    if (utensil == "shaozi")
        return "jiaobanshui";
    return nullptr;
}

CookNoodleView* CookNoodleToolView::getCookView()
{
    return dynamic_cast<CookNoodleView*>(getParent());
}

// Targets belong to the pot, so without a CookNoodleView as parent there is nothing to drop on.
engine::Node* CookNoodleToolView::findTarget(const char* name)
{
    CookNoodleView* cook = getCookView();
    return cook ? cook->content(name) : nullptr;
}

void CookNoodleToolView::addShui()
{
    addTool("shui");
}

void CookNoodleToolView::addMian()
{
    addTool("mian");
}

void CookNoodleToolView::addShaoZi()
{
    addTool("shaozi");
}

void CookNoodleToolView::addYou()
{
    addTool("you");
}

void CookNoodleToolView::addYan()
{
    addTool("yan");
}

void CookNoodleToolView::onToolOffered(engine::Node* utensil)
{
    if (utensil->getName() != "mian")
        return;
    // The plate and the noodles on it are both called "mian"; the inner one gets the picture.
    if (auto* noodles = dynamic_cast<engine::Sprite*>(utensil->getChildByName("mian")))
        noodles->setTexture(plateNoodles());
}

void CookNoodleToolView::onDragCopyMade(engine::Node* utensil, engine::Sprite* copy)
{
    if (utensil->getName() == "shui") {
        // The jug turns round to pour towards the pot. Flipping the picture
        // rather than negating the scale keeps it turned through the pop
        // of the pick-up, which scales the copy back to a positive size.
        copy->setFlippedX(!copy->isFlippedX());
    } else if (utensil->getName() == "mian") {
        // The noodles are laid on the copy as a child, so they follow the finger with the plate.
        if (engine::Sprite* noodles = engine::Sprite::create(plateNoodles())) {
            noodles->setPosition({kPlateNoodlesX, kPlateNoodlesY});
            copy->addChild(noodles);
        }
    }
}

// The names must match those in targetNameOf and the add methods; one without a branch here would
// be delivered and the cooking would not move on.
void CookNoodleToolView::onToolDelivered(const std::string& utensil)
{
    CookNoodleView* cook = getCookView();
    if (!cook)
        return;
    if (utensil == "shui")
        cook->addShuiAction();
    else if (utensil == "mian")
        cook->addMianAvtion();
    else if (utensil == "shaozi")
        cook->addShaoZiAction();
    else if (utensil == "you")
        cook->addYouAction();
    else if (utensil == "yan")
        cook->addYanAction();
}
