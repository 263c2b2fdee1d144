#include "audio/AudioMixer.hpp"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstring>

#include "audio/SoundChannel.hpp"
#include "core/Log.hpp"

namespace {
// Room for every sound a busy screen plays at once, so adding one rarely reallocates.
constexpr size_t RESERVED_CHANNELS = 256;
// Pull mode: a worker that has not decoded a block in this time is stuck, not slow.
constexpr auto STREAM_WAIT_TIMEOUT = std::chrono::milliseconds(2000);
}  // namespace

AudioMixer& AudioMixer::instance() {
    static AudioMixer mixer;
    return mixer;
}

AudioMixer::AudioMixer() {
    channels_.reserve(RESERVED_CHANNELS);
}

AudioMixer::~AudioMixer() {
    // Joins the opener and stops the device while the members still exist: the callback uses this
    // object, and destroying a joinable std::thread ends the program.
    closeDevice();
}

bool AudioMixer::openDevice(int bufferFrames) {
    std::lock_guard deviceLock(deviceMutex_);
    if (device_ != 0 || standIn_) return true;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::trace(std::string("audio: no audio driver (") + SDL_GetError() + "); the game runs silent");
        return false;
    }
    SDL_AudioSpec want{};
    want.freq = SAMPLE_RATE;
    want.format = AUDIO_F32SYS;
    want.channels = CHANNELS;
    // The clamp also keeps the value inside Uint16: a request for 10000 frames becomes 4096, one
    // for 0 becomes 64.
    want.samples = static_cast<Uint16>(std::clamp(bufferFrames, 64, 4096));
    want.callback = &AudioMixer::deviceCallback;
    want.userdata = this;
    SDL_AudioSpec have{};
    // No allowed changes: SDL converts if the hardware differs, so mix() always sees our format.
    SDL_AudioDeviceID id = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (id == 0) {
        Log::trace(std::string("audio: cannot open the audio device (") + SDL_GetError() +
                   "); the game runs silent");
        // Gives back the reference SDL_InitSubSystem took, so a failed open leaves SDL's count
        // balanced.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    deviceFrames_ = have.samples;
    deviceRate_ = have.freq;
    // Stored after the two fields above: this may run on opener_ while the main thread polls
    // deviceOpen(), and whoever sees device_ set must find the buffer size and rate filled in.
    device_ = id;
    SDL_PauseAudioDevice(id, 0);
    return true;
}

void AudioMixer::openDeviceInBackground() {
    if (!autoOpenDevice || deviceTried_ || device_ != 0 || standIn_ || opener_.joinable()) return;
    // Set before the thread starts, so ensureDevice() returns at once instead of blocking on an
    // open of its own, and does not retry if this one fails.
    deviceTried_ = true;
    opening_ = true;
    opener_ = std::thread([this] {
        openDevice();
        opening_ = false;
    });
}

void AudioMixer::closeDevice() {
    // Joined before the lock is taken: openDevice() needs deviceMutex_ on that thread, so joining
    // while holding it would deadlock.
    if (opener_.joinable() && opener_.get_id() != std::this_thread::get_id()) opener_.join();
    std::lock_guard deviceLock(deviceMutex_);
    if (device_ == 0) return;
    // mutex_ must not be held here: closing waits for a running callback, which needs mutex_ to
    // finish its block.
    SDL_CloseAudioDevice(device_);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    device_ = 0;
    deviceFrames_ = 0;
    deviceRate_ = 0;
}

void AudioMixer::beginStandInDevice(int bufferFrames) {
    std::lock_guard deviceLock(deviceMutex_);
    if (device_ != 0) {
        Log::trace("audio: a stand-in device cannot open over the audio device");
        return;
    }
    deviceFrames_ = bufferFrames;
    deviceRate_ = SAMPLE_RATE;
    standIn_ = true;
}

void AudioMixer::endStandInDevice() {
    std::lock_guard deviceLock(deviceMutex_);
    if (!standIn_) return;
    standIn_ = false;
    deviceFrames_ = 0;
    deviceRate_ = 0;
}

void AudioMixer::ensureDevice() {
    // Opening in the background already: the sound is mixed once the device runs.
    if (!autoOpenDevice || deviceTried_ || device_ != 0 || standIn_ || opening_) return;
    deviceTried_ = true;
    openDevice();
}

