/*
 * Sends up two waves of five balloons and plays one cheer, all set going from onRun. The loop
 * index alone decides a balloon's column, picture and wave, while riseTime draws a random duration
 * for each. The view keeps no pointer to a balloon: the action sequence on each one moves it and
 * then removes it, so no later call has to clean up.
 */
#include "interaction/StepEndView.h"

#include <string>

#include "app/KeloScreenManager.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/MoveTo.h"
#include "engine/actions/RemoveSelf.h"
#include "engine/actions/Sequence.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/director/Director.h"
#include "engine/scene/Sprite.h"
#include "framework/KeloSoundManager.h"

namespace {

constexpr const char* kCheerSound = "hecai.mp3";

// A rise time of 1.0 to 2.9 s in tenths.
float riseTime()
{
    int r = engine::Random::getInstance().randomInt(0, 0x7fffffff);
    // The remainder is 0 to 19, so r = 47 gives 7 + 10 = 17 and a rise of 1.7 s.
    return static_cast<float>(r % 20 + 10) / 10.0f;
}

} // namespace

StepEndView* StepEndView::create()
{
    return engine::createAutoreleased<StepEndView>();
}

std::vector<std::string> StepEndView::getPictures()
{
    std::vector<std::string> pictures;
    for (int k = 1; k <= kColumnCount; ++k)
        pictures.push_back("stepend/qiqiu" + std::to_string(k) + ".png");
    return pictures;
}

bool StepEndView::onRun()
{
    engine::Size win = engine::Director::getInstance().getWinSize();
    float scale = KeloScreenManager::getInstance()->getScreenSmallScale(680, 1024);

    const std::vector<std::string> pictures = getPictures();
    for (int i = 0; i < kBalloonCount; ++i) {
        // Columns count from 1: i = 0 to 4 give 1 to 5, and i = 5 starts again at 1 for the second
        // wave.
        int k = i % kColumnCount + 1;
        const std::string& file = pictures[static_cast<size_t>(k - 1)];
        engine::Sprite* balloon = engine::Sprite::create(file);
        if (!balloon) {
            engine::log("step end: no balloon %s", file.c_str());
            continue;
        }
        addChild(balloon);
        balloon->setScale(scale);

        // Centre half a balloon below the bottom edge: just out of sight.
        float halfHeight = 0.5f * balloon->getContentSize().height * balloon->getScaleY();
        float x = win.width / 6.0f * static_cast<float>(k);
        balloon->setPosition(x, -halfHeight);

        // Up by the window height plus half a balloon, so the centre meets
        // the top edge; it goes at that moment.
        float t = riseTime();
        // MoveTo takes an absolute point and the balloon's y is -halfHeight, so the halves cancel:
        // 1000 + 80 - 80 = 1000 for a window 1000 high.
        engine::Vec2 top{x, win.height + halfHeight + balloon->getPositionY()};
        engine::FiniteTimeAction* rise = engine::MoveTo::create(t, top);
        if (i < kColumnCount)
            balloon->runAction(engine::Sequence::create(rise, engine::RemoveSelf::create()));
        else
            balloon->runAction(engine::Sequence::create(
                {engine::DelayTime::create(kSecondWaveDelay), rise, engine::RemoveSelf::create()}));
    }

    KeloSoundManager::getInstance()->onPlayEffect(kCheerSound);
    return true;
}
