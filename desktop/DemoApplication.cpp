/*
 * Builds one animated scene out of sprites and endlessly repeating actions, then hands it to the
 * director. The launch method sets up the view, frame interval and search folders first, since the
 * window size and the pictures depend on them. Positions are fractions of the window and sizes
 * follow one common scale factor, so the layout adapts to the window's shape. A picture that can't
 * be created is left out and the rest still appears. The two remaining methods stop and restart
 * the director's animation as the program leaves and regains the foreground.
 */
#include "desktop/DemoApplication.h"

#include <algorithm>

#include "engine/actions/CallFunc.h"
#include "engine/actions/CurveEase.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/JumpBy.h"
#include "engine/actions/MoveBy.h"
#include "engine/actions/RepeatForever.h"
#include "engine/actions/RotateBy.h"
#include "engine/actions/ScaleTo.h"
#include "engine/actions/Sequence.h"
#include "engine/actions/Spawn.h"
#include "engine/actions/TintTo.h"
#include "engine/base/Random.h"
#include "engine/director/Director.h"
#include "engine/director/GLView.h"
#include "engine/files/FileUtils.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemImage.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"

namespace desktop {

using namespace engine;

namespace {

// A sprite scaled so that it covers the whole window.
Sprite* coverSprite(const std::string& file, const Size& window)
{
    Sprite* sprite = Sprite::create(file);
    if (!sprite)
        return nullptr;
    const Size& size = sprite->getContentSize();
    // The larger ratio fills both directions and lets the other overflow. A 1000x1000 picture in a
    // 540x960 window has ratios 0.54 and 0.96; at 0.96 it is 960 wide, so 210 pixels are cut off
    // on each side.
    sprite->setScale(std::max(window.width / size.width, window.height / size.height));
    sprite->setPosition(window.width / 2, window.height / 2);
    sprite->setAnchorPoint({0.5f, 0.5f});
    return sprite;
}

// Scatters twelve stars over the upper part of the window, each with its own size, angle and tempo
// so they don't move in step.
void addTwinklingStars(Node* parent, const Size& window, float unit)
{
    auto& random = Random::getInstance();
    for (int i = 0; i < 12; ++i) {
        Sprite* star = Sprite::create("xingxing.png");
        // All stars share one picture, so if the first can't be made there is no point in trying
        // the others.
        if (!star)
            return;
        star->setPosition(window.width * random.random01(), window.height * (0.45f + 0.5f * random.random01()));
        star->setScale(unit * (0.6f + 0.8f * random.random01()));
        star->setRotation(360.0f * random.random01());
        parent->addChild(star, 1);
        float beat = 0.6f + random.random01();
        // Turning and pulsing are separate endless actions because their periods differ; in one
        // sequence they would take turns.
        star->runAction(RepeatForever::create(RotateBy::create(2.0f + random.random01() * 2, 360)));
        // getScale is read here, while the star still has its starting scale, so the pulse runs
        // between fixed ends: a star at 0.5 grows to 0.7 and returns to 0.5, one beat each way.
        star->runAction(RepeatForever::create(Sequence::create(
            {EaseSineInOut::create(ScaleTo::create(beat, star->getScale() * 1.4f)),
             EaseSineInOut::create(ScaleTo::create(beat, star->getScale()))})));
    }
}

} // namespace

// Returns true even when pictures are missing, since every sprite is checked before use.
bool DemoApplication::applicationDidFinishLaunching()
{
    Director& director = Director::getInstance();
    // A view that is already set is kept, so a host can provide its own before launch.
    if (!director.getOpenGLView())
        director.setOpenGLView(GLView::create("panfeastview"));
    director.setAnimationInterval(1.0 / 60.0);
    auto& files = FileUtils::getInstance();
    for (const char* folder : {"common", "sound", "particle"})
        files.addSearchPath(folder);

    Scene* scene = Scene::create();
    const Size window = director.getWinSize();
    // The smaller ratio keeps the layout within the window both ways: 540x960 gives 0.79 across
    // and 0.94 down, so unit is 0.79.
    const float unit = std::min(window.width / 680.0f, window.height / 1024.0f);

    // Depth order is set by the second argument of addChild: kitchen -1, stars 1, title and cook
    // 2, bowl 3, menu 4. The bowl therefore covers the part of the cook it overlaps.
    if (Sprite* kitchen = coverSprite("kaichang/bj.png", window))
        scene->addChild(kitchen, -1);
    addTwinklingStars(scene, window, unit);

    if (Sprite* title = Sprite::create("kaichang/title.png")) {
        title->setScale(unit);
        title->setPosition(window.width / 2, window.height * 0.84f);
        scene->addChild(title, 2);
        // The two moves cancel out, so the title is back at its starting height after 2.4 seconds
        // and doesn't drift over repeats.
        title->runAction(RepeatForever::create(
            Sequence::create({EaseSineInOut::create(MoveBy::create(1.2f, {0, 14 * unit})),
                              EaseSineInOut::create(MoveBy::create(1.2f, {0, -14 * unit}))})));
    }

    // Declared outside the if because the start button's callback captures it, null included.
    Sprite* cook = Sprite::create("kaichang/ren.png");
    if (cook) {
        cook->setScale(unit * 1.2f);
        // Anchored at the bottom centre, so the position is where she stands and scaling leaves
        // that point in place.
        cook->setAnchorPoint({0.5f, 0});
        cook->setPosition(window.width / 2, window.height * 0.28f);
        scene->addChild(cook, 2);
        // Eyes and eyelids are separate pictures so she can blink.
        Sprite* eyes = Sprite::create("kaichang/yanjing.png");
        Sprite* lids = Sprite::create("kaichang/yanpi.png");
        if (eyes && lids) {
            // Children are placed in the cook's own unscaled coordinates, so this is the middle of
            // her picture and they follow her scale and movement.
            const Vec2 eyeLine{cook->getContentSize().width * 0.5f, cook->getContentSize().height * 0.5f};
            eyes->setPosition(eyeLine);
            lids->setPosition(eyeLine);
            lids->setVisible(false);
            cook->addChild(eyes);
            cook->addChild(lids);
            // Makes an action that shows exactly one of the two pictures. The raw pointers stay
            // usable because both sprites are children of the cook, who runs the action.
            auto blink = [eyes, lids](bool closed) {
                return CallFunc::create([eyes, lids, closed] {
                    eyes->setVisible(!closed);
                    lids->setVisible(closed);
                });
            };
            // One round lasts 2.35 seconds, with the eyes shut for 0.15 of them.
            cook->runAction(RepeatForever::create(Sequence::create(
                {DelayTime::create(2.2f), blink(true), DelayTime::create(0.15f), blink(false)})));
        }
    }
    if (Sprite* bowl = Sprite::create("kaichang/wan.png")) {
        bowl->setScale(unit * 1.1f);
        bowl->setPosition(window.width * 0.5f, window.height * 0.25f);
        scene->addChild(bowl, 3);
    }

    // The start button: it grows when pressed, and a tap sends the cook
    // jumping with a flash of colour.
    MenuItemImage* start = MenuItemImage::create("kaichang/start.png", "kaichang/start.png", [cook](Ref*) {
        if (!cook || cook->getNumberOfRunningActions() > 0)
            return;
        // Both branches last 0.8 seconds. The zero offset brings the jump back to its starting
        // point, and the last tint, full white, restores the picture's own colours.
        cook->runAction(Spawn::create({JumpBy::create(0.8f, {0, 0}, cook->getContentSize().height * 0.25f, 2),
                                       Sequence::create({TintTo::create(0.2f, 255, 200, 120),
                                                         TintTo::create(0.6f, 255, 255, 255)})}));
    });
    if (start) {
        start->setName("demo_start");
        start->setScale(unit);
        start->setPosition(window.width / 2, window.height * 0.1f);
        start->runAction(RepeatForever::create(
            Sequence::create({EaseSineInOut::create(ScaleTo::create(0.6f, unit * 1.08f)),
                              EaseSineInOut::create(ScaleTo::create(0.6f, unit))})));
        Menu* menu = Menu::create(start);
        // With the menu at the origin, the button's position can be given in window coordinates
        // like the other sprites'.
        menu->setPosition(0, 0);
        scene->addChild(menu, 4);
    }

    director.runWithScene(scene);
    return true;
}

void DemoApplication::applicationDidEnterBackground()
{
    Director::getInstance().stopAnimation();
}

void DemoApplication::applicationWillEnterForeground()
{
    Director::getInstance().startAnimation();
}

} // namespace desktop
