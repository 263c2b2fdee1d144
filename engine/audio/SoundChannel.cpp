/*
 * Mixes one sound into the output, either from a decoded buffer that it resamples itself or from
 * an AudioStream. The constructor picks the source; afterwards the main thread sets position,
 * gain, loop and play state while the audio thread calls render(), each under `mutex_`. render()
 * fills `scratch_`, adds it to the output with a gain ramp and records the block's stamp, from
 * which clockPosition() estimates the time between blocks. `ends_` and `jumps_` only count up, so
 * a reader compares them with an earlier value.
 */
#include "audio/SoundChannel.hpp"

#include <algorithm>
#include <cmath>

#include "audio/AudioBuffer.hpp"
#include "audio/AudioMixer.hpp"
#include "audio/AudioStream.hpp"
#include "audio/OggDecoder.hpp"
#include "audio/SoundData.hpp"
#include "core/NumberCast.hpp"

namespace {
constexpr float INT16_SCALE = 1.0f / 32767.0f;
}  // namespace

SoundChannel::SoundChannel(std::shared_ptr<const SoundData> data) : data_(std::move(data)) {
    if (!data_) return;
    if (data_->buffer()) {
        buffer_ = data_->buffer();
        step_ = static_cast<double>(buffer_->sampleRate) / AudioMixer::SAMPLE_RATE;
        // Length in output frames: a step of 0.5 turns 1000 source frames into 2000. Rounding down
        // keeps each position below the length inside the source.
        length_ = Std::toInt64(std::floor(static_cast<double>(buffer_->frames()) / step_));
    } else if (data_->encoded()) {
        // The file opened once already (SoundData checked it), so this only fails on memory loss.
        auto decoder = OggDecoder::open(data_->encoded(), nullptr);
        if (decoder) {
            stream_ = std::make_unique<AudioStream>(std::move(decoder));
            length_ = stream_->length();
        }
    }
}

SoundChannel::~SoundChannel() = default;

void SoundChannel::render(float* out, int frames, int64_t stampNs) {
    std::lock_guard lock(mutex_);
    if (!playing_) return;
    const int64_t before = position_;
    int got = 0;
    if (stream_) {
        AudioStream::Read read = stream_->read(scratch_.data(), frames);
        got = read.frames;
        // A negative read.position leaves the last known position in place.
        if (read.position >= 0) position_ = read.position;
        if (read.ended) {
            playing_ = false;
            ++ends_;
        }
    } else if (buffer_) {
        got = renderBuffer(scratch_.data(), frames);
    } else {
        // With no source the sound ends at its first block, so endCount() still moves for whoever
        // waits on it.
        playing_ = false;
        ++ends_;
    }
    // Ramping from the last block's gain avoids a click when gain_ has changed.
    appliedGain_ = AudioMixer::addWithRamp(out, scratch_.data(), got, appliedGain_, gain_);
    if (position_ < before || !playing_) ++jumps_;  // looped back, or ended
    blockStamp_ = playing_ ? stampNs : -1;
    blockFrames_ = frames;
}

int SoundChannel::renderBuffer(float* out, int frames) {
    const AudioBuffer& b = *buffer_;
    const int channels = b.channels;
    const int64_t sourceFrames = b.frames();
    const int16_t* samples = b.samples.data();
    int done = 0;
    while (done < frames) {
        // Tested before each frame, so a loop can wrap in mid-block: with length 1000 and loop
        // frame 200, frame 999 is followed by 200. A loop frame at or past the end cannot loop, so
        // the sound ends; an empty buffer ends the same way.
        if (position_ >= length_) {
            if (looped_ && loopFrame_ < length_) {
                position_ = loopFrame_;
            } else {
                position_ = length_;
                playing_ = false;
                ++ends_;
                break;
            }
        }
        int64_t source;
        float t = 0.0f;
        if (step_ == 1.0) {
            source = position_;
        } else {
            // Linear interpolation: position 3 at step 0.5 gives 1.5, so source is 1 and t is 0.5,
            // halfway between source frames 1 and 2.
            double at = static_cast<double>(position_) * step_;
            source = Std::toInt64(at);
            t = static_cast<float>(at - static_cast<double>(source));
        }
        // The last source frame has no successor and is blended with itself.
        int64_t next = std::min(source + 1, sourceFrames - 1);
        const int16_t* a = samples + source * channels;
        const int16_t* b2 = samples + next * channels;
        float left = a[0] + (b2[0] - a[0]) * t;
        int rc = channels > 1 ? 1 : 0;
        float right = a[rc] + (b2[rc] - a[rc]) * t;
        out[done * 2] = left * INT16_SCALE;
        out[done * 2 + 1] = right * INT16_SCALE;
        ++done;
        ++position_;
    }
    return done;
}

