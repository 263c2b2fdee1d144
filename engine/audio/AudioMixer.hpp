#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

class SoundChannel;

// Sums every playing SoundChannel into one 44.1 kHz stereo float stream, and owns the audio
// device that plays it.
//
// The device opens on first use (FlxSound::play) unless `autoOpenDevice` is off; without a
// device, mix() pulls the same output directly (tests, offline rendering). The device's
// callback runs mix() on SDL's audio thread; everything else here is for the main thread.
class AudioMixer {
public:
    static constexpr int SAMPLE_RATE = 44100;
    static constexpr int CHANNELS = 2;
    // 512 frames = 11.6 ms per device buffer: SDL's default of 2048 (46 ms) is audible lag
    // between a key press and its hit sound.
    static constexpr int DEFAULT_BUFFER_FRAMES = 512;
    // Gain changes (volume, mute) ramp over this many frames (5.8 ms) so they never click.
    static constexpr int GAIN_RAMP_FRAMES = 256;

    static AudioMixer& instance();

    // FlxSound::play opens the device when this is set; tests clear it and pull mix() instead.
    bool autoOpenDevice = true;

    // Opens the device (idempotent). False, with a trace, when no audio device is available;
    // the game then runs silent.
    bool openDevice(int bufferFrames = DEFAULT_BUFFER_FRAMES);
    // The same on a thread of its own, so a slow sound server holds up nothing; a sound played
    // meanwhile is heard once the device runs. Nothing when autoOpenDevice is off.
    void openDeviceInBackground();
    void closeDevice();
    bool deviceOpen() const { return device_.load() != 0 || standIn_.load(); }
    int deviceBufferFrames() const { return deviceFrames_; }
    int deviceSampleRate() const { return deviceRate_; }
    // openDevice() once, if autoOpenDevice is set; a failure is not retried on every sound.
    void ensureDevice();

    // Writes `frames` stereo frames (2 x frames floats) of the mix, overwriting `out`.
    void mix(float* out, int frames) { mixStamped(out, frames, -1); }
    // Steady-clock nanoseconds, the clock the device's blocks are stamped with.
    static int64_t nowNs();

    // Benches and tests: a device of their own in place of SDL's (one that keeps real time as
    // a sound card does, or a simulated one). While it stands in, the mixer counts as a device
    // of `bufferFrames` being open, so sounds follow it as they follow the device, and the
    // caller pulls each buffer through mixAsDevice(), on any one thread, stamped as the
    // device's callback stamps its own. Not with an SDL device open.
    void beginStandInDevice(int bufferFrames);
    void endStandInDevice();
    void mixAsDevice(float* out, int frames, int64_t stampNs) { mixStamped(out, frames, stampNs); }

    // Main thread: a channel is mixed while it is in the list and playing.
    void add(const std::shared_ptr<SoundChannel>& channel);
    void remove(const std::shared_ptr<SoundChannel>& channel);
    int channelCount() const;

    // Global gain over everything (the front end's volume, 0 when muted).
    void setMasterGain(float gain) { masterGain_.store(gain, std::memory_order_relaxed); }
    float masterGain() const { return masterGain_.load(std::memory_order_relaxed); }

    // Pull mode only: waits until every playing streamed channel has `frames` decoded ahead,
    // so a pull that outruns the decoder does not read an underrun.
    void waitForStreams(int frames);

    // Adds `in` x gain into `out` (stereo), the gain moving from `from` to `to` over
    // GAIN_RAMP_FRAMES. Returns the gain reached.
    static float addWithRamp(float* out, const float* in, int frames, float from, float to);

    ~AudioMixer();

private:
    AudioMixer();
    static void deviceCallback(void* user, uint8_t* stream, int bytes);
    // `stampNs`: when the device starts playing `out` (steady clock); -1 when pulled by hand.
    void mixStamped(float* out, int frames, int64_t stampNs);
    void mixBlock(float* out, int frames, int64_t stampNs);

    mutable std::mutex mutex_;  // the channel list; held by the audio thread while it mixes
    std::vector<std::shared_ptr<SoundChannel>> channels_;
    std::atomic<float> masterGain_{1.0f};
    float appliedMaster_ = 1.0f;  // audio thread (under mutex_)

    std::mutex deviceMutex_;  // one open or close at a time
    std::atomic<uint32_t> device_{0};
    int deviceFrames_ = 0;
    int deviceRate_ = 0;
    bool deviceTried_ = false;
    std::thread opener_;
    std::atomic<bool> opening_{false};
    std::atomic<bool> standIn_{false};
};
