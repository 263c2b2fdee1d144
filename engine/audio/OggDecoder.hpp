#pragma once

#include <vorbis/vorbisfile.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// Private to the audio layer: an Ogg Vorbis decoder over a file held in memory.
// Not thread-safe; one decoder belongs to one thread at a time.
class OggDecoder {
public:
    using Bytes = std::shared_ptr<const std::vector<unsigned char>>;

    // nullptr when the bytes are not Ogg Vorbis; `error` then says why.
    static std::unique_ptr<OggDecoder> open(Bytes bytes, std::string* error);
    ~OggDecoder();
    OggDecoder(const OggDecoder&) = delete;
    OggDecoder& operator=(const OggDecoder&) = delete;

    int sampleRate() const { return sampleRate_; }
    int channels() const { return channels_; }
    // Length in source frames.
    int64_t totalFrames() const { return totalFrames_; }

    // Decodes up to `frames` frames as interleaved stereo (mono is doubled, channels past the
    // second are dropped). Returns the frames written; fewer than asked only at the end.
    int readStereo(float* out, int frames);
    // Same, in the file's own channel count.
    int readInterleaved(float* out, int frames);
    // Sample-accurate seek to a source frame.
    bool seek(int64_t frame);

    static std::string errorText(int code);

private:
    OggDecoder() = default;
    // Calls `emit(pcm, n)` for decoded blocks until `frames` frames; returns the total.
    template <typename Emit>
    int decode(int frames, Emit&& emit);

    struct Reader;
    std::unique_ptr<Reader> reader_;  // stable address: libvorbisfile keeps a pointer to it
    OggVorbis_File file_{};
    bool opened_ = false;
    int sampleRate_ = 0;
    int channels_ = 0;
    int64_t totalFrames_ = 0;
};
