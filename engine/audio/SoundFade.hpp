#pragma once

#include <functional>

// A running volume fade of one FlxSound (its `fadeTween`). Advanced by the sound's update on
// the main thread; durations in seconds.
class SoundFade {
public:
    SoundFade(double duration, double from, double to, std::function<void()> onComplete);

    bool active = true;     // still moving the volume
    bool finished = false;  // reached `to` (false after a cancel)
    double duration;
    double from;
    double to;
    std::function<void()> onComplete;

    // Stops the fade where it is; the volume keeps its current value.
    void cancel();
    // 0 at the start, 1 at the end.
    double percent() const;

    // Advances by `elapsed` s and returns the volume for this moment. Marks the fade finished
    // when it reaches its duration; the caller then runs onComplete.
    double step(double elapsed);

private:
    double elapsed_ = 0.0;
};
