/*
 * Turns the dessert choices held in KeloData into pictures inside the named containers of a scene.
 * draw() shows the chosen cup, hides the other, then fills both, and each part goes through
 * fill(). getPictures() builds the same file names from the same prefixes without touching a
 * scene, so a part added to one must be added to the other. Nothing is kept between calls: the
 * choices are read afresh each time.
 */
#include "steps/dessert/DessertDrawing.h"

#include <utility>

#include "app/KeloData.h"
#include "engine/base/Log.h"
#include "engine/scene/Sprite.h"

namespace {

// The pictures of the containers: prefix + choice + ".png".
constexpr const char* kGuoZhi = "6/1/yinliao";
constexpr const char* kBingJiLing = "6/1/bingjiling";
constexpr const char* kGuoZhiShuiGuo1 = "6/1/zhuangshi2_";
constexpr const char* kGuoZhiShuiGuo2 = "6/1/zhuangshi2_xia";
constexpr const char* kBingJiLingShuiGuo1 = "6/1/zhuangshi1_qian";
constexpr const char* kBingJiLingShuiGuo2 = "6/1/zhuangshi1_hou";
constexpr const char* kGuoZhiXiGuan = "6/1/xiguan1_";
constexpr const char* kBingJiLingXiGuan = "6/1/xiguan2_";

KeloData* data()
{
    return KeloData::getInstance();
}

} // namespace

// Emptying comes before the look at the choice, so a choice of 0 clears what an earlier call put
// there. The answer is true only when a new picture went in, which MakeDessertView uses to decide
// whether there is anything to fly.
bool DessertDrawing::fill(engine::Node* container, int choice, const std::string& prefix)
{
    if (!container)
        return false;
    container->removeAllChildren();
    if (choice < 1)
        return false;
    // Prefix "6/1/xiguan1_" and choice 3 give "6/1/xiguan1_3.png".
    const std::string path = prefix + std::to_string(choice) + ".png";
    engine::Sprite* picture = engine::Sprite::create(path);
    if (!picture) {
        engine::log("dish: no picture %s", path.c_str());
        return false;
    }
    engine::Size size = container->getContentSize();
    picture->setPosition(size.width / 2, size.height / 2);
    container->addChild(picture);
    return true;
}

void DessertDrawing::draw(const Finder& find)
{
    const int cup = data()->getDressBeiZi();
    // Cup 1 is the ice-cream and cup 2 the juice; with 0, when none is chosen, both are hidden.
    if (engine::Node* iceCream = find("bingjiling"))
        iceCream->setVisible(cup == 1);
    if (engine::Node* juice = find("guozhi"))
        juice->setVisible(cup == 2);
    drawGuoZhi(find);
    drawBingJiLing(find);
    drawBingJiLingShuiGuo(find);
    drawBingJiLingXiGuan(find);
    drawGuoZhiShuiGuo(find);
    drawGuoZhiXiGuan(find);
}

void DessertDrawing::drawGuoZhi(const Finder& find)
{
    fill(find("guozhi/guozhi"), data()->getDressGuoZhi(), kGuoZhi);
}

void DessertDrawing::drawBingJiLing(const Finder& find)
{
    fill(find("bingjiling/bingjiling"), data()->getDressBingJiLing(), kBingJiLing);
}

void DessertDrawing::drawGuoZhiShuiGuo(const Finder& find)
{
    // One choice gives two pictures: fruit 4 puts "zhuangshi2_4.png" in the first container and
    // "zhuangshi2_xia4.png" in the second.
    const int fruit = data()->getDressShuiGuo();
    fill(find("guozhi/shuiguo1"), fruit, kGuoZhiShuiGuo1);
    fill(find("guozhi/shuiguo2"), fruit, kGuoZhiShuiGuo2);
}

void DessertDrawing::drawBingJiLingShuiGuo(const Finder& find)
{
    const int fruit = data()->getDressShuiGuo();
    fill(find("bingjiling/shuiguo1"), fruit, kBingJiLingShuiGuo1);
    fill(find("bingjiling/shuiguo2"), fruit, kBingJiLingShuiGuo2);
}

void DessertDrawing::drawGuoZhiXiGuan(const Finder& find)
{
    fill(find("guozhi/xiguan"), data()->getDressXiGuan(), kGuoZhiXiGuan);
}

void DessertDrawing::drawBingJiLingXiGuan(const Finder& find)
{
    fill(find("bingjiling/xiguan"), data()->getDressXiGuan(), kBingJiLingXiGuan);
}

std::vector<std::string> DessertDrawing::getPictures()
{
    const KeloData* state = data();
    // Both cups are filled; the one not chosen is hidden.
    const std::pair<const char*, int> choices[] = {
        {kGuoZhi, state->getDressGuoZhi()},
        {kBingJiLing, state->getDressBingJiLing()},
        {kGuoZhiShuiGuo1, state->getDressShuiGuo()},
        {kGuoZhiShuiGuo2, state->getDressShuiGuo()},
        {kBingJiLingShuiGuo1, state->getDressShuiGuo()},
        {kBingJiLingShuiGuo2, state->getDressShuiGuo()},
        {kGuoZhiXiGuan, state->getDressXiGuan()},
        {kBingJiLingXiGuan, state->getDressXiGuan()},
    };
    std::vector<std::string> pictures;
    // Choices below 1 are left out, as fill() puts up nothing for them. Juice 2, ice-cream 0,
    // fruit 5 and straw 1 give seven names: one juice, four fruit and two straws.
    for (const auto& [prefix, choice] : choices)
        if (choice >= 1)
            pictures.push_back(prefix + std::to_string(choice) + ".png");
    return pictures;
}
