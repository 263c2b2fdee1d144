/*
 * Plays generated Ogg tones through the mixer and checks both what a sound reports (time, length,
 * playing state) and the samples that come out. The parameterised tests write a tone in each
 * source's format with load, then push the mixer forward by hand with run, so playback time is
 * counted in frames mixed and not on a wall clock. Fades take another route: they move when update
 * is given seconds, even on a sound with nothing loaded. The plain fixture tests cover fades,
 * gain, and files that are missing, malformed or cut short.
 */
#include "audio/FlxSound.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "AudioTestSupport.hpp"
#include "audio/AudioBuffer.hpp"
#include "audio/SoundFade.hpp"

namespace {
struct Source {
    const char* name;
    bool streamed;
    int sampleRate;
    int channels;
};
// Both ways a sound plays (decoded whole, streamed by a worker), at the mixer's rate and not.
const Source SOURCES[] = {
    {"decoded-44k-stereo", false, 44100, 2},
    {"decoded-22k-mono", false, 22050, 1},
    {"streamed-44k-stereo", true, 44100, 2},
    {"streamed-48k-stereo", true, 48000, 2},
};

class FlxSoundTest : public AudioTest, public ::testing::WithParamInterface<Source> {
protected:
    // The rate and channel count of base are overwritten by the parameter, so a test only chooses
    // things like duration and lead-in, and the same body runs for each source.
    std::shared_ptr<FlxSound> load(const ToneSpec& base, bool looped = false) {
        ToneSpec spec = base;
        spec.sampleRate = GetParam().sampleRate;
        spec.channels = GetParam().channels;
        // Has to be set before loadFile, which is where the choice between decoding whole and
        // streaming is made. 0 makes these tones stream, 60000 keeps them decoded whole.
        SoundData::streamThreshold = GetParam().streamed ? 0.0 : 60000.0;
        auto sound = std::make_shared<FlxSound>();
        EXPECT_TRUE(sound->loadFile(tone("tone.ogg", spec), looped));
        // Without this check a change to the threshold rule could send all parameters down one
        // path and the tests would still pass.
        EXPECT_EQ(sound->data()->streamed(), GetParam().streamed);
        return sound;
    }
};
}  // namespace

// 44100 mixed frames must read as 1000 ms for the 22050 and 48000 Hz sources too, so time follows
// the output and not the count of source frames. The 4410 frames mixed while paused add nothing;
// the same number after resume adds 100 ms.
TEST_P(FlxSoundTest, TimeFollowsTheFramesMixed) {
    auto sound = load({.seconds = 2.0});
    EXPECT_NEAR(sound->length(), 2000.0, 0.1);
    sound->play();
    run(44100);  // 1 s
    EXPECT_NEAR(sound->time(), 1000.0, 0.05);

    sound->pause();
    run(4410);
    EXPECT_NEAR(sound->time(), 1000.0, 0.05) << "a paused sound does not advance";
    EXPECT_FALSE(sound->playing());

    sound->resume();
    run(4410);
    EXPECT_NEAR(sound->time(), 1100.0, 0.05);
    EXPECT_TRUE(sound->playing());
}

TEST_P(FlxSoundTest, SeekReadsBackWithinOneMillisecondInEveryState) {
    auto sound = load({.seconds = 2.0});
    // From 1980 ms there are 20 ms left, enough for the one block mixed below. Running past the
    // end would rewind the sound and time would read 0.
    const double targets[] = {0.0, 250.5, 1234.56, 1980.0};  // the last one block short of the end
    for (double target : targets) {
        sound->stop();
        sound->setTime(target);
        EXPECT_NEAR(sound->time(), target, 1.0) << "stopped, " << target;

        // The sound was just stopped, so it is started again to give pause something to act on.
        sound->play(true);
        sound->pause();
        sound->setTime(target);
        EXPECT_NEAR(sound->time(), target, 1.0) << "paused, " << target;
        sound->resume();
        // Reading the target back only shows that it was stored; mixing one block shows that
        // playback really goes on from there.
        run(BLOCK);
        EXPECT_NEAR(sound->time(), target + BLOCK / FRAMES_PER_MS, 1.0) << "resumed, " << target;

        sound->setTime(target);
        EXPECT_NEAR(sound->time(), target, 1.0) << "playing, " << target;
    }
}

TEST_P(FlxSoundTest, PlaysFromTheSeekTargetExactly) {
    // 1 s of silence, then the tone: after a seek to 900 ms it must start 100 ms in.
    auto sound = load({.seconds = 2.0, .silenceMs = 1000.0});
    // Vorbis smears an onset by a few ms (pre-echo); 256 frames (5.8 ms) allows for it while
    // still catching an off-by-a-block seek.
    const long tolerance = 256;
    // The expected onset is the silence left after the seek, in output frames: from 900 ms, 100 ms
    // x 44.1 = 4410; from 500 ms, 22050; from 1000 ms the tone is there at once.
    struct Case {
        double seekTo;
        long expectedOnset;
    };
    for (Case c : {Case{900.0, 4410}, Case{500.0, 22050}, Case{1000.0, 0}}) {
        sound->play(true);
        sound->setTime(c.seekTo);
        // 750 ms covers the latest onset, 500 ms in, and even from 1000 ms it stops at 1750 ms,
        // short of the 2 s end.
        auto out = run(44100 * 3 / 4, false);
        long onset = firstLoudFrame(out);
        EXPECT_NEAR(onset, c.expectedOnset, tolerance) << "seek to " << c.seekTo;
    }
}