// The caller must hold `mutex_`, which is not recursive. Clearing the stamp stops clockPosition()
// from adding time measured from a block before the seek.
void SoundChannel::seekLocked(int64_t frame) {
    position_ = std::clamp<int64_t>(frame, 0, length_);
    blockStamp_ = -1;
    ++jumps_;
    if (stream_) {
        stream_->seek(position_);
        stream_->setActive(playing_);
    }
}

uint32_t SoundChannel::start(int64_t frame) {
    std::lock_guard lock(mutex_);
    // Set before seekLocked(), which passes it on to the stream.
    playing_ = true;
    seekLocked(frame);
    appliedGain_ = gain_;  // a fresh start has nothing to ramp from
    return ends_;
}

void SoundChannel::setPlaying(bool playing) {
    std::lock_guard lock(mutex_);
    // A gain changed during a pause applies at once on resuming, without a ramp from the old one.
    if (playing && !playing_) appliedGain_ = gain_;
    // Repeating the current state is not a jump and leaves the clock's stamp alone.
    if (playing != playing_) {
        blockStamp_ = -1;
        ++jumps_;
    }
    playing_ = playing;
    if (stream_) stream_->setActive(playing);
}

void SoundChannel::seek(int64_t frame) {
    std::lock_guard lock(mutex_);
    seekLocked(frame);
}

void SoundChannel::setGain(float gain) {
    std::lock_guard lock(mutex_);
    gain_ = gain;
}

void SoundChannel::setLoop(bool looped, int64_t loopFrame) {
    std::lock_guard lock(mutex_);
    looped_ = looped;
    loopFrame_ = std::max<int64_t>(0, loopFrame);
    if (stream_) stream_->setLoop(looped, loopFrame_);
}

bool SoundChannel::playing() const {
    std::lock_guard lock(mutex_);
    return playing_;
}

int64_t SoundChannel::position() const {
    std::lock_guard lock(mutex_);
    return position_;
}

int64_t SoundChannel::clockPosition(int64_t nowNs) const {
    std::lock_guard lock(mutex_);
    if (!playing_ || blockStamp_ < 0 || nowNs <= blockStamp_) return position_;
    // Nanoseconds to output frames: at a rate of 48000, 5 ms is 240 frames. The cap of one block
    // stops the clock from running on if callbacks stall.
    const double since = static_cast<double>(nowNs - blockStamp_) * 1e-9 * AudioMixer::SAMPLE_RATE;
    return position_ + std::min<int64_t>(blockFrames_, Std::toInt64(since));
}

SoundChannel::DeviceMark SoundChannel::deviceMark() const {
    std::lock_guard lock(mutex_);
    return {position_, playing_ ? blockStamp_ : -1, jumps_};
}

uint32_t SoundChannel::endCount() const {
    std::lock_guard lock(mutex_);
    return ends_;
}

void SoundChannel::waitBuffered(int frames, std::chrono::milliseconds timeout) {
    if (!stream_) return;
    {
        // The lock is released before the wait; holding it would block render() for that long.
        std::lock_guard lock(mutex_);
        if (!playing_) return;
    }
    stream_->waitBuffered(frames, timeout);
}
