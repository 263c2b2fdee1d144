#pragma once

#include <future>
#include <memory>
#include <string>
#include <vector>

#include "core/FlxTypedGroup.hpp"

class AudioBuffer;
class SoundData;
class FlxSprite;

// The waveform of a section drawn over the chart grid: rows of blue bars centred on the grid's
// half-way line, negative samples to the left, positive ones to the right. Songs are streamed when
// they play, so the editor decodes each track a second time, whole, on a worker thread; until a
// decode lands the waveform of that track draws nothing.
class ChartWaveform {
public:
    // Canvas width: the eight lanes (GRID_SIZE x 8).
    static constexpr int WIDTH = 320;
    // Half the canvas: full scale each way from the centre.
    static constexpr double HALF = 160.0;
    // Frames per ms at 44,100 Hz as the editor has always counted them (not 44.1).
    static constexpr double FRAMES_PER_MS = 44.0875;
    // Canvas tiles are at most this tall, so no texture reaches the GPU's size limit.
    static constexpr int TILE_HEIGHT = 1280;
    static constexpr uint32_t BAR_COLOR = 0xFF0000FF;

    struct Section {
        double startMs = 0;      // section start time
        int lengthInSteps = 16;  // below 1 counts as 16
        double stepCrochet = 0;  // ms per step of the section's tempo
        double zoom = 1;
        int rows = 0;  // canvas height (the grid's)
    };
    // One row of the canvas: fill x .. x + width (pixels, may be 0 wide).
    struct Row {
        int x = 0;
        int width = 0;
    };
    // The first frame of the section and the frames summed into one row.
    static long long startFrame(const Section& section, int sampleRate);
    static long long framesPerRow(const Section& section, int sampleRate);
    // The rows of the section's waveform over `buffer`'s first channel. Never reads past the
    // samples and never yields more rows than the canvas has.
    static std::vector<Row> compute(const AudioBuffer& buffer, const Section& section);
    // A 16-bit sample word as the waveform scales it: words above 32767 wrap by 65535 (so 0xFFFF
    // reads as 0), then divided by 65535.
    static double sampleValue(uint16_t word);

    ChartWaveform();
    ~ChartWaveform();

    // Starts decoding the loaded sound into track `index` (0 instrumental, 1 voices) on a worker
    // thread, from the compressed file it holds; a short sound that is decoded already is taken
    // as it is. nullptr clears the track.
    void decode(int index, const std::shared_ptr<SoundData>& sound);
    // Takes the decodes that finished; true when one landed (the caller redraws).
    bool poll();
    // Waits for the decodes in flight (tests, benchmarks).
    void wait();
    const std::shared_ptr<const AudioBuffer>& buffer(int index) const { return buffers_[index]; }
    void setBuffer(int index, std::shared_ptr<const AudioBuffer> buffer) {
        buffers_[index] = std::move(buffer);
    }

    // The canvas tiles, stacked from y 0, each WIDTH wide; add it to the grid's world.
    std::shared_ptr<FlxTypedGroup<FlxSprite>> layer;
    // Clears the canvas to `height` rows (transparent) and, when `buffer` is set, draws it.
    void draw(const AudioBuffer* buffer, const Section& section, double x);
    // Rows drawn by the last draw.
    int rowsDrawn() const { return rowsDrawn_; }

private:
    void resize(int height, double x);

    std::shared_ptr<const AudioBuffer> buffers_[2];
    std::future<std::shared_ptr<AudioBuffer>> pending_[2];
    int height_ = -1;
    int rowsDrawn_ = 0;
};
