/*
 * Builds the serving table, turns the photograph of the dish into a sprite that can be bitten, and
 * runs the meal on three shared fields: started_, ended_ and timeLeft_. onTouchBegan picks the
 * node under the finger and onTouchEnded acts on that node's name. The tap on "zui" shows "time",
 * and only while "time" shows do touches on the noodles count; the first of them starts the timer.
 * A meal ends through onEnd, reached from onTick when the time is up or from onBite when the last
 * target is gone. onAgain puts fields, nodes and picture back for the next meal.
 */
#include "steps/dessert/ShowView.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "app/KeloData.h"
#include "app/KeloReaderManager.h"
#include "app/KeloScreenManager.h"
#include "engine/actions/CallFunc.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/FadeTo.h"
#include "engine/actions/RepeatForever.h"
#include "engine/actions/ScaleTo.h"
#include "engine/actions/Sequence.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/events/Touch.h"
#include "engine/render/Image.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/scene/BitmapLabel.h"
#include "engine/scene/Label.h"
#include "engine/scene/RenderTexture.h"
#include "engine/scene/Sprite.h"
#include "framework/KeloBgLayer.h"
#include "framework/KeloButtonLayer.h"
#include "framework/KeloEffectLayer.h"
#include "framework/KeloEffectManager.h"
#include "framework/KeloHeadManager.h"
#include "framework/KeloSoundManager.h"
#include "framework/KeloUiLayer.h"
#include "steps/dessert/KeloEatManager.h"
#include "steps/dessert/ShowGirlView.h"

namespace {

// addMian gives the noodle sprite this name and onAgain finds it again by it, so both must use the
// same one.
constexpr const char* kPictureName = "RenderTexture";

// The factory lives inside the function, so it is built at the first call and can be set before
// this scene exists, even during static initialisation.
ShowView::RecommendPanelFactory& recommendPanelFactory()
{
    static ShowView::RecommendPanelFactory factory;
    return factory;
}

KeloData* data()
{
    return KeloData::getInstance();
}

// The picture a dish container holds, or null when it is empty.
engine::Node* pictureIn(engine::Node* container)
{
    if (!container || container->getChildren().empty())
        return nullptr;
    return container->getChildren().front();
}

// Null is allowed here and in shown(), so that callers can pass content() straight in; a missing
// node counts as hidden.
void setShown(engine::Node* node, bool shown)
{
    if (node)
        node->setVisible(shown);
}

bool shown(engine::Node* node)
{
    return node && node->isVisible();
}

// The fixed points of the pulse on the mouth and the camera.
engine::Action* pulse()
{
    // One beat lasts a second: half a second to 1.1, half a second to 0.9. Both are absolute
    // scales, so repeating them does not make the node grow or shrink over time.
    return engine::RepeatForever::create(
        engine::Sequence::create(engine::ScaleTo::create(0.5f, 1.1f), engine::ScaleTo::create(0.5f, 0.9f)));
}

} // namespace

void ShowView::setRecommendPanelFactory(RecommendPanelFactory factory)
{
    recommendPanelFactory() = std::move(factory);
}

ShowView* ShowView::create()
{
    return engine::createAutoreleased<ShowView>();
}

// The UI node must be set before addChan, which changes nodes of this view, and before addMian and
// the content() calls, which look below it. The girl is added ahead of the table, so that the
// table is laid over her.
bool ShowView::onRun()
{
    if (engine::Node* background =
            KeloReaderManager::getNodeFromStudio680_1024("9_bj.csb", ALIGN_CENTER, SCALE_COVER)) {
        setUIBgNode(background);
        // The shared background layer takes the background when there is one; otherwise it becomes
        // a child at -1, behind the girl and the table.
        if (KeloBgLayer* layer = KeloBgLayer::getInstance())
            layer->addChild(background);
        else
            addChild(background, -1);
    }
    if (ShowGirlView* girl = ShowGirlView::create()) {
        girl_ = girl;
        addChild(girl);
    }
    if (engine::Node* ui = KeloReaderManager::getNodeFromStudio680_1024("9.csb", ALIGN_BOTTOM_CENTER, SCALE_FIT)) {
        setUINode(ui);
        addChild(ui);
    }
    if (ShowGirlView* girl = girl_.get())
        girl->addChan();
    addMian();

    setTimeText(kStartTime);
    setShown(content("time"), false);
    setShown(content("again"), false);
    for (const char* name : {"zui", "save"})
        if (engine::Node* node = content(name))
            node->runAction(pulse());

    addZhuoZi(false);
    addPanZi(false, nullptr, {});
    addDaoCha(false, nullptr, {});
    addDessert();

    // The factory is read when the delay has passed, not when the scene is built, so one that is
    // set within those 1.3 s still counts. Without a factory or a UI layer nothing happens.
    runAction(engine::Sequence::create(engine::DelayTime::create(kPanelDelay), engine::CallFunc::create([] {
                                           const RecommendPanelFactory& factory = recommendPanelFactory();
                                           KeloUiLayer* layer = KeloUiLayer::getInstance();
                                           if (!factory || !layer)
                                               return;
                                           if (engine::Node* panel = factory())
                                               layer->addChild(panel);
                                       })));
    return true;
}

