#pragma once

#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "audio/FlxSound.hpp"
#include "core/FlxTypedGroup.hpp"

class SoundData;

// FlxG::sound: the global volume and mute, the current music, the list of sounds that state
// switches clean up, and the sound cache. Main thread only.
class FlxSoundFrontEnd {
public:
    // Key codes (FlxKey values; the input layer sits beside this one, not below it).
    static constexpr int KEY_ZERO = 48;
    static constexpr int KEY_NUMPADZERO = 96;
    static constexpr int KEY_NUMPADPLUS = 107;
    static constexpr int KEY_NUMPADMINUS = 109;
    static constexpr int KEY_PLUS = 187;
    static constexpr int KEY_MINUS = 189;

    FlxSoundFrontEnd();
    ~FlxSoundFrontEnd();
    FlxSoundFrontEnd(const FlxSoundFrontEnd&) = delete;
    FlxSoundFrontEnd& operator=(const FlxSoundFrontEnd&) = delete;

    // The one current music; persists across state switches. nullptr until playMusic.
    std::shared_ptr<FlxSound> music;
    // Sounds that FlxG::sound.destroy() stops on a state switch (unless they persist).
    FlxTypedGroup<FlxSound> list;

    // Keys the game loop watches: changeVolume(+0.1 / -0.1) and toggleMuted(). May be emptied.
    std::vector<int> volumeUpKeys{KEY_PLUS, KEY_NUMPADPLUS};
    std::vector<int> volumeDownKeys{KEY_MINUS, KEY_NUMPADMINUS};
    std::vector<int> muteKeys{KEY_ZERO, KEY_NUMPADZERO};

    double volume() const { return volume_; }
    void setVolume(double volume);  // clamped to 0..1
    bool muted() const { return muted_; }
    void setMuted(bool muted);
    // Unmutes and moves the volume by `amount`, within 0..1.
    void changeVolume(double amount);
    void toggleMuted();

    // Plays a sound once and destroys it when it ends. nullptr when it cannot be loaded.
    std::shared_ptr<FlxSound> play(const std::string& path, double volume = 1.0, bool looped = false,
                                   std::function<void()> onComplete = {});
    std::shared_ptr<FlxSound> play(std::shared_ptr<SoundData> data, double volume = 1.0, bool looped = false,
                                   std::function<void()> onComplete = {});
    // Loads into `music` (reusing the object) and plays it. False when it cannot be loaded; the
    // music is then silent.
    bool playMusic(const std::string& path, double volume = 1.0, bool looped = true);
    bool playMusic(std::shared_ptr<SoundData> data, double volume = 1.0, bool looped = true);
    // A new sound in `list`. nullptr when it cannot be loaded.
    std::shared_ptr<FlxSound> load(const std::string& path, double volume = 1.0, bool looped = false,
                                   bool autoDestroy = false, bool autoPlay = false,
                                   std::function<void()> onComplete = {});
    std::shared_ptr<FlxSound> load(std::shared_ptr<SoundData> data, double volume = 1.0, bool looped = false,
                                   bool autoDestroy = false, bool autoPlay = false,
                                   std::function<void()> onComplete = {});

    // Once a frame, from the game loop: every loaded sound's update (fades, ends, onComplete),
    // then finished auto-destroy sounds leave `list`.
    void update(double elapsed);
    // On a state switch: destroys the music and the sounds of `list` that do not persist
    // (all of them when `force`).
    void destroy(bool force = false);
    // Focus loss and return: pause() pauses every playing sound; resume() resumes only those,
    // not sounds the game had paused itself.
    void pause();
    void resume();

    // Loads a sound and keeps it for reuse (decoded, or the opened file when it is streamed).
    // nullptr when it cannot be loaded.
    std::shared_ptr<SoundData> cache(const std::string& path);
    bool isCached(const std::string& path) const;
    void clearCache();
    // The cached sound for `path`, else a fresh load (kept when short enough to be decoded).
    std::shared_ptr<SoundData> asset(const std::string& path);

    // Called by FlxSound when it loads: update() will run it every frame.
    void track(const std::shared_ptr<FlxSound>& sound);

private:
    void applyMasterGain();
    std::vector<std::shared_ptr<FlxSound>> liveSounds();
    void liveSounds(std::vector<std::shared_ptr<FlxSound>>& into);
    std::vector<std::shared_ptr<FlxSound>> live_;  // update's copy, kept between frames
    bool updating_ = false;
    void pruneList();

    double volume_ = 1.0;
    bool muted_ = false;
    std::unordered_map<std::string, std::shared_ptr<SoundData>> cache_;
    std::vector<std::weak_ptr<FlxSound>> tracked_;
    std::vector<std::weak_ptr<FlxSound>> pausedByFocus_;
};
