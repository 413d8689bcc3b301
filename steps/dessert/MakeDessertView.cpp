/*
 * Lets the child put a dessert together from a shelf and two strips, with a preview of the result.
 * Shelf items are chosen by touch here, fruit and straw by the strips' icons; either way the
 * number goes into KeloData first and then the matching add method redraws its container from it.
 * addSure() shows the "sure" button once every part is there, and that button opens the
 * presentation. Since the add methods read KeloData, storing must always come before drawing.
 */
#include "steps/dessert/MakeDessertView.h"

#include <utility>

#include "app/KeloData.h"
#include "app/KeloReaderManager.h"
#include "app/KeloScreenManager.h"
#include "engine/actions/CallFunc.h"
#include "engine/actions/MoveTo.h"
#include "engine/actions/Sequence.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/base/WeakPtr.h"
#include "engine/events/Touch.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/scene/Sprite.h"
#include "framework/KeloButtonLayer.h"
#include "framework/KeloEffectLayer.h"
#include "framework/KeloEffectManager.h"
#include "framework/KeloSoundManager.h"
#include "steps/dessert/ChoiceStrip.h"
#include "steps/dessert/DessertDrawing.h"
#include "steps/dessert/MakeDessertConfimView.h"
#include "steps/dessert/MakeDessertList1View.h"
#include "steps/dessert/MakeDessertList2View.h"

namespace {

constexpr const char* kClick = "click_btn.mp3";

// The preview's pictures: prefix + choice + ".png".
constexpr const char* kBeiZi = "6/2/beizi_";
constexpr const char* kBingJiLing = "6/2/bingjiling_";
constexpr const char* kGuoZhi = "6/2/guozhi_";
constexpr const char* kShuiGuo = "6/2/zhuangshi_";
constexpr const char* kXiGuan = "6/2/xiguan_";

KeloData* data()
{
    return KeloData::getInstance();
}

} // namespace

MakeDessertView* MakeDessertView::create()
{
    return engine::createAutoreleased<MakeDessertView>();
}

// Lists the name of every picture the preview can show, numbered from 1 for each part. The number
// of the juice cup doubles as the count of cups, and fruit and straws have as many pictures as a
// strip has icons.
std::vector<std::string> MakeDessertView::getPreviewPictures()
{
    const std::pair<const char*, int> parts[] = {{kBeiZi, kCupJuice},
                                                 {kBingJiLing, kFlavourCount},
                                                 {kGuoZhi, kFlavourCount},
                                                 {kShuiGuo, choicestrip::kIconCount},
                                                 {kXiGuan, choicestrip::kIconCount}};
    std::vector<std::string> pictures;
    for (const auto& [prefix, count] : parts)
        for (int n = 1; n <= count; ++n)
            pictures.push_back(prefix + std::to_string(n) + ".png");
    return pictures;
}

// Paths start at the UI node itself, so the preview is under "confim/" and the shelf under "tool".
engine::Node* MakeDessertView::content(const std::string& path)
{
    engine::Node* ui = getUINode();
    return ui ? ui->getChildByPath(path) : nullptr;
}

bool MakeDessertView::onRun()
{
    if (engine::Node* background = KeloReaderManager::getNodeFromStudio680_1024("7_bj.csb", ALIGN_CENTER, SCALE_COVER)) {
        setUIBgNode(background);
        addChild(background);
    }
    if (engine::Node* ui = KeloReaderManager::getNodeFromStudio680_1024("7.csb", ALIGN_BOTTOM_CENTER, SCALE_FIT)) {
        setUINode(ui);
        addChild(ui);
    }
    if (MakeDessertList1View* straws = MakeDessertList1View::create())
        addChild(straws);
    if (MakeDessertList2View* fruit = MakeDessertList2View::create())
        addChild(fruit);
    // The way on from here is the "sure" button, which stays hidden until the dessert is complete.
    if (KeloButtonLayer* bar = KeloButtonLayer::getInstance())
        bar->setNextVisible(false);
    if (engine::Node* sure = content("confim/sure"))
        sure->setVisible(false);

    // Every run starts from an empty dessert. The choices are set to 0 before the add methods run,
    // so these empty the preview's containers instead of drawing an earlier dessert.
    KeloData* state = data();
    state->setDressGuoZhi(0);
    state->setDressBeiZi(0);
    state->setDressBingJiLing(0);
    state->setDressShuiGuo(0);
    state->setDressXiGuan(0);
    addBeiZi(false, {});
    addShuiGuo(false, {});
    addXiGuan(false, {});
    addGuoZhi(false, {});
    addBingJiLing(false, {});
    return true;
}

