/*
 * Exercises the shared AudioMixer and the sound clock by opening a device, by pulling the mix by
 * hand, and by stamping buffers as a device would. The clock checks depend on order: a render with
 * a time stamp gives the clock its reference, later reads count on from it, and a render without
 * one makes the clock equal the mixed position.
 */
#include "audio/AudioMixer.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>
#include <vector>

#include "AudioTestSupport.hpp"
#include "audio/SoundChannel.hpp"

using AudioMixerTest = AudioTest;

TEST_F(AudioMixerTest, OpensASmallBufferOnTheDummyDriver) {
    // The last argument 0 keeps a driver already chosen in the environment; dummy is only the
    // default, so no sound hardware is needed.
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    auto& mixer = AudioMixer::instance();
    ASSERT_TRUE(mixer.openDevice());
    EXPECT_TRUE(mixer.openDevice()) << "opening twice is harmless";
    EXPECT_LE(mixer.deviceBufferFrames(), 512);
    EXPECT_EQ(mixer.deviceSampleRate(), AudioMixer::SAMPLE_RATE);
    mixer.closeDevice();
    EXPECT_FALSE(mixer.deviceOpen());
}

TEST_F(AudioMixerTest, OpensInTheBackgroundWhileASoundStartsMeanwhile) {
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    auto& mixer = AudioMixer::instance();
    // SetUp turns this off before each test; it is on here so that starting a sound meets a device
    // opening already under way.
    mixer.autoOpenDevice = true;
    mixer.openDeviceInBackground();
    // A play meanwhile neither waits for the device nor opens a second one.
    auto sound = FlxG::sound.load(tone("meanwhile.ogg", {.seconds = 4.0}), 1.0, false, false, true);
    ASSERT_TRUE(sound);
    mixer.openDeviceInBackground();
    // Polls for about 500 * 10 ms = 5 seconds, so a device that never opens fails the test instead
    // of hanging it.
    for (int i = 0; i < 500 && !mixer.deviceOpen(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_TRUE(mixer.deviceOpen());
    EXPECT_EQ(mixer.deviceSampleRate(), AudioMixer::SAMPLE_RATE);
    EXPECT_TRUE(sound->playing());
    mixer.closeDevice();
    EXPECT_FALSE(mixer.deviceOpen());
    mixer.autoOpenDevice = false;
}

TEST_F(AudioMixerTest, ManyLoudSoundsClipInsteadOfWrapping) {
    auto path = tone("loud.ogg", {.seconds = 1.0, .amplitude = 0.9f});
    // Eight tones of amplitude 0.9 in step add up to 7.2, far beyond full scale. The lower bound
    // of 0.99 shows that the limit was really reached, not avoided by a quiet mix.
    for (int i = 0; i < 8; ++i) FlxG::sound.load(path, 1.0, true, false, true);
    auto out = run(4410);
    EXPECT_LE(peak(out), 1.0f);
    EXPECT_GT(peak(out), 0.99f);
}

TEST_F(AudioMixerTest, SoundClockMovesBetweenDeviceBuffersAndStaysWithinABufferOfTheMix) {
    auto data = SoundData::fromFile(tone("clock.ogg", {.seconds = 2.0}));
    ASSERT_TRUE(data);
    for (bool streamed : {false, true}) {
        SCOPED_TRACE(streamed ? "streamed" : "decoded");
        if (streamed) {
            // The decoded pass has to come first: the threshold is static and stays at 0 until
            // TearDown restores it.
            SoundData::streamThreshold = 0;
            data = SoundData::fromFile(tone("clock-streamed.ogg", {.seconds = 2.0}));
            ASSERT_TRUE(data);
        }
        SoundChannel channel(data);
        std::vector<float> out(BLOCK * 2);
        channel.start(0);
        constexpr int64_t T0 = 1'000'000'000;
        constexpr int64_t MS = 1'000'000;
        EXPECT_EQ(channel.clockPosition(T0 + 50 * MS), 0) << "nothing mixed yet: the clock waits";

        // Device buffers 512 frames apart, read at 240 frames a second: the clock moves on every
        // read, never backwards, never more than a buffer past what was mixed, and never more
        // than one frame's time.
        const double bufferNs = BLOCK * 1e9 / AudioMixer::SAMPLE_RATE;
        int64_t last = 0, unchanged = 0, reads = 0;
        double nextBuffer = T0;
        for (double now = T0; now < T0 + 500 * MS; now += 1e9 / 240) {
            // Renders every buffer due by now before the clock is read. Buffers are about 11.6 ms
            // apart and reads about 4.2 ms, so the clock has to count on from the last stamp
            // between buffers.
            while (nextBuffer <= now) {
                if (streamed) channel.waitBuffered(BLOCK, std::chrono::milliseconds(2000));
                channel.render(out.data(), BLOCK, static_cast<int64_t>(nextBuffer));
                nextBuffer += bufferNs;
            }
            const int64_t clock = channel.clockPosition(static_cast<int64_t>(now));
            EXPECT_LE(clock, channel.position() + BLOCK);
            if (reads++ > 0) {  // the first buffer starts the clock where it left the mix
                EXPECT_GE(clock, last);
                // At 44100 Hz a read interval is 183.75 frames, so the limit is 183 + 2 = 185; the
                // slack absorbs rounding.
                EXPECT_LE(clock - last, static_cast<int64_t>(AudioMixer::SAMPLE_RATE / 240.0) + 2);
                unchanged += clock == last;
            }
            last = clock;
        }
        EXPECT_LE(unchanged, 1) << "of " << reads << " reads";

        // A seek holds the clock at the new place until the next buffer; it counts on from where
        // that buffer left the mix.
        channel.seek(20000);
        const int64_t t1 = T0 + 600 * MS;
        EXPECT_EQ(channel.clockPosition(t1 + 5 * MS), 20000);
        if (streamed) channel.waitBuffered(BLOCK, std::chrono::milliseconds(2000));
        channel.render(out.data(), BLOCK, t1);
        // With 512-frame buffers and 220 whole frames in 5 ms, this is 20000 + 512 + 220 = 20732.
        // 50 ms would add 2205 frames, hence the cap at 21024 in the next check.
        EXPECT_EQ(channel.clockPosition(t1 + 5 * MS), 20000 + BLOCK + static_cast<int64_t>(5 * 44.1));
        EXPECT_EQ(channel.clockPosition(t1 + 50 * MS), 20000 + 2 * BLOCK)
            << "a late device: one buffer ahead";

        // Paused, or pulled by hand without a device: the position itself.
        channel.setPlaying(false);
        EXPECT_EQ(channel.clockPosition(t1 + 5 * MS), channel.position());
        channel.setPlaying(true);
        if (streamed) channel.waitBuffered(BLOCK, std::chrono::milliseconds(2000));
        channel.render(out.data(), BLOCK);
        EXPECT_EQ(channel.clockPosition(t1 + 5 * MS), channel.position());
    }
}

TEST_F(AudioMixerTest, AStandInDeviceIsFollowedAsTheAudioDeviceIs) {
    auto& mixer = AudioMixer::instance();
    constexpr int FRAMES = 256;
    mixer.beginStandInDevice(FRAMES);
    EXPECT_TRUE(mixer.deviceOpen());
    EXPECT_EQ(mixer.deviceBufferFrames(), FRAMES);
    auto sound = FlxG::sound.load(tone("stand-in.ogg", {.seconds = 2.0}), 1.0, false, false, true);
    ASSERT_TRUE(sound);

    // Buffers stamped as the device stamps them: the sound's clock reads them as the device's.
    std::vector<float> out(FRAMES * 2);
    const double bufferMs = FRAMES / FRAMES_PER_MS;
    int64_t stamp = 0;
    for (int i = 0; i < 4; ++i) {
        stamp = AudioMixer::nowNs();
        mixer.mixAsDevice(out.data(), FRAMES, stamp);
    }
    // No frame time is passed, so the mixed time checked below has to come from the four buffers:
    // 4 * 256 / 44.1, about 23.2 ms.
    FlxG::sound.update(0.0);
    ASSERT_TRUE(sound->lastCallback());
    EXPECT_EQ(sound->lastCallback()->atNs, stamp);
    EXPECT_NEAR(sound->mixedTime(), 4 * bufferMs, 1e-6);
    EXPECT_GE(sound->time(), 0.0);
    // Real time passes between the stamp and this read, so the check is a range and not an exact
    // value.
    EXPECT_LE(sound->time(), sound->mixedTime() + bufferMs);

    mixer.endStandInDevice();
    EXPECT_FALSE(mixer.deviceOpen());
    mixer.mix(out.data(), FRAMES);
    FlxG::sound.update(0.0);
    EXPECT_DOUBLE_EQ(sound->time(), sound->mixedTime()) << "pulled by hand: the position mixed";
}