void ShowView::onExit()
{
    // The timer's callback holds a bare pointer to this view, so the countdown must not outlive
    // the view's time on stage.
    unschedule(kCountdownKey);
    SaveFaceView::onExit();
}

// --- The photograph on the plate -------------------------------------------------------------

engine::Image* ShowView::newPicture() const
{
    engine::RenderTexture* photo = data()->getSaveFace();
    return photo ? photo->newImage(true) : nullptr;
}

// Builds the bowl inside "mian", has onSaveFace photograph it and takes the bowl away again. With
// no noodle chosen (a selection below 1) it does nothing, and addMian has to cope with a
// photograph that is still missing.
void ShowView::takeOwnPhotograph()
{
    engine::Node* noodles = content("mian");
    KeloData* state = data();
    if (!noodles || state->getSelectNoodle() < 1)
        return;
    // The bowl as the dress-up scene lays it in "mian": the saucing bowl,
    // smaller, with the noodles, the topping and the seasoning where the
    // saucing scene put them.
    constexpr float kBowlScale = 0.56f;
    engine::Size size = noodles->getContentSize();
    engine::Sprite* bowl = engine::Sprite::create("5/wan.png");
    if (!bowl)
        return;
    engine::Size bowlSize = bowl->getContentSize();
    bowl->setScale(kBowlScale);
    // Half the scaled height plus 4 puts the bowl's lower edge 4 above the bottom of "mian": a
    // bowl 200 high is drawn 112 high, with its centre at 60.
    bowl->setPosition(size.width / 2, bowlSize.height * kBowlScale / 2 + 4);
    noodles->addChild(bowl);
    // These are points in the bowl's own unscaled space, because the pictures become its children
    // and shrink with it. For a bowl 300 high rimY is 228, so the noodles sit at 267, the
    // seasoning at 290 and the topping at 300.
    const float rimX = bowlSize.width / 2, rimY = bowlSize.height - 72;
    auto place = [&](const std::string& file, float y) {
        if (engine::Sprite* picture = engine::Sprite::create(file)) {
            picture->setPosition(rimX, y);
            bowl->addChild(picture);
        }
    };
    // Noodle 2 with flavour 3 gives "5/mian2_3.png". The noodles go in first, so that topping and
    // seasoning lie over them.
    place("5/mian" + std::to_string(state->getSelectNoodle()) + "_" + std::to_string(state->getNoodleKouWei()) + ".png",
          rimY + 39);
    // A value below 1 means that none was chosen, and then no picture is looked for.
    if (state->getNoodleCai() >= 1)
        place("5/peicai" + std::to_string(state->getNoodleCai()) + ".png", rimY + 72);
    if (state->getNoodleTiaoLiao() >= 1)
        place("5/tiao" + std::to_string(state->getNoodleTiaoLiao()) + ".png", rimY + 62);
    // The bowl has to hang in "mian" during this call and go afterwards, or it would stay under
    // the sprite that addMian adds.
    onSaveFace();
    bowl->removeFromParent();
}

// The photograph goes from render texture to editable image, is cropped, and becomes a texture and
// a sprite. The eat manager gets both the cropped image and the sprite, which must belong together
// for bites to land where they are seen.
void ShowView::addMian()
{
    engine::Node* noodles = content("mian");
    if (!noodles)
        return;
    // Clearing first lets the method run again without stacking a second picture.
    noodles->removeAllChildren();
    if (!data()->getSaveFace()) {
        engine::log("show: no photograph of the dish, photographing the noodles here");
        takeOwnPhotograph();
    }
    // Asked for again, because takeOwnPhotograph may have supplied it just now.
    engine::RenderTexture* photo = data()->getSaveFace();
    engine::Image* whole = newPicture();
    engine::Image* image = whole ? cropToNoodles(*whole) : nullptr;
    engine::Renderer* renderer = engine::Director::getInstance().getRenderer();
    engine::Texture* texture = image && renderer ? engine::Texture::create(*renderer, *image) : nullptr;
    engine::Sprite* picture = texture ? engine::Sprite::createWithTexture(texture) : nullptr;
    if (!photo || !picture) {
        engine::log("show: the noodles cannot be shown");
        return;
    }
    picture->setName(kPictureName);
    // Needs the whole photograph, not the crop, since it works out the anchor in the whole
    // picture's coordinates.
    fitPicture(picture, *whole);
    engine::Size box = noodles->getContentSize();
    engine::Size shot = photo->getContentSize();
    noodles->addChild(picture);
    picture->setPosition(box.width / 2, box.height / 2);
    // The scale comes from the size of the whole photograph too: a shot 400 wide in a box 200 wide
    // gives 0.5. Using the smaller crop here would blow the noodles up to fill the box.
    if (shot.width > 0 && shot.height > 0)
        picture->setScale(box.width / shot.width, box.height / shot.height);

    KeloEatManager* eat = KeloEatManager::getInstance();
    eat->setImage(image);
    eat->setSprite(picture);
}