// --- The preview -------------------------------------------------------------------------------

void MakeDessertView::redraw(const char* name, bool draw, const std::string& prefix, int value, bool withFly,
                             const engine::Vec2& from)
{
    engine::Node* container = content(std::string("confim/") + name);
    if (!container) {
        engine::log("make dessert: no \"confim/%s\" in the scene", name);
        return;
    }
    // fill() has to stand first in the condition: it must run without a flight too. A part that
    // may not be drawn is passed as 0, which only empties the container, and then nothing flies.
    if (DessertDrawing::fill(container, draw ? value : 0, prefix) && withFly)
        addFly(container, prefix + std::to_string(value) + ".png", from);
}

// Draws the cup and brings the flavours in line with it. With juice 3 in the juice cup, choosing
// the ice-cream cup sets the juice to 0, empties its container, stops its rocking on the shelf and
// hides "sure" until an ice-cream is chosen.
void MakeDessertView::addBeiZi(bool withFly, const engine::Vec2& from)
{
    const int cup = data()->getDressBeiZi();
    redraw("beizi", cup >= 1, kBeiZi, cup, withFly, from);
    if (cup < 1)
        return;
    // The flavour must fit the new cup: the other kind's goes.
    if (cup == kCupIceCream) {
        if (data()->getDressGuoZhi() != 0) {
            // Set to 0 before the two calls below, as both read the juice from KeloData.
            data()->setDressGuoZhi(0);
            addGuoZhi(false, {});
            onGuoZhiShake();
        }
        addBingJiLing(false, {});
    } else if (cup == kCupJuice) {
        if (data()->getDressBingJiLing() != 0) {
            data()->setDressBingJiLing(0);
            addBingJiLing(false, {});
            onBingJiLingShake();
        }
        addGuoZhi(false, {});
    }
    // Needed here even though the flavour methods call it: they do so only when they draw, and a
    // flavour just dropped must hide the button.
    addSure();
}

void MakeDessertView::addBingJiLing(bool withFly, const engine::Vec2& from)
{
    const int value = data()->getDressBingJiLing();
    // An ice-cream shows only in its own cup; for any other cup the container is emptied.
    const bool draw = value >= 1 && data()->getDressBeiZi() == kCupIceCream;
    redraw("bingjiling", draw, kBingJiLing, value, withFly, from);
    if (draw)
        addSure();
}

void MakeDessertView::addGuoZhi(bool withFly, const engine::Vec2& from)
{
    const int value = data()->getDressGuoZhi();
    const bool draw = value >= 1 && data()->getDressBeiZi() == kCupJuice;
    redraw("guozhi", draw, kGuoZhi, value, withFly, from);
    if (draw)
        addSure();
}

void MakeDessertView::addShuiGuo(bool withFly, const engine::Vec2& from)
{
    const int value = data()->getDressShuiGuo();
    // Fruit goes with either kind of cup, so it is enough that one is chosen.
    const bool draw = value >= 1 && data()->getDressBeiZi() >= 1;
    redraw("shuiguo", draw, kShuiGuo, value, withFly, from);
    if (draw)
        addSure();
}

void MakeDessertView::addXiGuan(bool withFly, const engine::Vec2& from)
{
    const int value = data()->getDressXiGuan();
    // As with the fruit, any cup will do for the straw.
    const bool draw = value >= 1 && data()->getDressBeiZi() >= 1;
    redraw("xiguan", draw, kXiGuan, value, withFly, from);
    if (draw)
        addSure();
}

