/*
 * Exercises the SDL_mixer backend directly, without the engine above it, on generated WAV and MP3
 * files. The tests follow an effect by the id that playEffect returns, which getChannelOf turns
 * into a mixer channel, or -1 once the effect is no longer playing. Effects are looped wherever a
 * test looks at their channel later, so that none ends by itself in between.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "engine/audio/detail/SdlMixerBackend.h"
#include "tests/engine/audio/SoundFolder.h"
#include "tests/support/LogCapture.h"

namespace {

using engine::SdlMixerBackend;

// SDL_mixer on the dummy audio driver: real decoding and channel
// bookkeeping, no sound card needed and nothing heard.
class SdlMixerBackendTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ::setenv("SDL_AUDIODRIVER", "dummy", 1);
        // SDL picks its audio driver when audio is initialised, so the variable has to be set
        // before this call. The assertion is fatal: without an open mixer the test body is not
        // run.
        ASSERT_TRUE(mixer_.open()) << "the dummy driver always opens";
        wav_ = folder_.writeWav("tone.wav");
        mp3_ = folder_.writeMp3("silence.mp3");
    }

    audiotest::SoundFolder folder_;
    // Declared after folder_ and so destroyed before it, while the files the mixer was given are
    // still on disk.
    SdlMixerBackend mixer_;
    std::string wav_;
    std::string mp3_;
};

TEST_F(SdlMixerBackendTest, DecodesWavAndMp3AsEffectsAndMusic)
{
    // Both formats are tried in both roles, because effects and music are loaded by separate
    // calls.
    for (const std::string& path : {wav_, mp3_}) {
        SCOPED_TRACE(path);
        EXPECT_TRUE(mixer_.preloadEffect(path));
        EXPECT_TRUE(mixer_.preloadMusic(path));
        EXPECT_NE(mixer_.playEffect(path, false, 1.0f, 0.0f, 1.0f), 0u);
    }
}

TEST_F(SdlMixerBackendTest, UnreadableFilesFailWithALogLine)
{
    const std::vector<std::string> paths = {
        folder_.file("missing.wav"),
        folder_.writeBytes("garbage.mp3", std::string(2000, 'g')),
        folder_.writeBytes("empty.wav", ""),
        folder_.writeBytes("cut.wav", "RIFF\x24\x00\x00\x00WAVEfmt "),
    };
    for (const std::string& path : paths) {
        SCOPED_TRACE(path);
        // A fresh capture for each path, so a line logged for an earlier file cannot satisfy the
        // check.
        testsupport::LogCapture capture;
        EXPECT_FALSE(mixer_.preloadEffect(path));
        EXPECT_EQ(mixer_.playEffect(path, false, 1.0f, 0.0f, 1.0f), 0u);
        EXPECT_FALSE(mixer_.playMusic(path, true));
        EXPECT_FALSE(mixer_.isMusicPlaying());
        EXPECT_TRUE(capture.contains(path));
    }
}

TEST_F(SdlMixerBackendTest, StoppingAnIdStopsOnlyThatEffectEvenOnAReusedChannel)
{
    unsigned first = mixer_.playEffect(wav_, true, 1.0f, 0.0f, 1.0f);
    int channel = mixer_.getChannelOf(first);
    // Fatal, because the reuse check below needs a valid channel number to compare with.
    ASSERT_GE(channel, 0);
    mixer_.stopEffect(first);
    EXPECT_EQ(mixer_.getChannelOf(first), -1);

    // The freed channel is taken by the next effect; the old id must not
    // reach it.
    unsigned second = mixer_.playEffect(wav_, true, 1.0f, 0.0f, 1.0f);
    // Ids must not be reused even though channels are; with equal ids the next stop would rightly
    // silence the second effect.
    ASSERT_NE(second, first);
    EXPECT_EQ(mixer_.getChannelOf(second), channel);
    mixer_.stopEffect(first);
    EXPECT_EQ(mixer_.getChannelOf(second), channel);

    unsigned third = mixer_.playEffect(mp3_, true, 1.0f, 0.0f, 1.0f);
    EXPECT_GE(mixer_.getChannelOf(third), 0);
    mixer_.stopAllEffects();
    EXPECT_EQ(mixer_.getChannelOf(second), -1);
    EXPECT_EQ(mixer_.getChannelOf(third), -1);
}

TEST_F(SdlMixerBackendTest, GainAndEffectsVolumeSetTheChannelVolume)
{
    unsigned full = mixer_.playEffect(wav_, true, 1.0f, 0.0f, 1.0f);
    unsigned quiet = mixer_.playEffect(wav_, true, 1.0f, -1.0f, 0.5f);
    // SDL_mixer volumes run from 0 to 128. Gain 0.5 gives 64, and the pan of -1 must not change
    // that figure.
    EXPECT_EQ(mixer_.getChannelVolume(mixer_.getChannelOf(full)), 128);
    EXPECT_EQ(mixer_.getChannelVolume(mixer_.getChannelOf(quiet)), 64);

    mixer_.setEffectsVolume(0.5f);  // reaches effects already playing
    EXPECT_EQ(mixer_.getChannelVolume(mixer_.getChannelOf(full)), 64);
    // Gain and effects volume multiply: 128 * 0.5 * 0.5 = 32.
    EXPECT_EQ(mixer_.getChannelVolume(mixer_.getChannelOf(quiet)), 32);
    // Started after the change, so a new effect has to take on the current effects volume as well.
    unsigned later = mixer_.playEffect(wav_, true, 1.0f, 1.0f, 1.0f);
    EXPECT_EQ(mixer_.getChannelVolume(mixer_.getChannelOf(later)), 64);
}

TEST_F(SdlMixerBackendTest, UnloadStopsEffectsOfThatFileAndLaterPlaysReload)
{
    unsigned tone = mixer_.playEffect(wav_, true, 1.0f, 0.0f, 1.0f);
    // The control: an effect of another file has to survive the unload.
    unsigned silence = mixer_.playEffect(mp3_, true, 1.0f, 0.0f, 1.0f);
    mixer_.unloadEffect(wav_);
    EXPECT_EQ(mixer_.getChannelOf(tone), -1);
    EXPECT_GE(mixer_.getChannelOf(silence), 0);
    // The file is no longer loaded, so this play has to read it from disk again.
    unsigned again = mixer_.playEffect(wav_, true, 1.0f, 0.0f, 1.0f);
    EXPECT_GE(mixer_.getChannelOf(again), 0);
}

TEST_F(SdlMixerBackendTest, WhenEveryChannelIsBusyThePlayFailsWithZero)
{
    // Looping effects hold their channels, so after this loop none is free for one more.
    for (int i = 0; i < SdlMixerBackend::CHANNELS; ++i)
        ASSERT_NE(mixer_.playEffect(wav_, true, 1.0f, 0.0f, 1.0f), 0u) << i;
    testsupport::LogCapture capture;
    EXPECT_EQ(mixer_.playEffect(wav_, true, 1.0f, 0.0f, 1.0f), 0u);
    EXPECT_TRUE(capture.contains("channels busy"));
}

TEST_F(SdlMixerBackendTest, MusicPlaysPausesResumesAndStops)
{
    ASSERT_TRUE(mixer_.playMusic(mp3_, true));
    EXPECT_TRUE(mixer_.isMusicPlaying());
    mixer_.pauseMusic();
    EXPECT_FALSE(mixer_.isMusicPlaying());
    mixer_.resumeMusic();
    EXPECT_TRUE(mixer_.isMusicPlaying());
    // A new track replaces the old one.
    ASSERT_TRUE(mixer_.playMusic(wav_, true));
    EXPECT_TRUE(mixer_.isMusicPlaying());
    mixer_.stopMusic();
    EXPECT_FALSE(mixer_.isMusicPlaying());
}

} // namespace
