/*
 * Drives the sound manager singleton and judges it by the calls a recording audio backend has
 * logged. The fixture's helpers boil that log down to operation names, music volumes or stopped
 * ids, so a test can compare a whole ordered list at once. Tests clear the log after their setup
 * steps, which makes later expectations cover just the calls that follow. Two pieces of manager
 * state run through the cases: the sound switch, which decides whether effects start at all, and
 * the list of running loops, which ties a file name to the backend's sound id.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/RecordingAudioBackend.h"
#include "framework/KeloSoundManager.h"
#include "tests/support/GameTestFixture.h"

namespace {

class SoundManagerTest : public testsupport::GameTestFixture {
protected:
    KeloSoundManager* sound() { return KeloSoundManager::getInstance(); }

    // Keeps the order across different operations, which a log filtered by one name cannot show.
    // The stop-all test needs this to see that the general stop comes last.
    std::vector<std::string> operations()
    {
        std::vector<std::string> names;
        for (const auto& call : audio().getCalls())
            names.push_back(call.operation);
        return names;
    }
    // Volumes sent since the last clearCalls, oldest first, so a mute followed by an unmute reads
    // {0, 1}.
    std::vector<float> volumes()
    {
        std::vector<float> values;
        for (const auto& call : audio().getCalls("setMusicVolume"))
            values.push_back(call.volume);
        return values;
    }
    std::vector<unsigned> stoppedIds()
    {
        std::vector<unsigned> ids;
        for (const auto& call : audio().getCalls("stopEffect"))
            ids.push_back(call.id);
        return ids;
    }
};

TEST_F(SoundManagerTest, SwitchMutesTheMusicInsteadOfStoppingIt)
{
    sound()->onStopSound();
    // Switching off sends a volume of 0 itself. Left in the log, it would put an extra 0 in front
    // of the volumes compared below.
    audio().clearCalls();
    sound()->onPlayBgSound("sound/bg.mp3");
    ASSERT_EQ(audio().getCalls("playMusic").size(), 1u);
    EXPECT_TRUE(audio().getCalls("playMusic")[0].loop);
    EXPECT_EQ(volumes(), std::vector<float>{0}) << "starts silent";

    sound()->onPlaySound();
    EXPECT_TRUE(sound()->getIsSoundOn());
    sound()->onStopSound();
    sound()->onPlaySound();
    // Traced in order: 0 when the track starts with the sound off, 1 for switching on, 0 for off,
    // 1 for on again.
    EXPECT_EQ(volumes(), (std::vector<float>{0, 1, 0, 1}));
    EXPECT_TRUE(audio().getCalls("stopMusic").empty());
    EXPECT_TRUE(audio().getCalls("pauseMusic").empty());
    EXPECT_EQ(audio().getCalls("playMusic").size(), 1u) << "switching back resumes, it does not restart";
}

TEST_F(SoundManagerTest, SwitchingOffForgetsLoopsSoTheirLaterStopIsHarmless)
{
    sound()->onPlayLoopEffect("dress.mp3");
    ASSERT_EQ(sound()->getLoopEffects().size(), 1u);
    sound()->onStopSound();
    EXPECT_FALSE(sound()->getIsSoundOn());
    EXPECT_TRUE(sound()->getLoopEffects().empty());
    EXPECT_EQ(audio().getCalls("stopAllEffects").size(), 1u);

    audio().clearCalls();
    // The switch has already dropped the loop's entry, so the name matches nothing and no
    // stopEffect goes out for a sound that stopAllEffects has ended.
    sound()->onStopLoopEffect("dress.mp3"); // the pour ends on its own
    sound()->onPlaySound();
    EXPECT_TRUE(stoppedIds().empty());
    EXPECT_TRUE(audio().getCalls("playEffect").empty()) << "loops do not come back with the sound";
}

TEST_F(SoundManagerTest, NothingPlaysOrIsRecordedWhileSoundIsOff)
{
    sound()->onStopSound();
    audio().clearCalls();
    sound()->onPlayEffect("click_btn.mp3");
    sound()->onPlayLoopEffect("dress.mp3");
    EXPECT_TRUE(audio().getCalls("playEffect").empty());
    // A loop that never started must leave no entry, or a later stop by name would act on a sound
    // that does not exist.
    EXPECT_TRUE(sound()->getLoopEffects().empty());
    sound()->onStopLoopEffect("dress.mp3");
    EXPECT_TRUE(stoppedIds().empty());
}

TEST_F(SoundManagerTest, EffectsPlayOnceAndLoopsLoopWithPlainSettings)
{
    sound()->onPlayEffect("click_btn.mp3");
    sound()->onPlayLoopEffect("dress.mp3");
    auto plays = audio().getCalls("playEffect");
    ASSERT_EQ(plays.size(), 2u);
    EXPECT_FALSE(plays[0].loop);
    EXPECT_TRUE(plays[1].loop);
    for (const auto& play : plays) {
        EXPECT_FLOAT_EQ(play.pitch, 1);
        EXPECT_FLOAT_EQ(play.pan, 0);
        EXPECT_FLOAT_EQ(play.gain, 1);
    }
    ASSERT_EQ(sound()->getLoopEffects().size(), 1u);
    EXPECT_EQ(sound()->getLoopEffects()[0].name, "dress.mp3");
    // The entry holds the id logged for the looping play. That link is what lets a stop by name
    // reach the right sound.
    EXPECT_EQ(sound()->getLoopEffects()[0].soundId, plays[1].id);
}

TEST_F(SoundManagerTest, NamedLoopsStopEarliestFirst)
{
    sound()->onPlayLoopEffect("dress.mp3");
    sound()->onPlayLoopEffect("click_btn.mp3");
    sound()->onPlayLoopEffect("dress.mp3");
    auto plays = audio().getCalls("playEffect");
    ASSERT_EQ(plays.size(), 3u);

    sound()->onStopLoopEffect("lingling.mp3"); // not playing
    EXPECT_TRUE(stoppedIds().empty());
    // Two entries share this name, with click_btn.mp3 between them. The first stop takes plays[0],
    // the second plays[2], and a third finds no match and sends nothing.
    sound()->onStopLoopEffect("dress.mp3");
    EXPECT_EQ(stoppedIds(), std::vector<unsigned>{plays[0].id});
    sound()->onStopLoopEffect("dress.mp3");
    EXPECT_EQ(stoppedIds(), (std::vector<unsigned>{plays[0].id, plays[2].id}));
    sound()->onStopLoopEffect("dress.mp3");
    EXPECT_EQ(stoppedIds().size(), 2u);
    ASSERT_EQ(sound()->getLoopEffects().size(), 1u);
    EXPECT_EQ(sound()->getLoopEffects()[0].name, "click_btn.mp3");
}

TEST_F(SoundManagerTest, StopAllStopsEveryLoopInOrderThenEveryEffect)
{
    sound()->onPlayLoopEffect("dress.mp3");
    sound()->onPlayLoopEffect("click_btn.mp3");
    // Copied before the log is cleared, because the ids are still needed to check which sounds
    // were stopped.
    auto plays = audio().getCalls("playEffect");
    audio().clearCalls();
    sound()->onStopAllEffect();
    // Two loops give two single stops, then one general stop that also reaches effects missing
    // from the loop list.
    EXPECT_EQ(operations(), (std::vector<std::string>{"stopEffect", "stopEffect", "stopAllEffects"}));
    EXPECT_EQ(stoppedIds(), (std::vector<unsigned>{plays[0].id, plays[1].id}));
    EXPECT_TRUE(sound()->getLoopEffects().empty());
    EXPECT_TRUE(sound()->getIsSoundOn()) << "stopping effects is not the sound switch";
}

TEST_F(SoundManagerTest, AdvertMutesOnlyWhileSoundIsOn)
{
    sound()->onStopBgSoundAD();
    sound()->onPlayBgSoundAD();
    // The sound is on here: the advert's start sends 0 and its end sends 1.
    EXPECT_EQ(volumes(), (std::vector<float>{0, 1}));

    sound()->onStopSound();
    // Removes the volume 0 sent by onStopSound, so an empty list means that neither advert call
    // touched the volume.
    audio().clearCalls();
    sound()->onStopBgSoundAD();
    sound()->onPlayBgSoundAD();
    EXPECT_TRUE(volumes().empty()) << "an advert closing must not unmute a switched-off game";
}

} // namespace
