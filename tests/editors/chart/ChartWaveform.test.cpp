/*
 * Checks how a section of audio becomes a column of horizontal bars: the frame it starts at, the
 * frames a row takes, the scaling of a 16-bit word and the bars themselves. section150() and
 * stereo() build the input, and the bars of compute() follow from the numbers fixed in the tests
 * before it.
 */
#include "editors/chart/ChartWaveform.hpp"

#include <gtest/gtest.h>

#include <cstdint>

#include "audio/AudioBuffer.hpp"

namespace {
ChartWaveform::Section section150(double startMs, double zoom, int rows = 1280) {
    ChartWaveform::Section s;
    s.startMs = startMs;
    s.lengthInSteps = 16;
    s.stepCrochet = 100;  // 150 BPM
    s.zoom = zoom;
    s.rows = rows;
    return s;
}

// Stereo 16-bit: `frames` frames whose first channel is `left(frame)` and second a loud constant
// (which the waveform never shows).
AudioBuffer stereo(int frames, int rate, int16_t (*left)(int)) {
    // Samples are interleaved: frame i sits at 2i and 2i + 1. If the 32000 were read, bars would
    // be 156 wide (32000 / 65535 * 320).
    AudioBuffer b;
    b.sampleRate = rate;
    b.channels = 2;
    for (int i = 0; i < frames; ++i) {
        b.samples.push_back(left(i));
        b.samples.push_back(32000);
    }
    return b;
}
}  // namespace

TEST(ChartWaveform, FrameCountsOfASection) {
    struct Case {
        double startMs;
        double zoom;
        int rate;
        int lengthInSteps;
        long long start;
        long long perRow;
    };
    const Case cases[] = {
        {0, 1, 44100, 16, 0, 110},       {1600, 1, 44100, 16, 70540, 110}, {0, 2, 44100, 16, 0, 55},
        {1600, 1, 22050, 16, 35270, 55}, {0, 1, 44100, 0, 0, 110},         {0, 24, 44100, 16, 0, 4},
    };
    for (const Case& c : cases) {
        auto s = section150(c.startMs, c.zoom);
        s.lengthInSteps = c.lengthInSteps;
        // At 44100 Hz the start counts 44.0875 frames a millisecond, so 1600 ms give 70540.
        EXPECT_EQ(ChartWaveform::startFrame(s, c.rate), c.start) << c.startMs << " " << c.zoom;
        // Fractions are cut: zoom 24 takes about 110 / 24 = 4.6 frames, which becomes 4. A length
        // of 0 counts as 16 steps.
        EXPECT_EQ(ChartWaveform::framesPerRow(s, c.rate), c.perRow) << c.startMs << " " << c.zoom;
    }
    auto tiny = section150(0, 1);
    // Sixteen such steps last 0.016 ms, less than one frame, so cutting the fraction would give 0.
    tiny.stepCrochet = 0.001;
    EXPECT_EQ(ChartWaveform::framesPerRow(tiny, 44100), 1) << "at least one frame a row";
}

TEST(ChartWaveform, SampleWordsAsTheWaveformScalesThem) {
    EXPECT_DOUBLE_EQ(ChartWaveform::sampleValue(0xFFFF), 0.0);
    // Words above 0x7FFF have 65535 taken off: 32768 - 65535 = -32767. That is also why 0xFFFF
    // gives 0.
    EXPECT_DOUBLE_EQ(ChartWaveform::sampleValue(0x8000), -32767.0 / 65535);
    EXPECT_DOUBLE_EQ(ChartWaveform::sampleValue(0x7FFF), 32767.0 / 65535);
    EXPECT_DOUBLE_EQ(ChartWaveform::sampleValue(0), 0.0);
}

TEST(ChartWaveform, RowsShowTheFirstChannelAndStopAtTheSamplesOrTheCanvas) {
    // Left channel: +0.25 of full scale for the first 110 frames, -0.5 for the next 110.
    const AudioBuffer buffer = stereo(330, 44100, [](int i) -> int16_t { return i <= 110 ? 16384 : -32768; });
    // Row 1 closes on frame 110 and row 2 on frame 220; the 109 frames left are one short of a
    // fourth row.
    const auto rows = ChartWaveform::compute(buffer, section150(0, 1));
    // Frame 0 closes row 0 alone, then one row per 110 frames; the scan ends with the samples.
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].x, 160);
    EXPECT_EQ(rows[0].width, 80);  // 16384 / 65535 * 320
    EXPECT_EQ(rows[1].x, 160);
    EXPECT_EQ(rows[1].width, 80);
    EXPECT_EQ(rows[2].x, 0);  // -32767 / 65535 * 320 to the left
    // The width is just under 160 and is cut, not rounded.
    EXPECT_EQ(rows[2].width, 159);

    const auto clipped = ChartWaveform::compute(buffer, section150(0, 1, 2));
    EXPECT_EQ(clipped.size(), 2u) << "never more rows than the canvas";
    EXPECT_TRUE(ChartWaveform::compute(buffer, section150(60000, 1)).empty())
        << "a start past the end reads nothing";

    AudioBuffer empty;
    empty.sampleRate = 44100;
    empty.channels = 2;
    EXPECT_TRUE(ChartWaveform::compute(empty, section150(0, 1)).empty());
}
