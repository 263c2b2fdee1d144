/*
 * Runs a single-producer, single-consumer ring: run() fills chunks on the worker thread and
 * publishes them by raising written_, and read() copies them out and frees them by raising read_.
 * Both counters only grow, their difference is the number of chunks queued, and the slot is the
 * counter modulo CHUNKS. Requests such as seeks, looping and quitting go through mutex_, which the
 * worker takes between chunks and read() never takes. Frame numbers count output frames;
 * seekDecoder() and produce() convert to the file's own rate.
 */
#include "audio/AudioStream.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "audio/AudioMixer.hpp"
#include "audio/OggDecoder.hpp"
#include "core/NumberCast.hpp"

namespace {
// How often a worker with a full ring looks for free space: the mixer never signals (it must
// not block), and 5 ms is far inside the ring's 743 ms of look-ahead.
constexpr auto REFILL_POLL = std::chrono::milliseconds(5);
}  // namespace

AudioStream::AudioStream(std::unique_ptr<OggDecoder> decoder) : decoder_(std::move(decoder)) {
    // A 22050 Hz file gives a step of 0.5, so its 11025 source frames make a length_ of 22050.
    step_ = static_cast<double>(decoder_->sampleRate()) / AudioMixer::SAMPLE_RATE;
    length_ = Std::toInt64(std::floor(static_cast<double>(decoder_->totalFrames()) / step_));
    chunks_.resize(CHUNKS);
    source_.resize(static_cast<size_t>(SOURCE_BLOCK_FRAMES) * 2);
    // Started last, since run() uses the decoder and both buffers at once. generation_ starts at 1
    // and run() at 0, so its first pass is handled as a seek to frame 0.
    worker_ = std::thread([this] { run(); });
}

AudioStream::~AudioStream() {
    {
        std::lock_guard lock(mutex_);
        // Set under the mutex so that it cannot fall between the worker's check and its wait,
        // where the wake-up would be lost. The worker finishes the chunk it is on before it sees
        // this.
        quit_ = true;
    }
    wake_.notify_all();
    if (worker_.joinable()) worker_.join();
}

// A request may span chunks: 3000 frames take 2048 from one and 952 from the next, which stays
// queued with readOffset_ at 952. An empty last chunk copies nothing but still reports the end.
AudioStream::Read AudioStream::read(float* out, int frames) {
    Read result;
    uint32_t generation = generation_.load(std::memory_order_acquire);
    while (result.frames < frames) {
        uint64_t r = read_.load(std::memory_order_relaxed);
        if (r == written_.load(std::memory_order_acquire)) break;  // underrun: the rest stays silent
        Chunk& chunk = chunks_[r % CHUNKS];
        if (chunk.generation != generation) {
            readOffset_ = 0;
            read_.store(r + 1, std::memory_order_release);
            continue;
        }
        int take = std::min(chunk.frames - readOffset_, frames - result.frames);
        std::memcpy(out + static_cast<size_t>(result.frames) * 2, chunk.data.data() + readOffset_ * 2,
                    sizeof(float) * 2 * take);
        readOffset_ += take;
        result.frames += take;
        result.position = chunk.start + readOffset_;
        if (readOffset_ >= chunk.frames) {
            // Copied before read_ is raised: from then on the worker may overwrite the chunk.
            bool last = chunk.last;
            readOffset_ = 0;
            read_.store(r + 1, std::memory_order_release);
            if (last) {
                result.ended = true;
                break;
            }
        }
    }
    return result;
}

void AudioStream::seek(int64_t frame) {
    {
        std::lock_guard lock(mutex_);
        // Drop what is queued; a chunk the worker is writing now carries the old generation and
        // is skipped when read.
        read_.store(written_.load(std::memory_order_acquire), std::memory_order_release);
        readOffset_ = 0;
        seekTarget_ = std::clamp<int64_t>(frame, 0, length_);
        // Raised after the target is set and under the same lock, so the worker takes both
        // together. Several seeks during one chunk collapse into the last.
        generation_.fetch_add(1, std::memory_order_acq_rel);
    }
    wake_.notify_all();
}

void AudioStream::setLoop(bool looped, int64_t loopFrame) {
    std::lock_guard lock(mutex_);
    // run() copies both values before each chunk, so a change applies from the next chunk it
    // starts, not to audio already queued.
    looped_ = looped;
    loopFrame_ = loopFrame;
}

void AudioStream::setActive(bool active) {
    {
        std::lock_guard lock(mutex_);
        if (active_ == active) return;
        active_ = active;
    }
    // Gets the worker out of its untimed wait, so that it polls for free space again. Going
    // inactive does not stop decoding at once: the ring is still filled first.
    wake_.notify_all();
}

// Two full chunks with 500 frames already read give 3596. Chunks from before a seek count for
// nothing.
int AudioStream::bufferedFrames() const {
    uint32_t generation = generation_.load(std::memory_order_acquire);
    int total = 0;
    uint64_t w = written_.load(std::memory_order_acquire);
    for (uint64_t r = read_.load(std::memory_order_acquire); r < w; ++r) {
        const Chunk& chunk = chunks_[r % CHUNKS];
        if (chunk.generation == generation) total += chunk.frames;
    }
    return total - readOffset_;
}

bool AudioStream::waitBuffered(int frames, std::chrono::milliseconds timeout) {
    std::unique_lock lock(mutex_);
    return ready_.wait_for(lock, timeout, [&] {
        // Until the worker has taken up the latest seek, finished_ still describes the old
        // position.
        if (handledGeneration_ != generation_.load(std::memory_order_acquire)) return false;
        // A full ring also ends the wait, since no more can arrive before a read: asking for over
        // 32768 frames returns true with only that many queued.
        return finished_ || bufferedFrames() >= frames ||
               written_.load(std::memory_order_acquire) - read_.load(std::memory_order_acquire) >= CHUNKS;
    });
}