// One flavour of either kind is enough, because addBeiZi() drops the one that does not fit the
// cup. Cup 2 with juice 3, fruit 1 and straw 5 is complete; with straw 0 it is not.
bool MakeDessertView::isComplete()
{
    KeloData* state = data();
    return state->getDressBeiZi() >= 1 && state->getDressShuiGuo() >= 1 && state->getDressXiGuan() >= 1 &&
           (state->getDressBingJiLing() > 0 || state->getDressGuoZhi() >= 1);
}

// Brings the button in line with the choices, so it may be called after any change and as often as
// needed.
void MakeDessertView::addSure()
{
    engine::Node* sure = content("confim/sure");
    if (!sure)
        return;
    if (!isComplete()) {
        sure->setVisible(false);
        return;
    }
    // The dessert may be presented from now on: the dialog's drawing of it
    // is decoded ahead, so that the tap only shows it.
    KeloScreenManager::prefetchLater(DessertDrawing::getPictures());
    // The effects below play only when the button appears, while the pictures above are asked for
    // again after each change.
    if (sure->isVisible())
        return;
    sure->setVisible(true);
    KeloEffectManager::getInstance()->playToBigToSmall(sure);
    KeloEffectManager::getInstance()->addDressUpPar(sure);
}

// Sends a copy of the picture from a point in world coordinates to the container, which is hidden
// on the way and shown again on landing. When the flight cannot start, the container stays as it
// is and the picture simply shows at once.
void MakeDessertView::addFly(engine::Node* node, std::string path, const engine::Vec2& from)
{
    if (!node || !node->getParent())
        return;
    KeloEffectLayer* layer = KeloEffectLayer::getInstance();
    engine::Sprite* flying = engine::Sprite::create(path);
    if (!layer || !flying) {
        engine::log("make dessert: cannot fly %s", path.c_str());
        return;
    }
    // Hidden only after the checks above, since nothing but the end of the flight shows it again.
    node->setVisible(false);
    // Start and target are both brought into the layer's space, because the copy is a child of the
    // layer and not of the scene.
    const engine::Vec2 target = layer->convertToNodeSpace(node->getWorldPosition());
    // Outside the scene's node the copy does not take on its fitting to the screen, so it gets the
    // scale for the 680 x 1024 layout itself.
    flying->setScale(KeloScreenManager::getInstance()->getScreenSmallScale(680, 1024));
    layer->addChild(flying);
    const engine::Vec2 start = layer->convertToNodeSpace(from);
    flying->setPosition(start);

    // Out in a little swerve through a point beside the middle of the way.
    const int swerve = engine::Random::getInstance().randomInt(0, 0x7fffffff) % 200 - 100;
    // From (100, 100) to (300, 500) with a swerve of 40, the copy passes (240, 300).
    const engine::Vec2 waypoint{start.x - (start.x - target.x) * 0.5f + static_cast<float>(swerve),
                                start.y - (start.y - target.y) * 0.5f};
    // The container can be gone before the copy lands, so it is held weakly. The copy itself can
    // be a plain pointer, as the action runs on it.
    engine::WeakPtr<engine::Node> landing(node);
    engine::Sprite* self = flying;
    flying->runAction(engine::Sequence::create({engine::MoveTo::create(kFlightLeg, waypoint),
                                                engine::MoveTo::create(kFlightLeg, target),
                                                engine::CallFunc::create([self, landing] {
                                                    if (engine::Node* container = landing.get())
                                                        container->setVisible(true);
                                                    // Must stay the last step, as the copy may not
                                                    // outlive its removal.
                                                    self->removeFromParent();
                                                })}));

    // The trail is a child of the copy, so it travels with it and goes when it goes; order -1 puts
    // it behind the picture. Without the file the flight goes on bare.
    if (engine::ParticleSystem* trail = engine::ParticleSystem::create(kTrailFile)) {
        engine::Size size = flying->getContentSize();
        trail->setPosition(size.width / 2, size.height / 2);
        flying->addChild(trail, -1);
    }
}

