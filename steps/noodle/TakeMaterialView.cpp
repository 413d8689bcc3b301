/*
 * Runs a drag game whose progress is held in node opacities, with no counter beside them. onRun
 * loads the two layers, dims the outlines and shuffles the shelf once. A drag then passes through
 * onTouchBegan, which picks the drop node, onTouchMoved, which compares the finger with the
 * matching outline and marks it filled with opacity 255, and onTouchEnded, which reads those
 * opacities back to decide on the Next button. A shelf item and its outline are paired by having
 * the same node name.
 */
#include "steps/noodle/TakeMaterialView.h"

#include <cstddef>
#include <string>
#include <vector>

#include "app/KeloReaderManager.h"
#include "engine/base/Random.h"
#include "engine/base/Ref.h"
#include "engine/events/Touch.h"
#include "framework/KeloButtonLayer.h"
#include "framework/KeloEffectManager.h"

namespace {
constexpr const char* kShelf = "tool";
constexpr const char* kOutlines = "wupin";
constexpr const char* kShadow = "yingzi";
constexpr const char* kIngredients[] = {"you", "yan", "yangcong", "fanqie", "shui"};

// A shelf node of another name can still be picked up and dragged, but it lights no outline.
bool isIngredient(const std::string& name)
{
    for (const char* ingredient : kIngredients)
        if (name == ingredient)
            return true;
    return false;
}

// The children of group that are not shadows, in child order.
std::vector<engine::Node*> itemsOf(engine::Node* group)
{
    // A null group gives an empty list, so callers can pass a failed child lookup straight in.
    std::vector<engine::Node*> items;
    if (group)
        for (engine::Node* child : group->getChildren())
            if (child->getName() != kShadow)
                items.push_back(child);
    return items;
}
} // namespace

TakeMaterialView* TakeMaterialView::create()
{
    return engine::createAutoreleased<TakeMaterialView>();
}

bool TakeMaterialView::onRun()
{
    if (engine::Node* background = KeloReaderManager::getNodeFromStudio680_1024("3_bj.csb", ALIGN_CENTER, SCALE_COVER)) {
        setUIBgNode(background);
        addChild(background);
    }
    if (engine::Node* ui = KeloReaderManager::getNodeFromStudio680_1024("3.csb", ALIGN_BOTTOM_CENTER, SCALE_FIT)) {
        setUINode(ui);
        addChild(ui);
    }
    if (KeloButtonLayer* bar = KeloButtonLayer::getInstance())
        bar->setNextVisible(false);
    if (engine::Node* ui = getUINode())
        if (engine::Node* outlines = ui->getChildByName(kOutlines))
            for (engine::Node* child : outlines->getChildren())
                child->setOpacity(kDimOpacity);
    onRandMaterial();
    return true;
}

void TakeMaterialView::onRandMaterial()
{
    engine::Node* ui = getUINode();
    const std::vector<engine::Node*> items = itemsOf(ui ? ui->getChildByName(kShelf) : nullptr);
    // All places are collected before the first item moves; reading them during the dealing would
    // pick up positions already changed.
    std::vector<engine::Vec2> places;
    for (engine::Node* item : items)
        places.push_back(item->getPosition());
    engine::Random& random = engine::Random::getInstance();
    for (engine::Node* item : items) {
        // Draws without replacement: a place is erased once dealt, so no two items share one. With
        // five places and a random 12, r is 12 % 5 = 2, the third place is dealt and the next draw
        // is modulo 4. There are as many places as items, so the divisor stays above 0.
        const size_t r = static_cast<size_t>(random.randomInt(0, 0x7fffffff)) % places.size();
        item->setPosition(places[r]);
        places.erase(places.begin() + static_cast<std::ptrdiff_t>(r));
    }
}

bool TakeMaterialView::onTouchBegan(engine::Touch* touch, engine::Event*)
{
    setClickNode(nullptr);
    if (getIsClose())
        return false;
    engine::Node* ui = getUINode();
    for (engine::Node* item : itemsOf(ui ? ui->getChildByName(kShelf) : nullptr)) {
        if (getIsClickNode(item, touch->getLocation())) {
            setDropNode(item);
            onDropBegin(touch, "", false, false);
            return true;
        }
    }
    return false;
}

void TakeMaterialView::onTouchMoved(engine::Touch* touch, engine::Event*)
{
    engine::Node* dropped = getDropNode();
    engine::Sprite* copy = getDropingView();
    if (!dropped || !copy || !copy->isVisible())
        return;
    engine::Node* ui = getUINode();
    engine::Node* outlines = ui ? ui->getChildByName(kOutlines) : nullptr;
    if (outlines && isIngredient(dropped->getName())) {
        engine::Node* target = outlines->getChildByName(dropped->getName());
        // A filled outline stands at 255 and is passed over, so the pop and the sparkle do not
        // start again with each further move.
        if (target && target->getOpacity() != 255 && getIsClickNode(target, touch->getLocation())) {
            target->setOpacity(255);
            if (engine::Node* shadow = getYingZi(target))
                shadow->setOpacity(255);
            KeloEffectManager::getInstance()->playToBigToSmall(target);
            KeloEffectManager::getInstance()->addDressUpPar(target);
            // Hiding the copy also ends the matching for this drag: the visibility test at the top
            // returns early from now on.
            copy->setVisible(false);
            dropped->setOpacity(0);
        }
    }
    onDropMove(touch);
}

void TakeMaterialView::onTouchEnded(engine::Touch* touch, engine::Event*)
{
    if (!getDropNode())
        return;
    engine::Node* ui = getUINode();
    // itemsOf leaves the shadows out, so the outlines alone decide; a single one still at 100
    // keeps this false.
    bool allFilled = true;
    for (engine::Node* outline : itemsOf(ui ? ui->getChildByName(kOutlines) : nullptr))
        allFilled = allFilled && outline->getOpacity() == 255;
    if (allFilled)
        if (KeloButtonLayer* bar = KeloButtonLayer::getInstance())
            bar->setNextVisible(true);
    onDropEnd(touch);
}
