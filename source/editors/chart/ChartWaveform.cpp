/*
 * Turns decoded audio into a column of horizontal bars, one pixel row per slice of time, for the
 * section on screen. decode() fills one of two buffer slots, at once or on a worker thread, and
 * poll() collects finished work. draw() takes a buffer from its caller, has compute() reduce it to
 * rows and paints these onto a stack of tiles. A section's rows value sets both the number of bars
 * and the height of the stack.
 */
#include "editors/chart/ChartWaveform.hpp"

#include <algorithm>
#include <cmath>

#include "audio/AudioBuffer.hpp"
#include "audio/SoundData.hpp"
#include "core/NumberCast.hpp"
#include "gfx/FlxGraphic.hpp"
#include "gfx/FlxSprite.hpp"

namespace {
// Sample rate the editor's frame counts are written for.
constexpr double REFERENCE_RATE = 44100.0;
// Frames of one row: a sixteenth of a step, stretched by 1.1, as the editor has always drawn them.
constexpr double ROW_SPAN = 1.1 * 0.0625;
constexpr uint32_t CLEAR = 0x00FFFFFF;
}  // namespace

long long ChartWaveform::startFrame(const Section& section, int sampleRate) {
    const double rateFactor = sampleRate / REFERENCE_RATE;
    return Std::toInt64(std::trunc(section.startMs * FRAMES_PER_MS * rateFactor));
}

// At 44100 Hz, 16 steps of 100 ms at zoom 1 give 1600 * 0.06875 = 110 frames, and zoom 2 gives 55.
// The result is at least 1 because compute() divides by it.
long long ChartWaveform::framesPerRow(const Section& section, int sampleRate) {
    const double rateFactor = sampleRate / REFERENCE_RATE;
    const int steps = section.lengthInSteps >= 1 ? section.lengthInSteps : 16;
    const double zoom = section.zoom > 0 ? section.zoom : 1;
    const double frames = std::trunc(steps * section.stepCrochet * rateFactor * ROW_SPAN / zoom);
    return std::isfinite(frames) && frames >= 1 ? Std::toInt64(frames) : 1;
}

// Reads the word as signed and scales it to about -0.5 to 0.5: 16384 gives 0.25 and 32768 gives
// -32767 / 65535. Each side of a bar thus stays within half of WIDTH.
double ChartWaveform::sampleValue(uint16_t word) {
    double value = word;
    if (value > 32767.5) value -= 65535;
    return value / 65535;
}

std::vector<ChartWaveform::Row> ChartWaveform::compute(const AudioBuffer& buffer, const Section& section) {
    std::vector<Row> rows;
    if (buffer.sampleRate <= 0 || section.rows <= 0) return rows;
    long long frame = std::max(0LL, startFrame(section, buffer.sampleRate));
    const long long perRow = framesPerRow(section, buffer.sampleRate);
    // The editor reads 4 bytes per frame: two 16-bit words, the first of which it shows.
    const long long words = static_cast<long long>(buffer.samples.size());
    double low = 0, high = 0;
    for (; frame * 2 < words && static_cast<int>(rows.size()) < section.rows; ++frame) {
        const double sample =
            sampleValue(static_cast<uint16_t>(buffer.samples[static_cast<size_t>(frame * 2)]));
        if (sample > 0)
            high = std::max(high, sample);
        else if (sample < 0)
            low = std::min(low, sample);
        // Rows close on multiples of perRow counted from the start of the audio, not of the
        // section. With 110 per row and a start at 1000, the first row closes at 1100. A last row
        // cut off by the end of the audio is dropped.
        if (frame % perRow == 0) {
            const double left = std::abs(low * WIDTH);
            const double right = high * WIDTH;
            rows.push_back({Std::toInt(std::trunc(HALF - left)), Std::toInt(std::trunc(left + right))});
            low = high = 0;
        }
    }
    return rows;
}

ChartWaveform::ChartWaveform() : layer(std::make_shared<FlxTypedGroup<FlxSprite>>()) {}

ChartWaveform::~ChartWaveform() {
    wait();
}

// Waits for an earlier decode of the same slot before replacing it. The worker holds its own share
// of the bytes and a copy of the name, so it never touches this object.
void ChartWaveform::decode(int index, const std::shared_ptr<SoundData>& sound) {
    if (pending_[index].valid()) pending_[index].wait();
    pending_[index] = {};
    buffers_[index] = nullptr;
    if (!sound) return;
    if (sound->buffer()) {
        buffers_[index] = sound->buffer();
        return;
    }
    auto bytes = sound->encoded();
    if (!bytes) return;
    pending_[index] = std::async(
        std::launch::async, [bytes, name = sound->path()] { return AudioBuffer::fromBytes(bytes, name); });
}

// Never blocks. get() empties the future, so each result is reported once.
bool ChartWaveform::poll() {
    bool landed = false;
    for (int i = 0; i < 2; ++i) {
        if (!pending_[i].valid() ||
            pending_[i].wait_for(std::chrono::seconds(0)) != std::future_status::ready)
            continue;
        buffers_[i] = pending_[i].get();
        landed = true;
    }
    return landed;
}

void ChartWaveform::wait() {
    for (auto& pending : pending_)
        if (pending.valid()) pending.wait();
}

void ChartWaveform::resize(int height, double x) {
    height_ = height;
    layer->clear();
    for (int top = 0; top < height; top += TILE_HEIGHT) {
        auto tile = std::make_shared<FlxSprite>(x, top);
        // The last argument asks for a bitmap of its own; with a shared one, bars drawn on one
        // tile would show on others.
        tile->makeGraphic(WIDTH, std::min(TILE_HEIGHT, height - top), CLEAR, true);
        layer->add(tile);
    }
}

void ChartWaveform::draw(const AudioBuffer* buffer, const Section& section, double x) {
    if (height_ != section.rows)
        resize(section.rows, x);
    else
        for (const auto& tile : layer->members) tile->graphic()->fillRect(0, 0, WIDTH, TILE_HEIGHT, CLEAR);
    rowsDrawn_ = 0;
    if (!buffer) return;
    const std::vector<Row> rows = compute(*buffer, section);
    for (size_t r = 0; r < rows.size(); ++r) {
        const size_t tile = r / TILE_HEIGHT;
        if (tile >= layer->members.size()) break;
        layer->members[tile]->graphic()->fillRect(rows[r].x, static_cast<int>(r % TILE_HEIGHT), rows[r].width,
                                                  1, BAR_COLOR);
    }
    rowsDrawn_ = static_cast<int>(rows.size());
}
