/*
 * Decodes an entire Ogg file into 16-bit samples: fromFile loads the bytes and hands them to
 * fromBytes, which pulls blocks from a decoder until one comes back short.
 */
#include "audio/AudioBuffer.hpp"

#include <algorithm>
#include <cmath>

#include "audio/OggDecoder.hpp"
#include "audio/SoundData.hpp"
#include "core/Log.hpp"
#include "core/NumberCast.hpp"

namespace {
// Frames decoded per call: large enough to amortise the call, small enough for the stack.
constexpr int DECODE_BLOCK_FRAMES = 4096;
}  // namespace

std::shared_ptr<AudioBuffer> AudioBuffer::fromFile(const std::string& path) {
    auto bytes = SoundData::readFile(path);
    if (!bytes) return nullptr;
    return fromBytes(std::move(bytes), path);
}

std::shared_ptr<AudioBuffer> AudioBuffer::fromBytes(std::shared_ptr<const std::vector<unsigned char>> bytes,
                                                    std::string_view name) {
    std::string error;
    auto decoder = OggDecoder::open(std::move(bytes), &error);
    if (!decoder) {
        Log::trace(std::string(name) + ": " + error + "; the sound stays silent");
        return nullptr;
    }
    auto buffer = std::make_shared<AudioBuffer>();
    buffer->sampleRate = decoder->sampleRate();
    buffer->channels = decoder->channels();
    // Counted in samples, not frames: 44100 stereo frames reserve 88200.
    buffer->samples.reserve(static_cast<size_t>(decoder->totalFrames()) * buffer->channels);

    std::vector<float> block(static_cast<size_t>(DECODE_BLOCK_FRAMES) * buffer->channels);
    for (;;) {
        int n = decoder->readInterleaved(block.data(), DECODE_BLOCK_FRAMES);
        for (int i = 0; i < n * buffer->channels; ++i) {
            // Decoded floats can pass full scale; unclamped, 1.2 would become 39320, beyond the
            // int16_t limit of 32767.
            float v = std::clamp(block[i], -1.0f, 1.0f);
            buffer->samples.push_back(static_cast<int16_t>(Std::roundToInt(v * 32767.0)));
        }
        // A length that is an exact multiple of the block needs one more, empty read: 8192 frames
        // take three calls.
        if (n < DECODE_BLOCK_FRAMES) break;
    }
    return buffer;
}