namespace {

// The part of the photograph kept: what is not see-through, and one
// see-through pixel round it where the photograph has one, so that the
// picture's edges blend into nothing as the whole photograph's did.
BiteRegion keptBox(const BiteRegion& area, const engine::Image& photo)
{
    // The clamps keep the extra pixel inside the photograph. In one of 100 by 80, an area at left
    // 0, top 10, 50 wide and 70 high becomes left 0, top 9, 51 wide and 71 high: nothing is gained
    // on the left or at the bottom.
    const int left = std::max(area.left - 1, 0), top = std::max(area.top - 1, 0);
    const int right = std::min(area.left + area.width + 1, photo.getWidth());
    const int bottom = std::min(area.top + area.height + 1, photo.getHeight());
    return {left, top, right - left, bottom - top};
}

} // namespace

engine::Image* ShowView::cropToNoodles(const engine::Image& photo)
{
    // The photograph holds the box of what the dress-up scene drew, with the
    // see-through margins of its pictures; the scene keeps (and bites) only
    // the part round what shows.
    const BiteRegion box = keptBox(KeloEatManager::visibleArea(photo), photo);
    // Four bytes to a pixel, and no padding at the end of a row.
    const size_t rowBytes = static_cast<size_t>(box.width) * 4;
    std::vector<uint8_t> pixels(rowBytes * static_cast<size_t>(box.height));
    // Copied row by row, because a row of the photograph is usually longer than a row of the box.
    // With a photograph 100 wide and a box at left 5, top 9, row 0 is read from byte (9 * 100 + 5)
    // * 4 = 3620.
    for (int row = 0; row < box.height; ++row)
        std::memcpy(pixels.data() + static_cast<size_t>(row) * rowBytes,
                    photo.getData() + (static_cast<size_t>(box.top + row) * static_cast<size_t>(photo.getWidth()) +
                                       static_cast<size_t>(box.left)) *
                                          4,
                    rowBytes);
    return engine::Image::createWithRawData(box.width, box.height, pixels.data());
}

// Worked example: a photograph of 200 by 100 anchored at its centre, with noodles at left 40, top
// 20, 80 wide and 60 high. The centre lies 60 into the 80, so anchor x is 0.75; bottom is 20, so
// anchor y is (50 - 20) / 60 = 0.5.
void ShowView::fitPicture(engine::Sprite* picture, const engine::Image& photo) const
{
    engine::RenderTexture* shot = data()->getSaveFace();
    engine::Vec2 anchor = shot && shot->getSprite() ? shot->getSprite()->getAnchorPoint() : engine::Vec2(0.5f, 0.5f);
    // The sprite shows only the noodles of the kept part, and its anchor
    // moves so that the point under the photograph's anchor stays where it
    // was.
    const BiteRegion area = KeloEatManager::visibleArea(photo);
    // The same box as in cropToNoodles, which is what ties the rectangle below to the cropped
    // texture.
    const BiteRegion box = keptBox(area, photo);
    const float width = static_cast<float>(photo.getWidth()), height = static_cast<float>(photo.getHeight());
    // Image rows count from the top but anchors from the bottom, so the see-through height below
    // the noodles is needed.
    const float bottom = height - static_cast<float>(area.top + area.height);
    // The offset into the crop is 1 where keptBox could add a see-through pixel and 0 where the
    // noodles touch the photograph's edge.
    picture->setTextureRect(engine::Rect(static_cast<float>(area.left - box.left), static_cast<float>(area.top - box.top),
                                         static_cast<float>(area.width), static_cast<float>(area.height)));
    picture->setAnchorPoint({(anchor.x * width - static_cast<float>(area.left)) / static_cast<float>(area.width),
                             (anchor.y * height - bottom) / static_cast<float>(area.height)});
}

