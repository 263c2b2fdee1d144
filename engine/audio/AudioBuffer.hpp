#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// A whole decoded sound: what the chart editor reads to draw waveforms, and what short sounds
// play from. Immutable once built; shared between sounds.
class AudioBuffer {
public:
    int sampleRate = 0;  // Hz, as in the file
    int channels = 0;    // as in the file
    // Interleaved 16-bit PCM, `channels` samples per frame (little-endian in memory on x86-64).
    std::vector<int16_t> samples;

    int64_t frames() const { return channels > 0 ? static_cast<int64_t>(samples.size()) / channels : 0; }
    size_t byteLength() const { return samples.size() * sizeof(int16_t); }
    // Duration in ms.
    double length() const {
        return sampleRate > 0 ? static_cast<double>(frames()) * 1000.0 / sampleRate : 0.0;
    }

    // Decodes a whole Ogg Vorbis file on the calling thread. nullptr (and a trace) when the file
    // is missing or not Ogg Vorbis.
    static std::shared_ptr<AudioBuffer> fromFile(const std::string& path);
    // Same for a file already in memory; `name` is only used in the trace.
    static std::shared_ptr<AudioBuffer> fromBytes(std::shared_ptr<const std::vector<unsigned char>> bytes,
                                                  std::string_view name);
};