int64_t AudioMixer::nowNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// SDL counts in bytes, 8 to a stereo float frame, so 4096 bytes are 512 frames.
void AudioMixer::deviceCallback(void* user, uint8_t* stream, int bytes) {
    auto* mixer = static_cast<AudioMixer*>(user);
    // Stamped with the moment the device asks for it: a sound's clock counts on from the
    // block's first frame.
    mixer->mixStamped(reinterpret_cast<float*>(stream), bytes / static_cast<int>(sizeof(float) * CHANNELS),
                      nowNs());
}

void AudioMixer::mixStamped(float* out, int frames, int64_t stampNs) {
    while (frames > 0) {
        int block = std::min(frames, SoundChannel::MAX_BLOCK_FRAMES);
        mixBlock(out, block, stampNs);
        out += static_cast<size_t>(block) * CHANNELS;
        frames -= block;
        // Moves the stamp on by the block's playing time: 512 frames add 11609977 ns. The cast
        // keeps the product out of 32-bit range, and a hand-pulled mix keeps its -1.
        if (stampNs >= 0) stampNs += static_cast<int64_t>(block) * 1000000000 / SAMPLE_RATE;
    }
}

void AudioMixer::mixBlock(float* out, int frames, int64_t stampNs) {
    std::memset(out, 0, sizeof(float) * CHANNELS * frames);
    std::lock_guard lock(mutex_);
    for (auto& channel : channels_) channel->render(out, frames, stampNs);

    float target = masterGain_.load(std::memory_order_relaxed);
    float gain = appliedMaster_;
    for (int i = 0; i < frames; ++i) {
        // min and max land exactly on the target, which ends the ramp. From 1.0 to 0.5 takes 128
        // frames; if the block is shorter, appliedMaster_ carries the rest into the next one.
        if (gain != target) {
            float stepSize = 1.0f / GAIN_RAMP_FRAMES;
            gain = gain < target ? std::min(target, gain + stepSize) : std::max(target, gain - stepSize);
        }
        // Clipped after the gain, so a sum of 1.6 at gain 0.5 comes out as 0.8, undistorted.
        out[2 * i] = std::clamp(out[2 * i] * gain, -1.0f, 1.0f);
        out[2 * i + 1] = std::clamp(out[2 * i + 1] * gain, -1.0f, 1.0f);
    }
    appliedMaster_ = gain;
}

// Pass the returned gain as the next call's `from` to continue a ramp: 64 frames from 0 towards 1
// end at 0.25. With no frames the gain does not move.
float AudioMixer::addWithRamp(float* out, const float* in, int frames, float from, float to) {
    float gain = from;
    // A full-scale change takes GAIN_RAMP_FRAMES; smaller ones proportionally less.
    const float stepSize = 1.0f / GAIN_RAMP_FRAMES;
    for (int i = 0; i < frames; ++i) {
        if (gain != to) gain = gain < to ? std::min(to, gain + stepSize) : std::max(to, gain - stepSize);
        out[2 * i] += in[2 * i] * gain;
        out[2 * i + 1] += in[2 * i + 1] * gain;
    }
    return frames > 0 ? gain : from;
}

void AudioMixer::add(const std::shared_ptr<SoundChannel>& channel) {
    if (!channel) return;
    std::lock_guard lock(mutex_);
    if (std::find(channels_.begin(), channels_.end(), channel) == channels_.end())
        channels_.push_back(channel);
}

void AudioMixer::remove(const std::shared_ptr<SoundChannel>& channel) {
    std::shared_ptr<SoundChannel> released;  // dropped after the lock, never on the audio thread
    {
        std::lock_guard lock(mutex_);
        auto it = std::find(channels_.begin(), channels_.end(), channel);
        if (it == channels_.end()) return;
        released = std::move(*it);
        // mixBlock() renders under the same lock, so once this returns the mixer no longer touches
        // the channel.
        channels_.erase(it);
    }
}

int AudioMixer::channelCount() const {
    std::lock_guard lock(mutex_);
    return static_cast<int>(channels_.size());
}

void AudioMixer::waitForStreams(int frames) {
    std::vector<std::shared_ptr<SoundChannel>> snapshot;
    {
        std::lock_guard lock(mutex_);
        // A copy, so the audio thread is not locked out during the waits; its shared pointers keep
        // the channels alive. The timeout applies to each channel in turn.
        snapshot = channels_;
    }
    for (auto& channel : snapshot)
        if (channel->streamed()) channel->waitBuffered(frames, STREAM_WAIT_TIMEOUT);
}
