/*
 * Turns the choices held in KeloData into pictures inside the scene's named containers. Most table
 * and noodle methods look up a container by path and fill it with prefix, choice and ".png", while
 * the dessert methods hand that lookup to DessertDrawing. A tapped plate or cutlery icon first
 * goes through addListIcon, whose landing calls the same add method again without an icon, and
 * only then is the container refilled. The photograph borrows the position and scale of "mian" for
 * a measuring pass and a drawing pass, puts them back, and hands the picture to the game state.
 */
#include "steps/dessert/SaveFaceView.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "app/KeloData.h"
#include "app/KeloScreenManager.h"
#include "engine/actions/CallFunc.h"
#include "engine/actions/MoveTo.h"
#include "engine/actions/Repeat.h"
#include "engine/actions/RotateTo.h"
#include "engine/actions/Sequence.h"
#include "engine/base/Log.h"
#include "engine/base/WeakPtr.h"
#include "engine/director/Director.h"
#include "engine/render/Image.h"
#include "engine/render/Renderer.h"
#include "engine/scene/RenderTexture.h"
#include "engine/scene/Sprite.h"
#include "framework/KeloEffectLayer.h"
#include "framework/KeloEffectManager.h"
#include "interaction/KeloListIconView.h"
#include "steps/dessert/DessertDrawing.h"

namespace {

// The pictures of the containers: prefix + choice + ".png". (The plate's
// picture is spelled "pangzi".)
constexpr const char* kZhuoZi = "7/1/zhuozi";
constexpr const char* kPanZi = "7/1/pangzi";
constexpr const char* kDaoCha = "7/1/daocha";
constexpr const char* kCai = "5/peicai";
constexpr const char* kTiaoLiao = "5/tiao";

std::string choicePicture(const char* prefix, int choice)
{
    return prefix + std::to_string(choice) + ".png";
}

// Kind 2 with flavour 3 gives "5/mian2_3.png". Both getPictures and addMian build the name here,
// so the picture that is listed is the one that is shown.
std::string noodlePicture(int kind, int flavour)
{
    return "5/mian" + std::to_string(kind) + "_" + std::to_string(flavour) + ".png";
}

KeloData* data()
{
    return KeloData::getInstance();
}

} // namespace

SaveFaceView* SaveFaceView::create()
{
    return engine::createAutoreleased<SaveFaceView>();
}

// A missing UI node and a missing container give the same log line and the same null, so callers
// have to cope with null.
engine::Node* SaveFaceView::findDishNode(const std::string& path)
{
    engine::Node* ui = getUINode();
    engine::Node* node = ui ? ui->getChildByPath(path) : nullptr;
    if (!node)
        engine::log("dish: no \"%s\" in the scene", path.c_str());
    return node;
}

bool SaveFaceView::fillContainer(engine::Node* container, int choice, const char* prefix)
{
    return DessertDrawing::fill(container, choice, prefix);
}

// The finder holds a bare pointer to this view, so it must not be kept beyond the view's life. The
// dessert methods below make a fresh one for each call.
DessertDrawing::Finder SaveFaceView::dishFinder()
{
    return [this](const std::string& path) { return findDishNode(path); };
}

std::string SaveFaceView::getClothPicture(int design)
{
    return choicePicture(kZhuoZi, design);
}

std::vector<std::string> SaveFaceView::getPictures()
{
    const KeloData* state = data();
    const std::pair<const char*, int> choices[] = {
        {kZhuoZi, state->getDressZhuoZi()},
        {kPanZi, state->getDressPanZi()},
        {kDaoCha, state->getDressDaoCha()},
        {kCai, state->getNoodleCai()},
        {kTiaoLiao, state->getNoodleTiaoLiao()},
    };
    std::vector<std::string> pictures;
    // A choice of 0 has no picture and must not be listed, or the list would name a
    // "7/1/zhuozi0.png".
    for (const auto& [prefix, choice] : choices)
        if (choice >= 1)
            pictures.push_back(choicePicture(prefix, choice));
    for (std::string& picture : DessertDrawing::getPictures())
        pictures.push_back(std::move(picture));
    // Only the kind decides whether there are noodles; a flavour of 0 still yields a name, such as
    // "5/mian2_0.png".
    if (state->getSelectNoodle() >= 1)
        pictures.push_back(noodlePicture(state->getSelectNoodle(), state->getNoodleKouWei()));
    return pictures;
}

