#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "audio/SoundClock.hpp"
#include "core/FlxBasic.hpp"

class SoundChannel;
class SoundData;
class SoundFade;

// A playable sound: music, a song track or an effect. Main thread only.
//
// Times are in ms, volumes 0..1; what is heard is volume x the global volume (0 when muted).
// FlxG::sound.update runs every loaded sound's update once a frame (fades, the end of a
// sound, onComplete), so a sound need not be added to a state; adding it to a state as well
// would advance its fades twice.
class FlxSound : public FlxBasic {
public:
    FlxSound();
    ~FlxSound() override;
    FlxSound(const FlxSound&) = delete;  // one owner per playing channel
    FlxSound& operator=(const FlxSound&) = delete;

    // Loading replaces what was loaded and cancels a running fade; the volume is kept.
    //
    // Loads a sound asset: through the sound cache (FlxG::sound.cache), keeping short decoded
    // sounds there for the next use. False (the sound stays silent) when the file is missing
    // or not Ogg Vorbis; the failure is traced.
    bool loadEmbedded(const std::string& path, bool looped = false, bool autoDestroy = false,
                      std::function<void()> onComplete = {});
    bool loadEmbedded(std::shared_ptr<SoundData> data, bool looped = false, bool autoDestroy = false,
                      std::function<void()> onComplete = {});
    // Loads a file directly, bypassing the cache.
    bool loadFile(const std::string& path, bool looped = false, bool autoDestroy = false,
                  std::function<void()> onComplete = {});

    // Starts from startTime (ms). A paused sound resumes where it was instead, and a playing
    // one is left alone, unless forceRestart.
    FlxSound& play(bool forceRestart = false, double startTime = 0.0);
    void pause();
    void resume();
    // Stops and rewinds to 0; destroys the sound when autoDestroy is set. No onComplete.
    void stop();
    void destroy() override;
    void update(double elapsed) override;

    // Fades the volume from `from` to `to` over `duration` s, starting the sound if it is not
    // playing. Replaces any earlier fade.
    FlxSound& fadeIn(double duration, double from = 0.0, double to = 1.0,
                     std::function<void()> onComplete = {});
    // Fades from the current volume to `to` over `duration` s. Replaces any earlier fade.
    FlxSound& fadeOut(double duration, double to = 0.0, std::function<void()> onComplete = {});

    // Playing position in ms. Setting it seeks (sample-accurate), also while paused or stopped;
    // note that play() on a stopped sound starts from its startTime, as resume() does not.
    // While the audio device plays the sound, the position is read once a frame (in update)
    // from a SoundClock: it moves smoothly with the wall clock and follows the device's
    // callbacks, and every read in one frame agrees. Without a device it is the position the
    // mix was pulled to.
    double time() const;
    void setTime(double ms);
    // Where the mix of this sound has got to (ms): the end of the last buffer mixed.
    double mixedTime() const;
    // Where the mix had got to (ms) at the device's last callback for this sound, and when
    // that was (AudioMixer::nowNs); nullopt when none came since the last start, seek or pause.
    struct MixMark {
        double ms;
        int64_t atNs;
    };
    std::optional<MixMark> lastCallback() const;
    double length() const;  // ms; 0 when nothing is loaded
    double volume() const { return volume_; }
    void setVolume(double volume);  // clamped to 0..1
    bool playing() const;
    bool loaded() const { return channel_ != nullptr; }
    const std::shared_ptr<SoundData>& data() const { return data_; }

    bool looped = false;
    double loopTime = 0.0;     // ms where a looped sound starts again
    bool persist = false;      // survives FlxG::sound.destroy() on a state switch
    bool autoDestroy = false;  // destroyed once it ends or is stopped
    // Called on the main thread, once each time a non-looped sound reaches its end (rewound to
    // 0 by then); never for a looped sound.
    std::function<void()> onComplete;
    // The last fade started (finished or cancelled fades stay readable); nullptr before any.
    std::shared_ptr<SoundFade> fadeTween;

private:
    bool attach(std::shared_ptr<SoundData> data, bool looped, bool autoDestroy,
                std::function<void()> onComplete);
    void detach();
    void syncLoop();
    void startAt(double ms);

    std::shared_ptr<SoundData> data_;
    std::shared_ptr<SoundChannel> channel_;
    double volume_ = 1.0;
    bool paused_ = false;
    uint32_t seenEnds_ = 0;
    // This frame's reading of the clock; negative when it must be read afresh.
    double frameTime_ = -1.0;
    SoundClock clock_;
};