// Two seconds are mixed for a 0.5 s tone, so a sound that wrongly restarted, or reported its end
// on later blocks as well, would count more than one completion.
TEST_P(FlxSoundTest, OnCompleteFiresOnceForAnEndAndNeverForALoop) {
    for (bool looped : {false, true}) {
        auto sound = load({.seconds = 0.5}, looped);
        int completions = 0;
        sound->onComplete = [&] { ++completions; };
        sound->play();
        run(44100 * 2);  // four lengths
        if (looped) {
            EXPECT_EQ(completions, 0);
            EXPECT_TRUE(sound->playing());
            EXPECT_GT(sound->time(), 0.0);
        } else {
            EXPECT_EQ(completions, 1);
            EXPECT_FALSE(sound->playing());
            EXPECT_EQ(sound->time(), 0.0) << "rewound at the end";
            sound->play();  // a second play ends a second time
            run(44100);
            EXPECT_EQ(completions, 2);
        }
    }
}

// The first pass starts at 0, not at loopTime. After 500 ms the position goes back to 200 and the
// remaining 100 ms bring it to 300; a wrap to the very start would read 100.
TEST_P(FlxSoundTest, LoopRestartsAtLoopTime) {
    auto sound = load({.seconds = 0.5}, true);
    sound->loopTime = 200.0;
    sound->play();
    run(44100 * 6 / 10);  // 600 ms: one wrap, 100 ms past it
    EXPECT_NEAR(sound->time(), 300.0, 1.0);
}

// 0.5 s of 440 Hz is 220 whole cycles, so the wave meets itself at the wrap and silence there
// can't come from the tone itself.
TEST_P(FlxSoundTest, LoopsWithoutAGap) {
    auto sound = load({.seconds = 0.5}, true);
    sound->play();
    auto out = run(44100 * 3 / 2);  // three passes, two wraps
    // A 440 Hz half-scale tone is never near zero for more than a frame or two; 32 frames
    // (0.7 ms) of silence is an underrun at the wrap.
    long run = 0, longest = 0;
    // The output is interleaved stereo, so a step of 2 looks at the left channel only. The count
    // starts over at each audible sample, which keeps ordinary zero crossings from adding up. From
    // its declaration on, the local run hides the fixture's method of that name.
    for (size_t i = 0; i < out.size(); i += 2) {
        run = std::fabs(out[i]) < 0.01f ? run + 1 : 0;
        longest = std::max(longest, run);
    }
    EXPECT_LT(longest, 32);
}

INSTANTIATE_TEST_SUITE_P(Sources, FlxSoundTest, ::testing::ValuesIn(SOURCES), [](const auto& info) {
    std::string name = info.param.name;
    // GoogleTest allows only letters, digits and underscores in a parameter name, so
    // decoded-44k-stereo becomes decoded_44k_stereo.
    std::replace(name.begin(), name.end(), '-', '_');
    return name;
});

TEST_F(AudioTest, FadeOutReachesItsVolumeAtItsDuration) {
    FlxSound sound;
    sound.setVolume(1.0);
    int done = 0;
    sound.fadeOut(1.0, 0.2, [&] { ++done; });
    for (int i = 0; i < 5; ++i) sound.update(0.1);
    // Halfway through a linear fade: 1.0 - 0.8 x 0.5 = 0.6.
    EXPECT_NEAR(sound.volume(), 0.6, 1e-9);
    EXPECT_TRUE(sound.fadeTween->active);
    for (int i = 0; i < 5; ++i) sound.update(0.1);  // ten steps of 0.1 s sum to just under 1.0
    EXPECT_DOUBLE_EQ(sound.volume(), 0.2);
    // The tween has to count that tiny shortfall as the end, or it would still be active here and
    // done would wait for another update.
    EXPECT_FALSE(sound.fadeTween->active);
    EXPECT_TRUE(sound.fadeTween->finished);
    sound.update(0.1);
    EXPECT_EQ(done, 1);
    EXPECT_DOUBLE_EQ(sound.volume(), 0.2);
}

TEST_F(AudioTest, CancelledFadeKeepsItsVolumeAndANewFadeReplacesTheOld) {
    FlxSound sound;
    sound.fadeOut(1.0, 0.0);
    sound.update(0.25);
    // A quarter of the fade has passed, so the volume is 0.75. The half second after the cancel
    // must not move it, and finished stays false, which tells a cancelled fade from a completed
    // one.
    sound.fadeTween->cancel();
    sound.update(0.5);
    EXPECT_NEAR(sound.volume(), 0.75, 1e-9);
    EXPECT_FALSE(sound.fadeTween->finished);

    auto first = sound.fadeTween;
    sound.fadeIn(1.0, 0.5, 1.0);
    EXPECT_NE(sound.fadeTween, first);
    // The new fade sets its starting volume at once, before any update.
    EXPECT_DOUBLE_EQ(sound.volume(), 0.5);
}