// --- The table -------------------------------------------------------------------------------

void SaveFaceView::addZhuoZi(bool withSparkle)
{
    engine::Node* container = findDishNode("zhuozi");
    fillContainer(container, data()->getDressZhuoZi(), kZhuoZi);
    if (withSparkle && container)
        KeloEffectManager::getInstance()->addDressUpPar(container);
}

// Runs in two passes when an icon is given: the first only starts the flight and leaves the old
// plate in place, the second comes from the landing with a null icon and does the refill. The
// caller's withSparkle counts only without an icon, as the landing asks for the sparkle itself.
void SaveFaceView::addPanZi(bool withSparkle, KeloListIconView* icon, const engine::Vec2& from)
{
    engine::Node* container = findDishNode("panzi");
    if (icon) {
        addListIcon(container, icon, from, "panzi");
        return;
    }
    fillContainer(container, data()->getDressPanZi(), kPanZi);
    if (withSparkle && container)
        KeloEffectManager::getInstance()->addDressUpPar(container);
}

// Takes the same two passes as addPanZi, with the name "daocha" leading the landing back here.
void SaveFaceView::addDaoCha(bool withSparkle, KeloListIconView* icon, const engine::Vec2& from)
{
    engine::Node* container = findDishNode("daocha");
    if (icon) {
        addListIcon(container, icon, from, "daocha");
        return;
    }
    fillContainer(container, data()->getDressDaoCha(), kDaoCha);
    if (withSparkle && container)
        KeloEffectManager::getInstance()->addDressUpPar(container);
}

void SaveFaceView::addListIcon(engine::Node* container, KeloListIconView* icon, const engine::Vec2& from,
                               std::string name)
{
    // When the flight cannot start, here or just below, the landing never runs and the container
    // keeps the picture it had.
    if (!container || !icon)
        return;
    KeloEffectLayer* layer = KeloEffectLayer::getInstance();
    engine::Sprite* flying = engine::Sprite::create(icon->getFileName());
    if (!layer || !flying) {
        engine::log("dish: cannot fly the icon %s", icon->getFileName().c_str());
        return;
    }
    layer->addChild(flying);
    flying->setPosition(from);
    flying->setScale(KeloScreenManager::getInstance()->getScreenSmallScale(680, 1024));

    engine::Sprite* spinner = flying;
    // One turn takes 0.15 + 0.15 = 0.3 seconds and two take 0.6, which matches kIconFlightTime, so
    // the spin ends as the icon lands. Change one and the other has to follow. The reset to 0 lets
    // the second turn start from the same angle as the first.
    flying->runAction(engine::Repeat::create(
        engine::Sequence::create({engine::RotateTo::create(0.15f, 180), engine::RotateTo::create(0.15f, 360),
                                  engine::CallFunc::create([spinner]() { spinner->setRotation(0); })}),
        2));

    // The icon hangs on the effect layer, not on this view, so it can outlive the view. In that
    // case the landing skips the refill and only removes the icon. The bare spinner pointer holds
    // because the sprite itself runs the action.
    engine::WeakPtr<SaveFaceView> weakSelf(this);
    auto land = [weakSelf, spinner, name]() {
        if (SaveFaceView* view = weakSelf.get()) {
            if (name == "zhuozi")
                view->addZhuoZi(true);
            else if (name == "panzi")
                view->addPanZi(true, nullptr, {});
            else if (name == "daocha")
                view->addDaoCha(true, nullptr, {});
        }
        spinner->removeFromParent();
    };
    // MoveTo works in the coordinates of the icon's parent, hence the conversion into the layer's
    // space. The target is fixed at take-off; a container that moves during the flight is not
    // followed.
    flying->runAction(engine::Sequence::create(
        engine::MoveTo::create(kIconFlightTime, layer->convertToNodeSpace(container->getWorldPosition())),
        engine::CallFunc::create(land)));
}

