#pragma once

#include <array>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

class OggDecoder;

// Private to the audio layer: decodes one playing Ogg Vorbis file ahead of the mixer.
//
// A worker thread decodes into a ring of fixed chunks, resampled to the mixer's rate; the mixer
// copies out of it without locking or allocating. Each chunk carries the output frame it starts
// at, so the position the mixer reports is exact across seeks and loops. A seek bumps a
// generation number: chunks of an older generation are skipped unread.
class AudioStream {
public:
    // Frames per chunk (46 ms at 44.1 kHz) and chunks in the ring (743 ms of look-ahead, 256 KiB).
    static constexpr int CHUNK_FRAMES = 2048;
    static constexpr int CHUNKS = 16;

    // Takes the decoder (already opened on the bytes) and starts decoding from frame 0.
    explicit AudioStream(std::unique_ptr<OggDecoder> decoder);
    ~AudioStream();
    AudioStream(const AudioStream&) = delete;
    AudioStream& operator=(const AudioStream&) = delete;

    // Length in output frames.
    int64_t length() const { return length_; }

    // Consumer side (the mixer's thread). Copies up to `frames` stereo frames into `out`.
    struct Read {
        int frames = 0;
        int64_t position = -1;  // output frame after the last one copied; -1 when nothing was
        bool ended = false;     // the last chunk of a non-looping stream was consumed
    };
    Read read(float* out, int frames);

    // Main thread, while the consumer is not running (the owning channel's lock is held).
    void seek(int64_t frame);
    // Read by the worker when it reaches the end of the file.
    void setLoop(bool looped, int64_t loopFrame);
    // Whether the mixer is consuming; an idle stream's worker sleeps until a seek or a play.
    void setActive(bool active);

    // Pull-mode helper (tests, offline rendering; no device running): blocks until `frames` of
    // the current position are decoded, or the end of the file is, or `timeout` passed.
    bool waitBuffered(int frames, std::chrono::milliseconds timeout);

private:
    struct Chunk {
        std::array<float, CHUNK_FRAMES * 2> data;
        int frames = 0;
        int64_t start = 0;  // output frame of data[0]
        uint32_t generation = 0;
        bool last = false;
    };

    void run();
    void seekDecoder(int64_t frame);
    int produce(float* out, int frames);
    int bufferedFrames() const;

    std::unique_ptr<OggDecoder> decoder_;  // worker thread only (after construction)
    int64_t length_ = 0;
    double step_ = 1.0;  // source frames per output frame

    std::vector<Chunk> chunks_;         // CHUNKS entries, allocated once
    std::atomic<uint64_t> written_{0};  // chunks published by the worker
    std::atomic<uint64_t> read_{0};     // chunks consumed
    int readOffset_ = 0;                // frames consumed of chunk `read_` (consumer only)

    mutable std::mutex mutex_;  // guards the worker's requests below; never held while decoding
    std::condition_variable wake_;
    std::condition_variable ready_;
    std::atomic<uint32_t> generation_{1};
    int64_t seekTarget_ = 0;
    uint32_t handledGeneration_ = 0;
    bool finished_ = false;  // the worker reached the end for handledGeneration_
    bool looped_ = false;
    int64_t loopFrame_ = 0;
    bool active_ = false;
    bool quit_ = false;

    // Resampler state (worker thread only), for files not at the mixer's rate.
    static constexpr int SOURCE_BLOCK_FRAMES = 1024;
    std::vector<float> source_;
    int sourceCount_ = 0;
    int sourceIndex_ = 0;
    float previous_[2] = {0.0f, 0.0f};
    bool havePrevious_ = false;
    double fraction_ = 0.0;

    std::thread worker_;
};
