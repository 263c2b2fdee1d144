#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <memory>
#include <mutex>

class AudioBuffer;
class AudioStream;
class SoundData;

// One voice of the mixer: plays a SoundData from a position, at a gain.
//
// Shared by the owning FlxSound (main thread) and the mixer (audio thread). Both sides take
// `mutex_` only for a few stores or one block of mixing; the audio side never allocates and
// never frees (the mixer's list and the FlxSound hold it; both drop it on the main thread).
// Positions are output frames at the mixer's rate.
class SoundChannel {
public:
    // The mixer renders in blocks of at most this many frames (it splits larger pulls).
    static constexpr int MAX_BLOCK_FRAMES = 1024;

    explicit SoundChannel(std::shared_ptr<const SoundData> data);
    ~SoundChannel();
    SoundChannel(const SoundChannel&) = delete;
    SoundChannel& operator=(const SoundChannel&) = delete;

    // Audio thread: adds up to `frames` (<= MAX_BLOCK_FRAMES) stereo frames into `out`.
    // `stampNs` (steady clock) is when the device starts playing the block; -1 when the mix
    // is pulled by hand and no device plays it.
    void render(float* out, int frames, int64_t stampNs = -1);

    // Main thread.
    // Seeks then plays; returns endCount() as of the start, so no earlier end is taken for this one.
    uint32_t start(int64_t frame);
    void setPlaying(bool playing);
    void seek(int64_t frame);
    void setGain(float gain);
    void setLoop(bool looped, int64_t loopFrame);

    bool playing() const;
    int64_t position() const;
    // The position at `nowNs` (steady clock): while a device plays the sound, where the mix was
    // at the device's last callback plus the time since, never more than that block ahead of
    // what was mixed. Without a device, or until the first block after a start or seek, the
    // position itself.
    int64_t clockPosition(int64_t nowNs) const;
    // What a clock needs to follow the device: the position, the last callback's stamp (-1:
    // none since the last start, seek or pause) and a count of the position's jumps (start,
    // seek, pause, resume, loop), read together.
    struct DeviceMark {
        int64_t position;
        int64_t callbackNs;
        uint32_t jumps;
    };
    DeviceMark deviceMark() const;
    int64_t length() const { return length_; }
    // Incremented by the audio thread each time a non-looping sound reaches its end.
    uint32_t endCount() const;
    bool streamed() const { return stream_ != nullptr; }

    // Pull mode only (no device running): waits until `frames` are decoded ahead.
    void waitBuffered(int frames, std::chrono::milliseconds timeout);

private:
    int renderBuffer(float* out, int frames);
    void seekLocked(int64_t frame);

    std::shared_ptr<const SoundData> data_;
    std::shared_ptr<const AudioBuffer> buffer_;
    std::unique_ptr<AudioStream> stream_;
    double step_ = 1.0;  // source frames per output frame (decoded buffers)
    int64_t length_ = 0;

    mutable std::mutex mutex_;
    int64_t position_ = 0;
    bool playing_ = false;
    bool looped_ = false;
    int64_t loopFrame_ = 0;
    float gain_ = 1.0f;
    float appliedGain_ = 1.0f;  // gain at the end of the last block; changes ramp from it
    uint32_t ends_ = 0;
    // The device's last block of this sound: when it was asked for (the mix reached position_
    // then) and its length.
    int64_t blockStamp_ = -1;  // -1: no block since the last start, seek or pause
    int blockFrames_ = 0;
    uint32_t jumps_ = 0;
    std::array<float, MAX_BLOCK_FRAMES * 2> scratch_{};
};