// --- The countdown ---------------------------------------------------------------------------

void ShowView::setTimeText(int value)
{
    // The label may be of either kind, depending on what the layout holds; with neither, the count
    // still runs, unseen.
    engine::Node* label = content("time/time");
    const std::string text = std::to_string(value);
    if (auto* bitmap = dynamic_cast<engine::BitmapLabel*>(label))
        bitmap->setString(text);
    else if (auto* plain = dynamic_cast<engine::Label*>(label))
        plain->setString(text);
}

// The first call comes straight from the touch that starts the meal, so 8 shows at once. The timer
// then counts from 8 to 0, which leaves about eight seconds to eat.
void ShowView::onTick()
{
    --timeLeft_;
    setTimeText(timeLeft_);
    if (timeLeft_ < 1) {
        if (ShowGirlView* girl = girl_.get())
            girl->addKu();
        onEnd();
    }
}

// Shared by both endings; the girl's mood is set by the caller. Hiding "time" stops further
// touches on the noodles, and ended_ stops a bite whose finger was already down.
void ShowView::onEnd()
{
    setShown(content("again"), true);
    setShown(content("time"), false);
    unschedule(kCountdownKey);
    ended_ = true;
}

void ShowView::onAgain()
{
    setTimeText(kStartTime);
    engine::Node* noodles = content("mian");
    setShown(noodles, true);
    // A fresh copy of the photograph is needed, since the image used so far has the bites cut out
    // of it.
    engine::Image* whole = newPicture();
    engine::Image* image = whole ? cropToNoodles(*whole) : nullptr;
    auto* picture = noodles ? dynamic_cast<engine::Sprite*>(noodles->getChildByName(kPictureName)) : nullptr;
    engine::Renderer* renderer = engine::Director::getInstance().getRenderer();
    if (image && picture && renderer) {
        if (engine::Texture* texture = engine::Texture::create(*renderer, *image)) {
            // The sprite itself is kept, with the place and scale addMian gave it; only texture,
            // rectangle and anchor are set anew.
            picture->setTexture(texture);
            fitPicture(picture, *whole);
        }
        KeloEatManager* eat = KeloEatManager::getInstance();
        // Without this the next bites would go on in the old, eaten image.
        eat->setImage(image);
        eat->setSprite(picture);
    }
    // Full opacity marks a target as not yet bitten; onBite lowers it to 254, which the eye cannot
    // tell apart.
    if (engine::Node* targets = content("flag"))
        for (engine::Node* target : targets->getChildren())
            target->setOpacity(255);
    if (ShowGirlView* girl = girl_.get())
        girl->addChan();
    started_ = false;
    ended_ = false;
    timeLeft_ = kStartTime;
    setShown(content("zui"), true);
    setShown(content("time"), false);
    setShown(content("again"), false);
    // With 1 the dessert is the "bingjiling" parts, which eating hides; otherwise it is the
    // "guozhi" picture, which fades.
    if (data()->getDressBeiZi() == 1) {
        for (const char* name : {"bingjiling/bingjiling", "bingjiling/shuiguo1", "bingjiling/shuiguo2"})
            setShown(content(name), true);
    } else if (engine::Node* juice = pictureIn(content("guozhi/guozhi"))) {
        // A fade that is still running would pull the opacity down again after the reset, so it is
        // stopped first.
        juice->stopAllActions();
        juice->setOpacity(255);
    }
}

// --- Touches ---------------------------------------------------------------------------------

bool ShowView::onTouchBegan(engine::Touch* touch, engine::Event*)
{
    // Forgets any node left from an earlier touch, so that onTouchEnded cannot act on it when this
    // touch hits nothing.
    setClickNode(nullptr);
    if (getIsClose() || !touch)
        return false;
    const engine::Vec2& at = touch->getLocation();

    engine::Node* noodles = content("mian");
    if (shown(content("time")) && getIsClickNode(noodles, at)) {
        if (ended_)
            return false;
        // Only the first touch of a meal starts the timer; without the check each further touch
        // would cost a second through the direct onTick call.
        if (!started_) {
            started_ = true;
            schedule([this](float) { onTick(); }, 1.0f, kCountdownKey);
            onTick();
        }
        // Takes away the hand that the tap on "zui" put over the noodles.
        KeloHeadManager::getInstance()->removeClickHead();
        if (ShowGirlView* girl = girl_.get())
            girl->addChi();
        setClickNode(noodles);
        return true;
    }
    for (const char* name : {"again", "back", "zui"}) {
        engine::Node* button = content(name);
        if (getIsClickNode(button, at)) {
            KeloSoundManager::getInstance()->onPlayEffect("click_btn.mp3");
            setClickNode(button);
            return true;
        }
    }
    // Kept out of the loop above, so the camera makes no click sound.
    if (engine::Node* camera = content("save"); getIsClickNode(camera, at)) {
        setClickNode(camera);
        return true;
    }
    // The picture is what must be hit, but its named container is remembered, because onTouchEnded
    // goes by the name.
    if (data()->getDressBeiZi() == 1 && getIsClickNode(pictureIn(content("bingjiling/bingjiling")), at)) {
        setClickNode(content("bingjiling"));
        return true;
    }
    engine::Node* juice = pictureIn(content("guozhi/guozhi"));
    // Anything below 255 means the juice is being drunk or is gone, so a second tap is refused.
    if (juice && juice->getOpacity() == 255 && getIsClickNode(juice, at)) {
        setClickNode(content("guozhi"));
        return true;
    }
    return false;
}

