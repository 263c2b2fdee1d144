/*
 * Decodes generated Ogg tones through AudioBuffer::fromFile and checks format, size and sample
 * levels, so a wrong rate, layout or length shows up.
 */
#include "audio/AudioBuffer.hpp"

#include <gtest/gtest.h>

#include <cstdlib>

#include "AudioTestSupport.hpp"

using AudioBufferTest = AudioTest;

TEST_F(AudioBufferTest, DecodesWholeFileAtItsOwnRateAndLayout) {
    struct Case {
        int sampleRate;
        int channels;
    };
    for (Case c : {Case{44100, 2}, Case{22050, 1}, Case{48000, 2}}) {
        // 200 ms of silence, then a half-scale tone.
        auto path =
            tone("t.ogg",
                 {.sampleRate = c.sampleRate, .channels = c.channels, .seconds = 1.0, .silenceMs = 200.0});
        auto buffer = AudioBuffer::fromFile(path);
        ASSERT_NE(buffer, nullptr);
        EXPECT_EQ(buffer->sampleRate, c.sampleRate);
        EXPECT_EQ(buffer->channels, c.channels);
        EXPECT_EQ(buffer->frames(), c.sampleRate) << "exactly the samples written";
        // Two bytes per sample: 44100 stereo frames take 44100 * 2 * 2 = 176400 bytes.
        EXPECT_EQ(buffer->byteLength(), static_cast<size_t>(c.sampleRate) * c.channels * 2);
        EXPECT_NEAR(buffer->length(), 1000.0, 1e-9);

        // The first channel, as the waveform reads it.
        auto peakOf = [&](double fromMs, double toMs) {
            int p = 0;
            // Samples are interleaved, so frame f starts at f * channels; at 44100 Hz, 300 ms is
            // frame 13230.
            for (auto f = static_cast<int64_t>(fromMs * c.sampleRate / 1000);
                 f < static_cast<int64_t>(toMs * c.sampleRate / 1000); ++f)
                p = std::max(p, std::abs(static_cast<int>(buffer->samples[f * c.channels])));
            return p;
        };
        EXPECT_LT(peakOf(0, 180), 300) << c.sampleRate;  // silence, give or take coding noise
        // Half of the 16-bit full scale of 32768. The window keeps 100 ms clear of the tone's
        // onset and of its end.
        EXPECT_NEAR(peakOf(300, 900), 16384, 1600) << c.sampleRate;
    }
}
