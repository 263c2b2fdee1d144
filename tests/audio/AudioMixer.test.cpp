#include "audio/AudioMixer.hpp"

#include <gtest/gtest.h>

#include <cstdlib>

#include "AudioTestSupport.hpp"

using AudioMixerTest = AudioTest;

TEST_F(AudioMixerTest, OpensASmallBufferOnTheDummyDriver) {
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    auto& mixer = AudioMixer::instance();
    ASSERT_TRUE(mixer.openDevice());
    EXPECT_TRUE(mixer.openDevice()) << "opening twice is harmless";
    EXPECT_LE(mixer.deviceBufferFrames(), 512);
    EXPECT_EQ(mixer.deviceSampleRate(), AudioMixer::SAMPLE_RATE);
    mixer.closeDevice();
    EXPECT_FALSE(mixer.deviceOpen());
}

TEST_F(AudioMixerTest, ManyLoudSoundsClipInsteadOfWrapping) {
    auto path = tone("loud.ogg", {.seconds = 1.0, .amplitude = 0.9f});
    for (int i = 0; i < 8; ++i) FlxG::sound.load(path, 1.0, true, false, true);
    auto out = run(4410);
    EXPECT_LE(peak(out), 1.0f);
    EXPECT_GT(peak(out), 0.99f);
}
