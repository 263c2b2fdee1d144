/*
 * Turns requests to play into FlxSound objects, drives those objects each frame and holds the
 * master volume. A path goes through asset() to sound data and then to load(), which sets up a new
 * sound, adds it to `list` and may start it; playMusic() reuses one object instead. `list` owns
 * its sounds and is what destroy() walks, while `tracked_` holds weak references and is what
 * update() and pause() walk. Volume and mute are stored apart and meet in applyMasterGain().
 */
#include "audio/FlxSoundFrontEnd.hpp"

#include <algorithm>
#include <cmath>

#include "audio/AudioMixer.hpp"
#include "audio/SoundData.hpp"
#include "core/FlxG.hpp"

FlxSoundFrontEnd FlxG::sound;

FlxSoundFrontEnd::FlxSoundFrontEnd() {
    // Built first, so the mixer outlives this object (sounds unregister from it on exit).
    AudioMixer::instance();
    applyMasterGain();
}

FlxSoundFrontEnd::~FlxSoundFrontEnd() = default;

void FlxSoundFrontEnd::applyMasterGain() {
    // Muting leaves volume_ alone, so a volume of 0.4 comes back as 0.4 when the mute is lifted.
    AudioMixer::instance().setMasterGain(muted_ ? 0.0f : static_cast<float>(volume_));
}

void FlxSoundFrontEnd::setVolume(double volume) {
    // NaN becomes 0 first, because std::clamp's comparisons would let it through to the mixer.
    volume_ = std::clamp(std::isnan(volume) ? 0.0 : volume, 0.0, 1.0);
    applyMasterGain();
}

void FlxSoundFrontEnd::setMuted(bool muted) {
    muted_ = muted;
    applyMasterGain();
}

void FlxSoundFrontEnd::changeVolume(double amount) {
    // setVolume() sends the gain for both changes. Muted at 0.95, an amount of 0.1 gives 1.05,
    // clamped to 1.0, and the mute is gone.
    muted_ = false;
    setVolume(volume_ + amount);
}

void FlxSoundFrontEnd::toggleMuted() {
    setMuted(!muted_);
}

std::shared_ptr<FlxSound> FlxSoundFrontEnd::play(const std::string& path, double volume, bool looped,
                                                 std::function<void()> onComplete) {
    return play(asset(path), volume, looped, std::move(onComplete));
}

std::shared_ptr<FlxSound> FlxSoundFrontEnd::play(std::shared_ptr<SoundData> data, double volume, bool looped,
                                                 std::function<void()> onComplete) {
    return load(std::move(data), volume, looped, true, true, std::move(onComplete));
}

bool FlxSoundFrontEnd::playMusic(const std::string& path, double volume, bool looped) {
    return playMusic(asset(path), volume, looped);
}

bool FlxSoundFrontEnd::playMusic(std::shared_ptr<SoundData> data, double volume, bool looped) {
    // A destroyed object is replaced; a live one is kept, so pointers to it held elsewhere still
    // refer to the current music.
    if (!music || music->isDestroyed()) {
        music = std::make_shared<FlxSound>();
    } else if (music->active) {
        music->stop();
    }
    bool loaded = music->loadEmbedded(std::move(data), looped);
    music->setVolume(volume);
    // This flag is what makes destroy() without `force` pass over the music.
    music->persist = true;
    music->play();
    return loaded;
}

std::shared_ptr<FlxSound> FlxSoundFrontEnd::load(const std::string& path, double volume, bool looped,
                                                 bool autoDestroy, bool autoPlay,
                                                 std::function<void()> onComplete) {
    return load(asset(path), volume, looped, autoDestroy, autoPlay, std::move(onComplete));
}

std::shared_ptr<FlxSound> FlxSoundFrontEnd::load(std::shared_ptr<SoundData> data, double volume, bool looped,
                                                 bool autoDestroy, bool autoPlay,
                                                 std::function<void()> onComplete) {
    // Data that failed to load ends here, before anything reaches `list`.
    if (!data) return nullptr;
    auto sound = std::make_shared<FlxSound>();
    sound->loadEmbedded(std::move(data), looped, autoDestroy, std::move(onComplete));
    sound->setVolume(volume);
    list.add(sound);
    if (autoPlay) sound->play();
    return sound;
}