// --- The shelf ---------------------------------------------------------------------------------

void MakeDessertView::shake(const char* name, int chosen)
{
    // Items of one kind share a name and differ by tag. With choice 3 the one tagged 3 rocks and
    // the others of that name stand still; items of other names are left alone.
    engine::Node* tool = content("tool");
    if (!tool)
        return;
    for (engine::Node* item : tool->getChildren()) {
        if (item->getName() != name)
            continue;
        if (item->getTag() == chosen) {
            // Already rocking: a second rock on top would double the swing.
            item->stopAllActions();
            KeloEffectManager::getInstance()->playShake(item);
        } else {
            // Stopping alone would leave the item tilted as the swing left it, so it is set
            // upright too.
            item->stopAllActions();
            item->setRotation(0);
        }
    }
}

void MakeDessertView::onBeiZiShake()
{
    shake("beizi", data()->getDressBeiZi());
}

void MakeDessertView::onBingJiLingShake()
{
    shake("bingjiling", data()->getDressBingJiLing());
}

void MakeDessertView::onGuoZhiShake()
{
    shake("guozhi", data()->getDressGuoZhi());
}

// --- Touches -----------------------------------------------------------------------------------

bool MakeDessertView::onTouchBegan(engine::Touch* touch, engine::Event*)
{
    // Forgets an earlier press, so that a release acts only on what this touch hit.
    setClickNode(nullptr);
    if (getIsClose())
        return false;
    const engine::Vec2 at = touch->getLocation();
    if (engine::Node* tool = content("tool")) {
        for (engine::Node* item : tool->getChildren()) {
            const std::string& name = item->getName();
            // Only these three kinds react; other children of the shelf let the touch through to
            // the checks that follow.
            if ((name == "guozhi" || name == "bingjiling" || name == "beizi") && getIsClickNode(item, at)) {
                KeloSoundManager::getInstance()->onPlayEffect(kClick);
                setClickNode(item);
                return true;
            }
        }
    }
    engine::Node* sure = content("confim/sure");
    if (getIsClickNode(sure, at)) {
        KeloSoundManager::getInstance()->onPlayEffect(kClick);
        setClickNode(sure);
        return true;
    }
    // A miss is not claimed, so the touch stays free for others.
    return false;
}

void MakeDessertView::onTouchEnded(engine::Touch*, engine::Event*)
{
    engine::Node* clicked = getClickNode();
    if (!clicked)
        return;
    setClickNode(nullptr);
    const std::string name = clicked->getName();
    KeloData* state = data();
    if (name == "guozhi") {
        // A juice is taken only with the juice cup chosen; with the other cup, or none yet, the
        // tap changes nothing.
        if (state->getDressBeiZi() != kCupJuice)
            return;
        // The item's tag is the number of the choice. It is stored first, because both the drawing
        // and the rocking read it from KeloData.
        state->setDressGuoZhi(clicked->getTag());
        addGuoZhi(true, clicked->getWorldPosition());
        onGuoZhiShake();
    } else if (name == "bingjiling") {
        // The same rule for the ice-cream: its own cup has to be chosen first.
        if (state->getDressBeiZi() != kCupIceCream)
            return;
        state->setDressBingJiLing(clicked->getTag());
        addBingJiLing(true, clicked->getWorldPosition());
        onBingJiLingShake();
    } else if (name == "beizi") {
        // A new cup may cost the flavour chosen before, which addBeiZi() sees to.
        state->setDressBeiZi(clicked->getTag());
        addBeiZi(true, clicked->getWorldPosition());
        onBeiZiShake();
    } else if (name == "sure") {
        // Opens the presentation over this scene; the move to the next scene is made from there,
        // when it is closed.
        if (MakeDessertConfimView* confirm = MakeDessertConfimView::create())
            addSUINode(confirm, ADD_UI_SCALE);
    }
}
