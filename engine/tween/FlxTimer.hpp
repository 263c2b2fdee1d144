#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "tween/FlxTimerManager.hpp"

// Calls back after a time, once or for a number of loops. Timers are shared objects run by a
// manager (normally FlxTimer::globalManager, which the game loop updates once per frame); times
// are in seconds. At most one loop completes per frame.
//
// The callback may cancel, reset or start any timer, this one included: restarting a timer
// from its own last callback runs it again from zero.
class FlxTimer : public std::enable_shared_from_this<FlxTimer> {
public:
    using Callback = std::function<void(FlxTimer&)>;

    static FlxTimerManager globalManager;

    // `manager`: where start() puts the timer (nullptr: the global manager).
    explicit FlxTimer(FlxTimerManager* manager = nullptr);

    // Runs `loops` loops of `time` seconds (0 loops: without end), calling `onComplete` after each.
    // Restarts a running timer. The timer must be held by a std::shared_ptr.
    FlxTimer& start(double time = 1.0, Callback onComplete = {}, int loops = 1);
    // Starts again with the same callback and loops; a negative time keeps the current one.
    FlxTimer& reset(double newTime = -1.0);
    // Stops without calling back and leaves the manager. Safe to call twice.
    void cancel();
    // cancel() and drop the callback (what it captured is released).
    void destroy();

    double time = 0.0;
    int loops = 1;        // 0 = endless
    bool active = false;  // false: paused (the manager skips it)
    bool finished = false;
    Callback onComplete;

    double elapsedTime() const { return counter_; }
    double timeLeft() const { return time - counter_; }
    // Fraction of the current loop, 0..1.
    double progress() const;
    int elapsedLoops() const { return loopsCounter_; }
    // loops - elapsedLoops; negative for an endless timer (-1 after its first loop, and so on).
    int loopsLeft() const { return loops - loopsCounter_; }

    // One frame; called by the manager. Returns whether a loop completed.
    bool update(double elapsed);
    // After a completed loop: leaves the manager if that was the last loop, then calls back.
    void onLoopFinished();

private:
    friend class FlxTimerManager;
    friend class FrameTaskManager<FlxTimer, FlxTimerManager>;

    double counter_ = 0.0;
    int loopsCounter_ = 0;
    bool loopPending_ = false;  // a loop completed; onLoopFinished() has not run yet
    uint64_t joinedPass_ = 0;   // manager pass during which it was started; skipped in it
    FlxTimerManager* home_;
    FlxTimerManager* manager_ = nullptr;
};
