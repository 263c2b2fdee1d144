/*
 * Turns the calls of game code into commands to one SoundChannel, which the mixer renders, and
 * brings the results back once a frame. Loading goes through attach(), starting through startAt()
 * or resume(), and letting go through detach(). The audio thread runs no callback of this class:
 * update() compares the channel's end count with seenEnds_ and calls onComplete itself. frameTime_
 * caches the frame's position, so methods that move or halt the sound set it negative to make
 * time() read again.
 */
#include "audio/FlxSound.hpp"

#include <algorithm>
#include <cmath>

#include "audio/AudioMixer.hpp"
#include "audio/FlxSoundFrontEnd.hpp"
#include "audio/SoundChannel.hpp"
#include "audio/SoundData.hpp"
#include "audio/SoundFade.hpp"
#include "core/FlxG.hpp"
#include "core/NumberCast.hpp"

namespace {
constexpr double FRAMES_PER_MS = AudioMixer::SAMPLE_RATE / 1000.0;

// 10 ms are 441 frames. Negative times give 0, and so does NaN, because std::max returns its first
// argument when the comparison fails.
int64_t toFrames(double ms) {
    return Std::roundToInt64(std::max(0.0, ms) * FRAMES_PER_MS);
}
}  // namespace

FlxSound::FlxSound() = default;

FlxSound::~FlxSound() {
    detach();
}

bool FlxSound::loadEmbedded(const std::string& path, bool loop, bool destroyWhenDone,
                            std::function<void()> whenDone) {
    return attach(FlxG::sound.asset(path), loop, destroyWhenDone, std::move(whenDone));
}

bool FlxSound::loadEmbedded(std::shared_ptr<SoundData> data, bool loop, bool destroyWhenDone,
                            std::function<void()> whenDone) {
    return attach(std::move(data), loop, destroyWhenDone, std::move(whenDone));
}

bool FlxSound::loadFile(const std::string& path, bool loop, bool destroyWhenDone,
                        std::function<void()> whenDone) {
    return attach(SoundData::fromFile(path), loop, destroyWhenDone, std::move(whenDone));
}

bool FlxSound::attach(std::shared_ptr<SoundData> data, bool loop, bool destroyWhenDone,
                      std::function<void()> whenDone) {
    detach();
    // A fade of the previous sound must not carry over to the new one (playMusic reuses `music`).
    if (fadeTween) fadeTween->cancel();
    // Set even when the data is null: a failed load leaves the sound empty but with the new
    // options.
    this->looped = loop;
    this->autoDestroy = destroyWhenDone;
    this->onComplete = std::move(whenDone);
    if (!data) return false;
    data_ = std::move(data);
    channel_ = std::make_shared<SoundChannel>(data_);
    channel_->setGain(static_cast<float>(volume_));
    syncLoop();
    // Ends are noticed as a change of this count, so it must match the new channel before the
    // first update().
    seenEnds_ = channel_->endCount();
    FlxG::sound.track(std::dynamic_pointer_cast<FlxSound>(weak_from_this().lock()));
    return true;
}

void FlxSound::detach() {
    frameTime_ = -1.0;
    clock_.reset();
    if (channel_) {
        // Halted and taken off the mixer's list before the reference goes; otherwise the list
        // would keep the channel alive and sounding.
        channel_->setPlaying(false);
        AudioMixer::instance().remove(channel_);
        channel_.reset();
    }
    data_.reset();
    paused_ = false;
}

void FlxSound::syncLoop() {
    if (channel_) channel_->setLoop(looped, toFrames(loopTime));
}

void FlxSound::startAt(double ms) {
    frameTime_ = -1.0;
    syncLoop();
    // Takes the count start() returns as already seen, so an earlier end does not set off
    // onComplete for this run.
    seenEnds_ = channel_->start(toFrames(ms));
    paused_ = false;
    auto& mixer = AudioMixer::instance();
    // Adding a channel that is already listed changes nothing, so restarts need no check.
    mixer.add(channel_);
    mixer.ensureDevice();
}

FlxSound& FlxSound::play(bool forceRestart, double startTime) {
    if (!channel_) return *this;
    if (!forceRestart && playing()) return *this;
    // startTime is ignored on this path. With forceRestart a paused sound goes to startAt(), which
    // clears the pause.
    if (!forceRestart && paused_) {
        resume();
    } else {
        startAt(startTime);
    }
    return *this;
}

void FlxSound::pause() {
    // A stopped or finished sound is not marked as paused, so a later play() starts it from
    // startTime.
    if (!playing()) return;
    channel_->setPlaying(false);
    paused_ = true;
    frameTime_ = -1.0;
}

void FlxSound::resume() {
    if (!channel_ || !paused_) return;
    paused_ = false;
    frameTime_ = -1.0;
    syncLoop();
    channel_->setPlaying(true);
    auto& mixer = AudioMixer::instance();
    mixer.add(channel_);
    mixer.ensureDevice();
}