// --- The noodles -------------------------------------------------------------------------------

void SaveFaceView::addNoodleCai(bool withSparkle)
{
    engine::Node* container = findDishNode("panzi/cai");
    fillContainer(container, data()->getNoodleCai(), kCai);
    if (withSparkle && container)
        KeloEffectManager::getInstance()->addDressUpPar(container);
}

void SaveFaceView::addNoodleTiaoLiao(bool withSparkle)
{
    engine::Node* container = findDishNode("panzi/tiaoliao");
    fillContainer(container, data()->getNoodleTiaoLiao(), kTiaoLiao);
    if (withSparkle && container)
        KeloEffectManager::getInstance()->addDressUpPar(container);
}

void SaveFaceView::addMian()
{
    // The cast also gives null when the node exists but is no sprite, and then nothing changes.
    auto* noodles = dynamic_cast<engine::Sprite*>(findDishNode("mian/mian/mian"));
    if (!noodles)
        return;
    // Whatever lies on the noodles goes even when no kind is chosen; in that case the sprite keeps
    // its present texture.
    noodles->removeAllChildren();
    int kind = data()->getSelectNoodle();
    if (kind < 1)
        return;
    noodles->setTexture(noodlePicture(kind, data()->getNoodleKouWei()));
}

// --- The dessert -------------------------------------------------------------------------------

void SaveFaceView::addGuoZhi()
{
    DessertDrawing::drawGuoZhi(dishFinder());
}

void SaveFaceView::addBingJiLing()
{
    DessertDrawing::drawBingJiLing(dishFinder());
}

void SaveFaceView::addGuoZhiShuiGuo()
{
    DessertDrawing::drawGuoZhiShuiGuo(dishFinder());
}

void SaveFaceView::addBingJiLingShuiGuo()
{
    DessertDrawing::drawBingJiLingShuiGuo(dishFinder());
}

void SaveFaceView::addGuoZhiXiGuan()
{
    DessertDrawing::drawGuoZhiXiGuan(dishFinder());
}

void SaveFaceView::addBingJiLingXiGuan()
{
    DessertDrawing::drawBingJiLingXiGuan(dishFinder());
}

void SaveFaceView::addDessert()
{
    DessertDrawing::draw(dishFinder());
}

// --- The photograph ------------------------------------------------------------------------------

namespace {

// The whole pixels of the window that the drawing touches, with one pixel
// more all round (left see-through, so that the picture's edges fade into
// nothing when it is shown scaled, as they do on screen), cut to the window.
// Rows count from the bottom. Nothing drawn: the one pixel under the point.
engine::PixelBox photographBox(const engine::Rect& drawn, const engine::Size& window, const engine::Vec2& at)
{
    const int width = static_cast<int>(window.width), height = static_cast<int>(window.height);
    engine::PixelBox box;
    // For a drawing from x = 10.4 to 20.2 in a window 640 wide, x0 is 10 - 1 = 9 and x1 is 21 + 1
    // = 22, so the box is 13 pixels wide: 11 touched and one spare on each side. At the window's
    // edge the spare pixel is cut off.
    if (drawn.size.width > 0 && drawn.size.height > 0) {
        box.x0 = std::max(static_cast<int>(std::floor(drawn.getMinX())) - 1, 0);
        box.y0 = std::max(static_cast<int>(std::floor(drawn.getMinY())) - 1, 0);
        box.x1 = std::min(static_cast<int>(std::ceil(drawn.getMaxX())) + 1, width);
        box.y1 = std::min(static_cast<int>(std::ceil(drawn.getMaxY())) + 1, height);
    }
    // A drawing wholly outside the window ends up here too: from x = 700 in a window 640 wide, x0
    // is 699 but x1 is cut to 640. The single pixel keeps the width and height above zero, which
    // the anchor's division needs.
    if (box.isEmpty()) {
        // The inner max keeps the upper bound from falling below 0, since std::clamp requires
        // ordered bounds. In a window 640 wide, a point at x = 900 gives pixel 639.
        box.x0 = std::clamp(static_cast<int>(std::floor(at.x)), 0, std::max(width - 1, 0));
        box.y0 = std::clamp(static_cast<int>(std::floor(at.y)), 0, std::max(height - 1, 0));
        box.x1 = box.x0 + 1;
        box.y1 = box.y0 + 1;
    }
    return box;
}

} // namespace

