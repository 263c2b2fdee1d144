#include "tween/FlxTimer.hpp"

#include <algorithm>

namespace {
// Frame times summed in doubles drift by a few ulps (30 x 1/60 is not exactly 0.5); a loop this
// close to its end counts as done.
constexpr double TIME_EPSILON = 1e-9;
}  // namespace

FlxTimerManager FlxTimer::globalManager;

FlxTimer::FlxTimer(FlxTimerManager* manager) : home_(manager ? manager : &globalManager) {}

FlxTimer& FlxTimer::start(double time_, Callback onComplete_, int loops_) {
    time = std::max(0.0, time_);
    loops = std::max(0, loops_);
    onComplete = std::move(onComplete_);
    counter_ = 0.0;
    loopsCounter_ = 0;
    loopPending_ = false;
    active = true;
    finished = false;
    if (!manager_) home_->add(shared_from_this());
    if (manager_->updating()) joinedPass_ = manager_->pass();
    return *this;
}

FlxTimer& FlxTimer::reset(double newTime) {
    Callback callback = onComplete;
    return start(newTime < 0 ? time : newTime, std::move(callback), loops);
}

void FlxTimer::cancel() {
    finished = true;
    active = false;
    loopPending_ = false;
    if (manager_) manager_->remove(*this);
}

void FlxTimer::destroy() {
    cancel();
    onComplete = nullptr;
}

double FlxTimer::progress() const {
    return time > 0 ? std::clamp(counter_ / time, 0.0, 1.0) : 0.0;
}

bool FlxTimer::update(double elapsed) {
    if (!active || finished) return false;
    counter_ += elapsed;
    if (counter_ < time - TIME_EPSILON) return false;
    counter_ = std::max(0.0, counter_ - time);
    ++loopsCounter_;
    if (loops > 0 && loopsCounter_ >= loops) finished = true;
    loopPending_ = true;
    return true;
}

void FlxTimer::onLoopFinished() {
    if (!loopPending_) return;
    loopPending_ = false;
    // Leave the manager before calling back, so the callback can start this timer again.
    if (finished) cancel();
    if (onComplete) {
        // Keep the callback (and what it captured) alive even if it replaces itself.
        Callback callback = onComplete;
        callback(*this);
    }
}
