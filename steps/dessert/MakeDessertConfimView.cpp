#include "steps/dessert/MakeDessertConfimView.h"

#include <string>

#include "app/KeloData.h"
#include "app/KeloReaderManager.h"
#include "app/KeloScreenManager.h"
#include "engine/actions/CallFunc.h"
#include "engine/actions/RepeatForever.h"
#include "engine/actions/RotateTo.h"
#include "engine/actions/Sequence.h"
#include "engine/base/Log.h"
#include "engine/events/Touch.h"
#include "engine/scene/Sprite.h"
#include "framework/KeloEffectManager.h"
#include "framework/KeloSoundManager.h"

namespace {

KeloData* data()
{
    return KeloData::getInstance();
}

// Empties container and, for a value of at least 1, puts prefix + value +
// ".png" in its middle.
void fill(engine::Node* container, int value, const std::string& prefix)
{
    if (!container)
        return;
    container->removeAllChildren();
    if (value < 1)
        return;
    engine::Sprite* picture = engine::Sprite::create(prefix + std::to_string(value) + ".png");
    if (!picture) {
        engine::log("dessert: no picture %s%d.png", prefix.c_str(), value);
        return;
    }
    engine::Size size = container->getContentSize();
    picture->setPosition(size.width / 2, size.height / 2);
    container->addChild(picture);
}

} // namespace

MakeDessertConfimView* MakeDessertConfimView::create()
{
    return engine::createAutoreleased<MakeDessertConfimView>();
}

engine::Node* MakeDessertConfimView::content(const std::string& path)
{
    engine::Node* ui = getUINode();
    engine::Node* node = ui ? ui->getChildByName("ui") : nullptr;
    return node ? node->getChildByPath(path) : nullptr;
}

bool MakeDessertConfimView::onRun()
{
    addGrayLayer();
    // Nothing behind the dialog is meant to move while it asks: drawn once.
    freezeBehind();
    engine::Node* ui = KeloReaderManager::getNodeFromStudio("7_confim.csb", ALIGN_CENTER, SCALE_FIT, 680, 1024);
    if (!ui) {
        engine::log("dessert: no scene 7_confim.csb");
        return true;
    }
    setUINode(ui);
    addChild(ui);

    const int cup = data()->getDressBeiZi();
    if (engine::Node* iceCream = content("bingjiling"))
        iceCream->setVisible(cup == 1);
    if (engine::Node* juice = content("guozhi"))
        juice->setVisible(cup == 2);
    addGuoZhi();
    addBingJiLing();
    addBingJiLingShuiGuo();
    addBingJiLingXiGuan();
    addGuoZhiShuiGuo();
    addGuoZhiXiGuan();

    engine::Node* panel = ui->getChildByName("ui");
    if (panel)
        KeloEffectManager::getInstance()->addDressUpPar(panel);
    if (engine::Node* halo = content("guang")) {
        engine::Node* turning = halo;
        halo->runAction(engine::RepeatForever::create(engine::Sequence::create(
            {engine::RotateTo::create(kHalfTurn, 180), engine::RotateTo::create(kHalfTurn, 360),
             engine::CallFunc::create([turning] { turning->setRotation(0); })})));
    }
    return true;
}

void MakeDessertConfimView::addGuoZhi()
{
    fill(content("guozhi/guozhi"), data()->getDressGuoZhi(), "6/1/yinliao");
}

void MakeDessertConfimView::addBingJiLing()
{
    fill(content("bingjiling/bingjiling"), data()->getDressBingJiLing(), "6/1/bingjiling");
}

void MakeDessertConfimView::addBingJiLingShuiGuo()
{
    const int fruit = data()->getDressShuiGuo();
    fill(content("bingjiling/shuiguo1"), fruit, "6/1/zhuangshi1_qian");
    fill(content("bingjiling/shuiguo2"), fruit, "6/1/zhuangshi1_hou");
}

void MakeDessertConfimView::addBingJiLingXiGuan()
{
    fill(content("bingjiling/xiguan"), data()->getDressXiGuan(), "6/1/xiguan2_");
}

void MakeDessertConfimView::addGuoZhiShuiGuo()
{
    const int fruit = data()->getDressShuiGuo();
    fill(content("guozhi/shuiguo1"), fruit, "6/1/zhuangshi2_");
    fill(content("guozhi/shuiguo2"), fruit, "6/1/zhuangshi2_xia");
}

void MakeDessertConfimView::addGuoZhiXiGuan()
{
    fill(content("guozhi/xiguan"), data()->getDressXiGuan(), "6/1/xiguan1_");
}

bool MakeDessertConfimView::onTouchBegan(engine::Touch* touch, engine::Event*)
{
    setClickNode(nullptr);
    // Modal: every touch is the overlay's.
    if (getIsClose())
        return true;
    engine::Node* close = content("close");
    if (getIsClickNode(close, touch->getLocation())) {
        KeloSoundManager::getInstance()->onPlayEffect("click_btn.mp3");
        setClickNode(close);
    }
    return true;
}

void MakeDessertConfimView::onTouchEnded(engine::Touch*, engine::Event*)
{
    if (!getClickNode())
        return;
    setClickNode(nullptr);
    removeSUINode(this, ADD_UI_SCALE,
                  [] { KeloScreenManager::getInstance()->changeScene(SCENE_DRESS_UP, true); });
}