TEST_F(AudioTest, FadeInStartsAStoppedSound) {
    auto sound = std::make_shared<FlxSound>();
    ASSERT_TRUE(sound->loadFile(tone("a.ogg")));
    sound->fadeIn(2.0, 0.0, 0.8);
    EXPECT_TRUE(sound->playing());
    EXPECT_EQ(sound->volume(), 0.0);
    // Goes through the front end and not the sound's own update, so this also shows that a playing
    // sound is reached from there. One of two seconds gives half of 0.8.
    FlxG::sound.update(1.0);
    EXPECT_NEAR(sound->volume(), 0.4, 1e-9);
}

TEST_F(AudioTest, VolumeIsTheProductOfSoundAndGlobalVolume) {
    auto sound = std::make_shared<FlxSound>();
    ASSERT_TRUE(sound->loadFile(tone("a.ogg", {.seconds = 2.0})));
    sound->play();
    run(BLOCK * 4);
    float full = peak(run(4410));

    sound->setVolume(0.5);
    FlxG::sound.setVolume(0.5);
    run(BLOCK);  // the gain ramp
    EXPECT_NEAR(peak(run(4410)), full * 0.25f, full * 0.02f);

    FlxG::sound.setMuted(true);
    run(BLOCK);
    EXPECT_EQ(peak(run(4410)), 0.0f) << "muted";
    EXPECT_TRUE(sound->playing()) << "muting does not stop sounds";

    FlxG::sound.setMuted(false);
    run(BLOCK);
    // The level expected is a quarter of full, so anything above a fifth shows that both volumes
    // survived the muting.
    EXPECT_GT(peak(run(4410)), full * 0.2f);
}

TEST_F(AudioTest, ABadFileIsReportedAndStaysSilent) {
    auto valid = tone("valid.ogg");
    std::string header;
    {
        std::ifstream in(valid, std::ios::binary);
        header.assign(60, '\0');
        // A real file's first 60 bytes: it begins as valid Ogg, but the Vorbis headers are
        // incomplete.
        in.read(header.data(), 60);
    }
    struct Case {
        const char* name;
        std::string content;  // empty name: do not create the file
        // missing.ogg and empty.ogg both have empty content; this flag alone tells them apart.
        bool create;
    };
    const Case cases[] = {
        {"missing.ogg", "", false},
        {"empty.ogg", "", true},
        {"garbage.ogg", std::string(4096, 'x'), true},
        {"truncated.ogg", header, true},
        {"wave.ogg", "RIFF\x24\0\0\0WAVEfmt ", true},
    };
    for (const Case& c : cases) {
        traces.clear();
        std::string path = (dir.path() / c.name).string();
        if (c.create) dir.write(c.name, c.content);

        auto sound = std::make_shared<FlxSound>();
        EXPECT_FALSE(sound->loadFile(path)) << c.name;
        EXPECT_TRUE(traced(path)) << c.name << " is reported by path";
        EXPECT_FALSE(sound->loaded());
        // Play, seek and fade-in must do nothing on a sound whose load failed: time stays 0 even
        // after a seek to 500.
        sound->play();
        sound->setTime(500.0);
        sound->fadeIn(0.5);
        EXPECT_FALSE(sound->playing());
        EXPECT_EQ(sound->time(), 0.0);
        EXPECT_EQ(sound->length(), 0.0);
        EXPECT_EQ(peak(run(BLOCK * 2)), 0.0f) << c.name;

        EXPECT_EQ(FlxG::sound.play(path), nullptr) << c.name << ": the caller can report it missing";
        EXPECT_EQ(AudioBuffer::fromFile(path), nullptr);
        EXPECT_EQ(SoundData::fromFile(path), nullptr);
    }
    // None of the failed plays may leave an entry behind.
    EXPECT_EQ(FlxG::sound.list.length(), 0);
}

TEST_F(AudioTest, ATruncatedSongPlaysWhatItHasAndEnds) {
    auto valid = tone("song.ogg", {.seconds = 8.0});
    auto size = std::filesystem::file_size(valid);
    // The Vorbis headers sit at the front, so half the file still loads and the data runs out in
    // the middle of the song.
    std::filesystem::resize_file(valid, size / 2);
    SoundData::streamThreshold = 0.0;

    auto sound = std::make_shared<FlxSound>();
    ASSERT_TRUE(sound->loadFile(valid));
    int completions = 0;
    sound->onComplete = [&] { ++completions; };
    sound->play();
    // Longer than the uncut 8 s, so the end must have come wherever the data breaks off.
    run(44100 * 9);
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(sound->playing());
}