void AudioStream::seekDecoder(int64_t frame) {
    // Source frames left from the old position must not blend into the new one.
    sourceCount_ = 0;
    sourceIndex_ = 0;
    havePrevious_ = false;
    if (step_ == 1.0) {
        fraction_ = 0.0;
        decoder_->seek(frame);
        return;
    }
    double source = static_cast<double>(frame) * step_;
    double whole = std::floor(source);
    // The decoder seeks to whole frames, and the remainder becomes the starting phase. At 48000 Hz
    // output frame 1000 is source frame 1088.435: seek to 1088, fraction_ about 0.435.
    fraction_ = source - whole;
    decoder_->seek(Std::toInt64(whole));
}

// run() takes a count below `frames` as the end of the file. The resampler state outlives the
// call, so interpolation continues across chunk borders.
int AudioStream::produce(float* out, int frames) {
    if (step_ == 1.0) return decoder_->readStereo(out, frames);

    // Linear interpolation between consecutive source frames.
    int done = 0;
    while (done < frames) {
        if (sourceIndex_ >= sourceCount_) {
            sourceCount_ = decoder_->readStereo(source_.data(), SOURCE_BLOCK_FRAMES);
            sourceIndex_ = 0;
            if (sourceCount_ == 0) break;
        }
        const float* current = &source_[static_cast<size_t>(sourceIndex_) * 2];
        // Interpolation needs two points, so the first frame after a seek only fills previous_.
        if (!havePrevious_) {
            previous_[0] = current[0];
            previous_[1] = current[1];
            havePrevious_ = true;
            ++sourceIndex_;
            continue;
        }
        while (fraction_ < 1.0 && done < frames) {
            auto t = static_cast<float>(fraction_);
            out[done * 2] = previous_[0] + (current[0] - previous_[0]) * t;
            out[done * 2 + 1] = previous_[1] + (current[1] - previous_[1]) * t;
            ++done;
            fraction_ += step_;
        }
        // At a step of 0.5 each source pair yields two outputs, at 0 and 0.5. At a step of 2
        // fraction_ is still 1 after the subtraction, so the next source frame passes without
        // output. If `out` filled up first, the current frame is kept for the next call.
        if (fraction_ >= 1.0) {
            fraction_ -= 1.0;
            previous_[0] = current[0];
            previous_[1] = current[1];
            ++sourceIndex_;
        }
    }
    return done;
}

void AudioStream::run() {
    uint32_t generation = 0;
    int64_t position = 0;
    bool finished = false;
    bool producedSinceSeek = false;
    for (;;) {
        bool seekNow = false;
        int64_t target = 0;
        bool looped = false;
        int64_t loopFrame = 0;
        {
            std::unique_lock lock(mutex_);
            for (;;) {
                if (quit_) return;
                // Never write without a free chunk: the mixer may be reading the oldest one.
                bool space =
                    written_.load(std::memory_order_acquire) - read_.load(std::memory_order_acquire) <
                    static_cast<uint64_t>(CHUNKS);
                bool seekRequested = generation_.load(std::memory_order_acquire) != generation;
                // A finished stream goes on only for a seek. seek() empties the ring first, so a
                // full ring does not hold it up for long.
                if (space && (seekRequested || !finished)) break;
                ready_.notify_all();
                if (!space && active_) {
                    wake_.wait_for(lock, REFILL_POLL);  // the mixer frees chunks without signalling
                } else {
                    wake_.wait(lock);  // only a seek, a play or the end of the stream changes anything
                }
            }
            uint32_t requested = generation_.load(std::memory_order_acquire);
            if (requested != generation) {
                generation = requested;
                target = seekTarget_;
                seekNow = true;
                handledGeneration_ = generation;
                finished_ = false;
            }
            looped = looped_;
            // At most the last frame, so that a loop has something to play; 0 for an empty file.
            loopFrame = std::clamp<int64_t>(loopFrame_, 0, std::max<int64_t>(0, length_ - 1));
        }
        if (seekNow) {
            seekDecoder(target);
            position = target;
            finished = false;
            producedSinceSeek = false;
        }

        uint64_t slot = written_.load(std::memory_order_relaxed);
        Chunk& chunk = chunks_[slot % CHUNKS];
        chunk.generation = generation;
        chunk.start = position;
        chunk.last = false;
        int n = produce(chunk.data.data(), CHUNK_FRAMES);
        chunk.frames = n;
        position += n;
        if (n > 0) producedSinceSeek = true;
        // A file of 5000 frames gives chunks of 2048, 2048 and 904, the last one short. One of
        // 4096 shows its end only through a third, empty chunk.
        bool atEnd = n < CHUNK_FRAMES;
        if (atEnd) {
            // Loop only a file that yielded audio since the last seek, else a broken file spins.
            if (looped && producedSinceSeek) {
                seekDecoder(loopFrame);
                position = loopFrame;
                producedSinceSeek = false;
            } else {
                chunk.last = true;
                finished = true;
            }
        }
        // The release store comes after the chunk is filled, so a reader that sees the new count
        // sees its contents too. An empty chunk at a loop point is not published, and its slot is
        // used again.
        if (n > 0 || chunk.last) written_.store(slot + 1, std::memory_order_release);
        {
            std::lock_guard lock(mutex_);
            if (generation == handledGeneration_) finished_ = finished;
        }
        ready_.notify_all();
    }
}