void ShowView::onBite(engine::Touch* touch)
{
    // A finger that landed just before the time ran out bites nothing.
    if (ended_)
        return;
    // The bite falls where the finger is lifted, not where it landed.
    KeloEatManager::getInstance()->onClick(touch, kBiteRadius);
    if (KeloEffectLayer* effects = KeloEffectLayer::getInstance())
        effects->addParticle("canzha.plist", touch->getLocation());
    // Set when at least one target is still whole after this bite. If two are whole and the finger
    // covers one, the other sets it and the meal goes on.
    bool left = false;
    if (engine::Node* targets = content("flag")) {
        for (engine::Node* target : targets->getChildren()) {
            if (target->getOpacity() != 255)
                continue;
            if (getIsClickNode(target, touch->getLocation()))
                target->setOpacity(254);
            else
                left = true;
        }
    }
    if (left)
        return;
    engine::Size window = engine::Director::getInstance().getWinSize();
    if (KeloEffectLayer* effects = KeloEffectLayer::getInstance())
        effects->addParticle("sanhua1.plist", engine::Vec2(window.width / 2, window.height / 2));
    KeloSoundManager::getInstance()->onPlayEffect("hecai.mp3");
    // Bites need only cover the targets, so scraps of the picture can remain; hiding the node
    // clears them. onAgain shows it again.
    setShown(content("mian"), false);
    if (ShowGirlView* girl = girl_.get())
        girl->addXiao();
    onEnd();
}

void ShowView::onTouchEnded(engine::Touch* touch, engine::Event*)
{
    engine::Node* clicked = getClickNode();
    if (!clicked || !touch)
        return;
    setClickNode(nullptr);
    const std::string name = clicked->getName();
    if (name == "mian") {
        onBite(touch);
    } else if (name == "again") {
        KeloEffectManager::getInstance()->playToBigToSmall(clicked);
        onAgain();
    } else if (name == "back") {
        KeloScreenManager::getInstance()->changeScene(SCENE_SELECT_NOODLE, true);
    } else if (name == "save") {
        // These three depend on how far the meal has gone, so their state is remembered and only
        // those that were showing come back. "save" and "back" are simply shown again.
        engine::Node* toHide[] = {content("zui"), content("again"), content("time")};
        bool wasShown[3];
        for (int i = 0; i < 3; ++i) {
            wasShown[i] = shown(toHide[i]);
            setShown(toHide[i], false);
        }
        setShown(content("save"), false);
        setShown(content("back"), false);
        if (KeloButtonLayer* bar = KeloButtonLayer::getInstance())
            bar->onSave(nullptr);
        setShown(content("save"), true);
        setShown(content("back"), true);
        for (int i = 0; i < 3; ++i)
            if (wasShown[i])
                setShown(toHide[i], true);
    } else if (name == "zui") {
        // Opens the meal without starting the clock: "time" now shows, which lets the noodles be
        // touched, and the hand points at them.
        setShown(clicked, false);
        setShown(content("time"), true);
        if (engine::Node* noodles = content("mian"))
            KeloHeadManager::getInstance()->addClickHead(noodles, HEAD_CENTER);
    } else if (name == "bingjiling") {
        for (const char* part : {"bingjiling/bingjiling", "bingjiling/shuiguo1", "bingjiling/shuiguo2"})
            setShown(content(part), false);
    } else if (name == "guozhi") {
        if (engine::Node* juice = pictureIn(content("guozhi/guozhi"))) {
            // Lowered at once rather than left to the fade, so that the check for 255 in
            // onTouchBegan already refuses the next tap.
            juice->setOpacity(254);
            juice->runAction(engine::FadeTo::create(0.5f, 0));
        }
    }
}