// Without "mian" the earlier photograph stays in the game state. Past that check it is dropped
// first, so a later failure leaves none rather than an outdated one.
void SaveFaceView::onSaveFace()
{
    engine::Node* noodles = findDishNode("mian");
    if (!noodles)
        return;
    KeloData* state = data();
    state->setSaveFace(nullptr);
    engine::Renderer* renderer = engine::Director::getInstance().getRenderer();
    if (!renderer) {
        engine::log("dish: no renderer to photograph the noodles with");
        return;
    }

    // The noodles are photographed as they stand on screen: for the time of
    // the drawing "mian" takes its window position and on-screen scale, so
    // the anchor below lands on them whatever the scene's own scaling.
    KeloScreenManager* screens = KeloScreenManager::getInstance();
    // All of these are read before "mian" is changed, because the window position and on-screen
    // scale follow from the values overwritten below.
    const engine::Vec2 at = noodles->getWorldPosition();
    const float screenScaleX = screens->getScreenNodeScaleX(noodles);
    const float screenScaleY = screens->getScreenNodeScaleY(noodles);
    const engine::Vec2 position = noodles->getPosition();
    const float scaleX = noodles->getScaleX(), scaleY = noodles->getScaleY();
    noodles->setPosition(at);
    noodles->setScale(screenScaleX, screenScaleY);

    // The photograph is only as big as what "mian" draws in the window (the
    // bowl, the noodles and whatever lies on them), not the window: the
    // drawing is measured first, then done again into a picture of that
    // box, moved by whole pixels so that every pixel comes out as on screen.
    const engine::Size window = engine::Director::getInstance().getWinSize();
    renderer->beginMeasure();
    // The identity transform leaves out the parents, so the node's own position and scale must
    // carry its whole placement in the window.
    noodles->visit(*renderer, engine::AffineTransform::identity());
    const engine::PixelBox box = photographBox(renderer->endMeasure(), window, at);
    const engine::Vec2 corner(static_cast<float>(box.x0), static_cast<float>(box.y0));
    engine::RenderTexture* photo = engine::RenderTexture::create(box.getWidth(), box.getHeight());
    if (photo && photo->begin()) {
        // Only whole pixels are taken off, so the fraction survives: a point at 300.5 with the
        // corner at 120 is drawn at 180.5.
        noodles->setPosition(at - corner);
        photo->visit(noodles);
        photo->end();
    }
    // Put back before the null check, so that "mian" returns to its place whether or not the
    // photograph worked.
    noodles->setPosition(position);
    noodles->setScale(scaleX, scaleY);
    if (!photo) {
        engine::log("dish: no render texture for the photograph of the noodles");
        return;
    }
    state->setSaveFace(photo);

    // The anchor is where "mian" stands, in the photograph; a consumer that
    // puts it on its own "mian" sees the noodles where this scene shows them.
    if (engine::Sprite* picture = photo->getSprite())
        picture->setAnchorPoint({(at.x - corner.x) / static_cast<float>(box.getWidth()),
                                 (at.y - corner.y) / static_cast<float>(box.getHeight())});
    engine::Size size = noodles->getContentSize();
    photo->setContentSize({size.width * screenScaleX, size.height * screenScaleY});
    // Parks the photograph a full window to the left of and below this view's origin, away from
    // the dish on show.
    photo->setPosition(-window.width, -window.height);
    addChild(photo);
}