void FlxSound::stop() {
    if (!channel_) return;
    frameTime_ = -1.0;
    channel_->setPlaying(false);
    channel_->seek(0);
    // An end the audio thread reached just before the stop is not reported: the sound stopped.
    seenEnds_ = channel_->endCount();
    paused_ = false;
    if (autoDestroy) destroy();
}

void FlxSound::destroy() {
    if (fadeTween) fadeTween->cancel();
    fadeTween.reset();
    detach();
    // Frees whatever the callback captured. update() runs its own copy, so a callback may destroy
    // its own sound.
    onComplete = nullptr;
    FlxBasic::destroy();
}

void FlxSound::update(double elapsed) {
    // A callback below may drop the last outside reference to this sound.
    auto keepAlive = weak_from_this().lock();

    if (fadeTween && fadeTween->active) {
        // Held locally because the fade's callback may start another fade and replace fadeTween.
        auto fade = fadeTween;
        setVolume(fade->step(elapsed));
        if (fade->finished && fade->onComplete) {
            auto callback = fade->onComplete;
            callback();
        }
        // The callback may have destroyed this sound, and nothing below may run then.
        if (destroyed_) return;
    }
    frameTime_ = -1.0;
    if (!channel_) return;
    syncLoop();
    uint32_t ends = channel_->endCount();
    if (ends == seenEnds_) {
        // One reading for the whole frame (only a device moves the clock behind our back).
        auto& mixer = AudioMixer::instance();
        if (mixer.deviceOpen() && playing()) {
            const SoundChannel::DeviceMark mark = channel_->deviceMark();
            // Frames become ms here: a 1024-frame buffer counts as 23.2 ms.
            frameTime_ = clock_.read({.mixedMs = static_cast<double>(mark.position) / FRAMES_PER_MS,
                                      .callbackNs = mark.callbackNs,
                                      .jumps = mark.jumps,
                                      .bufferMs = mixer.deviceBufferFrames() / FRAMES_PER_MS},
                                     AudioMixer::nowNs());
        } else {
            // Paused, stopped or without a device, the clock has nothing to follow; it starts
            // afresh when playback does.
            clock_.reset();
        }
        return;
    }
    seenEnds_ = ends;
    // Rewound before the callback, so that it sees a stopped sound at 0 and its own play() or
    // setTime() is not undone afterwards.
    paused_ = false;
    channel_->seek(0);
    auto callback = onComplete;  // the callback may load another sound into this object
    if (callback) callback();
    // A callback that started the sound again keeps it alive despite autoDestroy.
    if (autoDestroy && !destroyed_ && !playing()) destroy();
}

FlxSound& FlxSound::fadeIn(double duration, double from, double to, std::function<void()> whenDone) {
    if (!playing()) play();
    if (fadeTween) fadeTween->cancel();
    setVolume(from);
    fadeTween = std::make_shared<SoundFade>(duration, from, to, std::move(whenDone));
    return *this;
}

FlxSound& FlxSound::fadeOut(double duration, double to, std::function<void()> whenDone) {
    if (fadeTween) fadeTween->cancel();
    // Starts at the present volume, so cutting off a fade-in at 0.4 goes down from 0.4 without a
    // jump. The sound plays on at `to`; stopping it is left to whenDone.
    fadeTween = std::make_shared<SoundFade>(duration, volume_, to, std::move(whenDone));
    return *this;
}

double FlxSound::time() const {
    if (!channel_) return 0.0;
    // 0 is a valid cached position, so only a negative value means unread.
    if (frameTime_ >= 0.0) return frameTime_;
    return static_cast<double>(channel_->clockPosition(AudioMixer::nowNs())) / FRAMES_PER_MS;
}

double FlxSound::mixedTime() const {
    return channel_ ? static_cast<double>(channel_->position()) / FRAMES_PER_MS : 0.0;
}

std::optional<FlxSound::MixMark> FlxSound::lastCallback() const {
    if (!channel_) return std::nullopt;
    const SoundChannel::DeviceMark mark = channel_->deviceMark();
    // A negative stamp means there is no device callback to report.
    if (mark.callbackNs < 0) return std::nullopt;
    return MixMark{static_cast<double>(mark.position) / FRAMES_PER_MS, mark.callbackNs};
}

void FlxSound::setTime(double ms) {
    // Without this, time() would return the old position until the next update().
    frameTime_ = -1.0;
    if (channel_) channel_->seek(toFrames(ms));
}

double FlxSound::length() const {
    return channel_ ? static_cast<double>(channel_->length()) / FRAMES_PER_MS : 0.0;
}

void FlxSound::setVolume(double volume) {
    // std::clamp lets NaN through, so it is turned into silence first; 1.7 becomes 1.
    volume_ = std::clamp(std::isnan(volume) ? 0.0 : volume, 0.0, 1.0);
    if (channel_) channel_->setGain(static_cast<float>(volume_));
}

bool FlxSound::playing() const {
    return channel_ && channel_->playing();
}