void FlxSoundFrontEnd::track(const std::shared_ptr<FlxSound>& sound) {
    if (!sound) return;
    // A sound that loads again is already here; a second entry would make update() run it twice a
    // frame.
    for (auto& weak : tracked_)
        if (weak.lock() == sound) return;
    tracked_.push_back(sound);
}

std::vector<std::shared_ptr<FlxSound>> FlxSoundFrontEnd::liveSounds() {
    std::vector<std::shared_ptr<FlxSound>> live;
    liveSounds(live);
    return live;
}

void FlxSoundFrontEnd::liveSounds(std::vector<std::shared_ptr<FlxSound>>& live) {
    live.clear();
    live.reserve(tracked_.size());
    // Compacts in place: `kept` never passes the entry being read. With A, a dead entry and C, C
    // moves to slot 1 and slot 2 is erased.
    auto kept = tracked_.begin();
    for (auto& weak : tracked_) {
        auto sound = weak.lock();
        if (!sound || sound->isDestroyed()) continue;
        live.push_back(sound);
        *kept++ = weak;
    }
    tracked_.erase(kept, tracked_.end());
}

void FlxSoundFrontEnd::pruneList() {
    auto& members = list.members;
    members.erase(std::remove_if(members.begin(), members.end(),
                                 [](const std::shared_ptr<FlxSound>& s) { return s && s->isDestroyed(); }),
                  members.end());
}

void FlxSoundFrontEnd::update(double elapsed) {
    // A snapshot: callbacks may start, stop or destroy sounds while it runs.
    // Into storage kept between frames, unless a sound's callback updates the sounds once more.
    std::vector<std::shared_ptr<FlxSound>> nested;
    auto& live = updating_ ? nested : live_;
    liveSounds(live);
    const bool outer = !updating_;
    updating_ = true;
    // The state is tested again for each sound, since a callback earlier in this pass may have
    // destroyed it.
    for (auto& sound : live)
        if (!sound->isDestroyed() && sound->exists && sound->active) sound->update(elapsed);
    // Drops the strong references, so the snapshot does not keep sounds alive until the next
    // frame; the capacity stays.
    live.clear();
    // A nested call must leave the flag set, or another nested call would refill `live_` while the
    // outer loop walks it.
    if (outer) updating_ = false;
    pruneList();
}

void FlxSoundFrontEnd::destroy(bool force) {
    if (music && (force || !music->persist)) {
        music->destroy();
        music = nullptr;
    }
    // Walks a copy, so the loop stays valid even if destroying a sound changes `list`.
    auto members = list.members;
    for (auto& sound : members)
        if (sound && (force || !sound->persist)) sound->destroy();
    pruneList();
}

void FlxSoundFrontEnd::pause() {
    for (auto& sound : liveSounds()) {
        if (!sound->playing()) continue;
        sound->pause();
        // Stored as a weak reference, so waiting for focus does not keep a sound alive.
        pausedByFocus_.push_back(sound);
    }
}

void FlxSoundFrontEnd::resume() {
    auto paused = std::move(pausedByFocus_);
    pausedByFocus_.clear();
    for (auto& weak : paused)
        if (auto sound = weak.lock(); sound && !sound->isDestroyed()) sound->resume();
}

std::shared_ptr<SoundData> FlxSoundFrontEnd::cache(const std::string& path) {
    if (auto it = cache_.find(path); it != cache_.end()) return it->second;
    auto data = SoundData::fromFile(path);
    // A failed load is not stored, so the next call tries the file again.
    if (data) cache_[path] = data;
    return data;
}

bool FlxSoundFrontEnd::isCached(const std::string& path) const {
    return cache_.count(path) > 0;
}

void FlxSoundFrontEnd::clearCache() {
    cache_.clear();
}

std::shared_ptr<SoundData> FlxSoundFrontEnd::asset(const std::string& path) {
    if (auto it = cache_.find(path); it != cache_.end()) return it->second;
    auto data = SoundData::fromFile(path);
    // Unlike cache(), this does not keep streamed data, but it does return a streamed entry that
    // cache() stored.
    if (data && !data->streamed()) cache_[path] = data;
    return data;
}
