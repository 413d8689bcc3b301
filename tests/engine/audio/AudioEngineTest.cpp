/*
 * Drives the AudioEngine singleton and checks what it hands to its backend. The fixture installs a
 * RecordingAudioBackend; its tests call the engine, then read the recorded operations back with
 * their paths, arguments, order and ids. The two tests outside the fixture let the engine choose
 * its own backend and steer that choice through SDL_AUDIODRIVER. The engine and FileUtils are
 * process-wide, so both are destroyed at the end of each test to keep search paths, volumes and
 * backends from leaking into the next.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "engine/audio/AudioEngine.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/files/FileUtils.h"
#include "tests/engine/audio/SoundFolder.h"
#include "tests/support/LogCapture.h"

namespace {

using engine::AudioEngine;
using engine::RecordingAudioBackend;

// The facade over a recording backend, with the game's search-path layout:
// sounds under "sound/" found by their bare names.
class AudioEngineTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // One byte per file is enough: the names have to resolve, but nothing on the recording
        // path decodes the contents.
        folder_.makeFolder("sound");
        folder_.writeBytes("sound/click_btn.mp3", "x");
        folder_.writeBytes("sound/bg.mp3", "x");
        folder_.writeBytes("sound/pour.mp3", "x");
        // With the temporary folder as root and "sound" as a search path, "pour.mp3" and
        // "sound/pour.mp3" both lead to the same file.
        engine::FileUtils::getInstance().setResourceRoot(folder_.path().string());
        engine::FileUtils::getInstance().addSearchPath("sound");
        auto backend = std::make_unique<RecordingAudioBackend>();
        // The raw pointer has to be taken before the move, which leaves backend empty.
        recorder_ = backend.get();
        audio()->setBackend(std::move(backend));
    }

    void TearDown() override
    {
        // Runs before folder_ is destroyed, so the sound files still exist while the engine shuts
        // down.
        AudioEngine::destroyInstance();
        engine::FileUtils::destroyInstance();
    }

    static AudioEngine* audio() { return &AudioEngine::getInstance(); }
    // The full path that a sound's bare name should resolve to.
    std::string sound(const std::string& name) const { return folder_.file("sound/" + name); }

    audiotest::SoundFolder folder_;
    // Borrowed from the engine, which owns the backend. It dangles once the engine is destroyed or
    // is given another backend.
    RecordingAudioBackend* recorder_ = nullptr;
};

TEST_F(AudioEngineTest, EffectsReachTheBackendWithResolvedPathsArgumentsAndIds)
{
    const struct {
        const char* name;
        // Differs from name only where the caller already wrote the folder: "sound/pour.mp3" must
        // not be looked up as "sound/sound/pour.mp3".
        const char* foundAs;  // under sound/
        bool loop;
        float pitch, pan, gain;
        // Pan is held to -1..1 and gain to 0..1, so the last row's -7 and 3 arrive as -1 and 1.
        // Pitch has no expected twin because it has to arrive as given.
        float expectedPan, expectedGain;
    } cases[] = {
        {"click_btn.mp3", "click_btn.mp3", false, 1.0f, 0.0f, 1.0f, 0.0f, 1.0f},
        {"pour.mp3", "pour.mp3", true, 1.5f, -0.5f, 0.25f, -0.5f, 0.25f},
        {"sound/pour.mp3", "pour.mp3", false, 0.5f, 1.0f, 0.0f, 1.0f, 0.0f},
        {"click_btn.mp3", "click_btn.mp3", false, 1.0f, -7.0f, 3.0f, -1.0f, 1.0f},  // clamped
    };
    // Zero is the id of a failed play, so the first comparison also proves that the first play
    // succeeded. Later ids have to keep rising.
    unsigned previous = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Drops the previous row's call, so that calls[0] below belongs to this row.
        recorder_->clearCalls();
        unsigned id = audio()->playEffect(c.name, c.loop, c.pitch, c.pan, c.gain);
        EXPECT_GT(id, previous);
        previous = id;
        const auto& calls = recorder_->getCalls();
        // Fatal, because the lines after it index the first call.
        ASSERT_EQ(calls.size(), 1u);
        EXPECT_EQ(calls[0].operation, "playEffect");
        EXPECT_EQ(calls[0].file, sound(c.foundAs));
        EXPECT_EQ(calls[0].loop, c.loop);
        EXPECT_FLOAT_EQ(calls[0].pitch, c.pitch);
        EXPECT_FLOAT_EQ(calls[0].pan, c.expectedPan);
        EXPECT_FLOAT_EQ(calls[0].gain, c.expectedGain);
        // The id returned to the caller has to be the one the backend knows, or a later stopEffect
        // would miss its sound.
        EXPECT_EQ(calls[0].id, id);
    }
}

TEST_F(AudioEngineTest, DefaultEffectIsOneShotAtNeutralSettings)
{
    audio()->playEffect("click_btn.mp3");
    // Asking by operation name leaves out whatever else the backend was told.
    auto plays = recorder_->getCalls("playEffect");
    ASSERT_EQ(plays.size(), 1u);
    EXPECT_FALSE(plays[0].loop);
    EXPECT_FLOAT_EQ(plays[0].pitch, 1.0f);
    EXPECT_FLOAT_EQ(plays[0].pan, 0.0f);
    EXPECT_FLOAT_EQ(plays[0].gain, 1.0f);
}

TEST_F(AudioEngineTest, LoopsAreStoppedByTheirOwnId)
{
    // The same file is looped twice, so the file name alone could not tell which loop to stop.
    unsigned first = audio()->playEffect("pour.mp3", true);
    unsigned second = audio()->playEffect("pour.mp3", true);
    ASSERT_NE(first, second);
    audio()->stopEffect(first);
    audio()->stopEffect(0);  // the id of a failed play: nothing to stop
    audio()->stopAllEffects();

    const auto& calls = recorder_->getCalls();
    // Two plays, one stop and one stop-all. The stop for id 0 is filtered out by the engine; if it
    // were passed on, there would be five.
    ASSERT_EQ(calls.size(), 4u);
    EXPECT_EQ(calls[2].operation, "stopEffect");
    EXPECT_EQ(calls[2].id, first);
    EXPECT_EQ(calls[3].operation, "stopAllEffects");
}

TEST_F(AudioEngineTest, MissingSoundsLogAndReachNoBackend)
{
    testsupport::LogCapture capture;
    // The names differ between the play and preload calls, so each expected log line can be tied
    // to the call that wrote it.
    EXPECT_EQ(audio()->playEffect("nope.mp3"), 0u);
    EXPECT_EQ(audio()->playEffect(""), 0u);
    EXPECT_FALSE(audio()->playBackgroundMusic("nope_bg.mp3"));
    EXPECT_FALSE(audio()->preloadEffect("nope_pre.mp3"));
    EXPECT_FALSE(audio()->preloadBackgroundMusic("nope_music.mp3"));
    // Unloading returns nothing, so the empty call list below is the check that it went no further
    // than the lookup.
    audio()->unloadEffect("nope.mp3");
    // The name is resolved before the backend is involved, so a missing file leaves no trace
    // there.
    EXPECT_TRUE(recorder_->getCalls().empty());
    EXPECT_FALSE(audio()->isBackgroundMusicPlaying());
    for (const char* name : {"nope.mp3", "nope_bg.mp3", "nope_pre.mp3", "nope_music.mp3"})
        EXPECT_TRUE(capture.contains(name)) << name;
}

TEST_F(AudioEngineTest, MusicStateFollowsPlayPauseResumeStop)
{
    EXPECT_TRUE(audio()->playBackgroundMusic("bg.mp3"));
    EXPECT_TRUE(audio()->isBackgroundMusicPlaying());
    // Paused music counts as not playing, the same answer as after a stop; only the effect of a
    // later resume tells the two apart.
    audio()->pauseBackgroundMusic();
    EXPECT_FALSE(audio()->isBackgroundMusicPlaying());
    audio()->resumeBackgroundMusic();
    EXPECT_TRUE(audio()->isBackgroundMusicPlaying());
    audio()->stopBackgroundMusic();
    EXPECT_FALSE(audio()->isBackgroundMusicPlaying());
    audio()->resumeBackgroundMusic();  // nothing to resume after a stop
    EXPECT_FALSE(audio()->isBackgroundMusicPlaying());

    auto plays = recorder_->getCalls("playMusic");
    // Still one play after the pause and resume: resuming continues the track instead of starting
    // it again.
    ASSERT_EQ(plays.size(), 1u);
    EXPECT_EQ(plays[0].file, sound("bg.mp3"));
    EXPECT_TRUE(plays[0].loop);  // music loops unless told otherwise
    audio()->playBackgroundMusic("bg.mp3", false);
    // The newest play is last in the list; the looping one from the start of the test is still
    // ahead of it.
    EXPECT_FALSE(recorder_->getCalls("playMusic").back().loop);
}

TEST_F(AudioEngineTest, VolumesAreClampedKeptAndPassedOn)
{
    const struct {
        // The value asked for and the value after clamping to 0..1: 1.5 is kept as 1 and -0.2 as
        // 0.
        float set, kept;
    } cases[] = {{0.4f, 0.4f}, {0.0f, 0.0f}, {1.5f, 1.0f}, {-0.2f, 0.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.set);
        // Each setter must produce one call of its own per row, so calls from earlier rows are
        // cleared.
        recorder_->clearCalls();
        audio()->setBackgroundMusicVolume(c.set);
        audio()->setEffectsVolume(c.set);
        EXPECT_FLOAT_EQ(audio()->getBackgroundMusicVolume(), c.kept);
        EXPECT_FLOAT_EQ(audio()->getEffectsVolume(), c.kept);
        auto music = recorder_->getCalls("setMusicVolume");
        auto effects = recorder_->getCalls("setEffectsVolume");
        ASSERT_EQ(music.size(), 1u);
        ASSERT_EQ(effects.size(), 1u);
        // The backend gets the clamped value, not the raw one, so it has no need to clamp again
        // for these inputs.
        EXPECT_FLOAT_EQ(music[0].volume, c.kept);
        EXPECT_FLOAT_EQ(effects[0].volume, c.kept);
    }
}

TEST_F(AudioEngineTest, PreloadAndUnloadUseTheResolvedPath)
{
    EXPECT_TRUE(audio()->preloadEffect("click_btn.mp3"));
    EXPECT_TRUE(audio()->preloadBackgroundMusic("bg.mp3"));
    // Unloading has to resolve to the same path as the preload did, or the backend could not match
    // the two.
    audio()->unloadEffect("click_btn.mp3");
    const auto& calls = recorder_->getCalls();
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[0].operation, "preloadEffect");
    EXPECT_EQ(calls[0].file, sound("click_btn.mp3"));
    EXPECT_EQ(calls[1].operation, "preloadMusic");
    EXPECT_EQ(calls[1].file, sound("bg.mp3"));
    EXPECT_EQ(calls[2].operation, "unloadEffect");
    EXPECT_EQ(calls[2].file, sound("click_btn.mp3"));
}

// The journal counts what the game asked to play by the name it used, across
// a change of backend and for files that could not be played.
TEST_F(AudioEngineTest, PlayJournalCountsMusicAndEffectsByTheNameGiven)
{
    audio()->playBackgroundMusic("bg.mp3");
    audio()->playEffect("click_btn.mp3");
    // The same file under another name: it gets its own count instead of adding to
    // "click_btn.mp3".
    audio()->playEffect("sound/click_btn.mp3");
    // Replaces the fixture's backend, so recorder_ must not be used after this point in the test.
    audio()->setBackend(std::make_unique<RecordingAudioBackend>());
    audio()->playEffect("click_btn.mp3");
    // The play fails, yet it still counts, because the journal notes the request and not its
    // outcome.
    audio()->playEffect("nope.mp3");
    audio()->preloadEffect("pour.mp3");  // preloading is not playing
    audio()->stopAllEffects();

    EXPECT_EQ(audio()->getPlayCount("bg.mp3"), 1);
    EXPECT_EQ(audio()->getPlayCount("click_btn.mp3"), 2);
    EXPECT_EQ(audio()->getPlayCount("sound/click_btn.mp3"), 1);
    EXPECT_EQ(audio()->getPlayCount("nope.mp3"), 1);
    EXPECT_EQ(audio()->getPlayCount("pour.mp3"), 0);
    // Five plays but four entries: the journal holds one entry per name, and "click_btn.mp3" was
    // played twice.
    EXPECT_EQ(audio()->getPlayJournal().size(), 4u);

    audio()->clearPlayJournal();
    EXPECT_EQ(audio()->getPlayCount("click_btn.mp3"), 0);
    EXPECT_TRUE(audio()->getPlayJournal().empty());
}

// Without a usable sound device the engine still answers, through the
// recording backend, and says so once.
TEST(AudioEngineDefaultBackendTest, FallsBackToRecordingWhenNoDeviceOpens)
{
    const char* saved = std::getenv("SDL_AUDIODRIVER");
    // Copied at once, because the pointer from getenv may not survive the setenv below. After
    // this, saved is only tested for null, to tell an unset variable from an empty one.
    std::string previous = saved ? saved : "";
    ::setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    {
        testsupport::LogCapture capture;
        // No backend was set, so asking for it makes the engine open its default one, with the
        // driver name set above.
        engine::AudioBackend* backend = AudioEngine::getInstance().getBackend();
        EXPECT_NE(dynamic_cast<RecordingAudioBackend*>(backend), nullptr);
        EXPECT_TRUE(capture.contains("no sound device"));
        audiotest::SoundFolder folder;
        std::string path = folder.writeBytes("tick.wav", "x");
        // A full path is used because this test sets up no search path.
        EXPECT_NE(AudioEngine::getInstance().playEffect(path), 0u);
    }
    // The driver is read when a backend opens, so the engine is dropped here and the variable is
    // put back afterwards.
    AudioEngine::destroyInstance();
    engine::FileUtils::destroyInstance();
    if (saved)
        ::setenv("SDL_AUDIODRIVER", previous.c_str(), 1);
    else
        ::unsetenv("SDL_AUDIODRIVER");
}

// Opening on a worker thread: preloads asked for meanwhile are done there,
// volumes set meanwhile reach the device, and the first play waits for it.
// Without a device the same calls land on the recording fallback.
TEST(AudioEngineDefaultBackendTest, BackgroundOpenKeepsPreloadsAndVolumesAndServesTheFirstPlay)
{
    const char* saved = std::getenv("SDL_AUDIODRIVER");
    std::string previous = saved ? saved : "";
    // The same calls run once with a device that opens and once with one that cannot, and the
    // caller must see no difference in the results.
    for (const char* driver : {"dummy", "no-such-driver"}) {
        SCOPED_TRACE(driver);
        ::setenv("SDL_AUDIODRIVER", driver, 1);
        testsupport::LogCapture capture;
        audiotest::SoundFolder folder;
        // A real WAV, since with the dummy driver the file is decoded rather than merely recorded.
        std::string tone = folder.writeWav("tone.wav");
        AudioEngine& audio = AudioEngine::getInstance();
        audio.openInBackground();
        // The worker may or may not have finished by now; the checks below have to hold in either
        // case.
        audio.setEffectsVolume(0.25f);
        EXPECT_TRUE(audio.preloadEffect(tone));
        EXPECT_NE(audio.playEffect(tone), 0u);
        // Not a race: the play above waits for the opening to end before it returns.
        EXPECT_FALSE(audio.isOpening());
        engine::AudioBackend* backend = audio.getBackend();
        bool fellBack = dynamic_cast<RecordingAudioBackend*>(backend) != nullptr;
        EXPECT_EQ(fellBack, std::string(driver) != "dummy");
        EXPECT_FLOAT_EQ(audio.getEffectsVolume(), 0.25f);
        // Only the recorder can show which volume reached the backend, so this part is skipped for
        // the dummy driver.
        if (auto* recorder = dynamic_cast<RecordingAudioBackend*>(backend)) {
            auto volumes = recorder->getCalls("setEffectsVolume");
            ASSERT_FALSE(volumes.empty());
            EXPECT_FLOAT_EQ(volumes.back().volume, 0.25f) << "the volume set while opening reaches the backend";
        }
        audio.openInBackground(); // a backend is there: nothing starts
        EXPECT_FALSE(audio.isOpening());
        // Destroyed in each round, so the next one opens a backend again and picks up the new
        // driver name.
        AudioEngine::destroyInstance();
    }
    // Torn down while the open is still under way: nothing leaks or hangs.
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    // No call that waits comes between these two, so the destruction itself has to cope with a
    // worker that is still opening.
    AudioEngine::getInstance().openInBackground();
    AudioEngine::destroyInstance();
    engine::FileUtils::destroyInstance();
    if (saved)
        ::setenv("SDL_AUDIODRIVER", previous.c_str(), 1);
    else
        ::unsetenv("SDL_AUDIODRIVER");
}

} // namespace
