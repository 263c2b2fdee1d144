/*
 * Turns elapsed time into an eased scale that subclasses put to use in apply(), and holds the
 * factories that build and launch the concrete tweens. A frame has two steps: update() moves the
 * clock, applies the value and flags a reached end, then finish() calls onComplete and stops,
 * loops or reverses the run. One clock, secondsSinceStart_, covers both delay and run. Since
 * start() and cancel() bump generation_, a changed value after onStart or onComplete means the
 * callback took over.
 */
#include "tween/FlxTween.hpp"

#include <algorithm>

#include "core/FlxObjectMembers.hpp"
#include "tween/ColorTween.hpp"
#include "tween/NumTween.hpp"
#include "tween/VarTween.hpp"

namespace {
// Frame times summed in doubles drift by a few ulps (60 x 1/60 is not exactly 1); a run this
// close to its end counts as ended.
constexpr double TIME_EPSILON = 1e-9;
}  // namespace

FlxTweenManager FlxTween::globalManager;

FlxTween::FlxTween(TweenOptions options)
    : ease(options.ease),
      startDelay(options.startDelay),
      loopDelay(options.loopDelay),
      type(options.type),
      onStart(std::move(options.onStart)),
      onUpdate(std::move(options.onUpdate)),
      onComplete(std::move(options.onComplete)) {}

std::shared_ptr<VarTween> FlxTween::tween(const std::shared_ptr<Reflectable>& target,
                                          std::vector<std::pair<std::string, double>> properties,
                                          double duration, TweenOptions options) {
    // Tweens mostly drive positions, sizes and points; make sure their members are known.
    registerFlxObjectMembers();
    auto t = std::make_shared<VarTween>(target, std::move(properties), std::move(options));
    t->duration = duration;
    launch(t);
    return t;
}

std::shared_ptr<NumTween> FlxTween::num(double from, double to, double duration, TweenOptions options,
                                        std::function<void(double)> onValue) {
    auto t = std::make_shared<NumTween>(from, to, std::move(onValue), std::move(options));
    t->duration = duration;
    launch(t);
    return t;
}

std::shared_ptr<ColorTween> FlxTween::color(const std::shared_ptr<Reflectable>& target, double duration,
                                            uint32_t fromColor, uint32_t toColor, TweenOptions options) {
    auto t = std::make_shared<ColorTween>(target, nullptr, fromColor, toColor, std::move(options));
    t->duration = duration;
    launch(t);
    return t;
}

std::shared_ptr<ColorTween> FlxTween::color(std::function<void(uint32_t)> onColor, double duration,
                                            uint32_t fromColor, uint32_t toColor, TweenOptions options) {
    auto t =
        std::make_shared<ColorTween>(nullptr, std::move(onColor), fromColor, toColor, std::move(options));
    t->duration = duration;
    launch(t);
    return t;
}

void FlxTween::cancelTweensOf(const std::shared_ptr<Reflectable>& target,
                              const std::vector<std::string>& fields) {
    globalManager.cancelTweensOf(target, fields);
}

void FlxTween::launch(const std::shared_ptr<FlxTween>& tween) {
    globalManager.add(tween);
    tween->start();
}

FlxTween& FlxTween::start() {
    ++generation_;
    secondsSinceStart_ = 0.0;
    delayToUse_ = startDelay;
    running_ = false;
    begun_ = false;
    finished = false;
    pendingFinish_ = false;
    active = true;
    backward_ = type == TweenType::BACKWARD;
    scale = backward_ ? 1.0 : 0.0;
    if (!manager_ && home_) home_->add(shared_from_this());
    // A callback may restart a tween that the current pass has yet to reach; recording the pass
    // number keeps it from advancing in the same frame.
    if (manager_ && manager_->updating()) joinedPass_ = manager_->pass();
    return *this;
}

void FlxTween::cancel() {
    ++generation_;
    active = false;
    pendingFinish_ = false;
    if (manager_) manager_->remove(*this);
}

double FlxTween::percent() const {
    if (duration <= 0) return finished ? 1.0 : 0.0;
    return std::clamp((secondsSinceStart_ - delayToUse_) / duration, 0.0, 1.0);
}

// Places the clock past the delay, so even 0 ends the wait: with delayToUse_ 0.5 and duration 2, p
// = 0.25 sets the clock to 1.0. The value is applied on the next update().
void FlxTween::setPercent(double p) {
    secondsSinceStart_ = duration * std::clamp(p, 0.0, 1.0) + delayToUse_;
}

void FlxTween::update(double elapsed) {
    if (finished) return;
    const uint64_t gen = generation_;
    secondsSinceStart_ += elapsed;
    if (secondsSinceStart_ < delayToUse_) return;

    if (!begun_) {
        begun_ = true;
        begin();
    }
    if (!running_) {
        running_ = true;
        if (onStart) {
            onStart(*this);
            if (gen != generation_ || !manager_) return;
        }
    }

    double t = duration > 0 ? (secondsSinceStart_ - delayToUse_) / duration : 1.0;
    if (secondsSinceStart_ >= delayToUse_ + duration - TIME_EPSILON) {
        t = 1.0;
        finished = true;
        pendingFinish_ = true;
    }
    t = std::clamp(t, 0.0, 1.0);
    scale = ease ? ease(t) : t;
    // Flipped after easing, so a backward run follows the same pace from the other end: an ease
    // giving 0.1 at t = 0.25 yields scale 0.9.
    if (backward_) scale = 1.0 - scale;

    if (!apply()) {
        cancel();  // the target is gone: end without callbacks
        return;
    }
    if (onUpdate) onUpdate(*this);
}

void FlxTween::finish() {
    if (!pendingFinish_) return;
    pendingFinish_ = false;
    const uint64_t gen = generation_;
    // Read before onComplete, which may change the clock or duration. With no delay, duration 1
    // and the clock at 1.02, 0.02 carries over; the max covers a run that ended up to TIME_EPSILON
    // early.
    const double carried = std::max(0.0, secondsSinceStart_ - (delayToUse_ + duration));
    ++executions;
    if (onComplete) onComplete(*this);
    if (gen != generation_ || !manager_) return;  // the callback cancelled or restarted it

    switch (type) {
        case TweenType::PERSIST:
            // finished stays true, so setting active again is not enough to move the tween:
            // update() returns at once until start() clears the flag.
            active = false;
            break;
        case TweenType::LOOPING:
            restartRun(carried);
            break;
        case TweenType::PINGPONG:
            backward_ = !backward_;
            restartRun(carried);
            break;
        case TweenType::ONESHOT:
        case TweenType::BACKWARD:
            cancel();
            break;
    }
}

// Leaves running_ and begun_ set, so onStart and begin() don't repeat on later loops. Carried time
// counts toward loopDelay, and a long frame is worked off one run per update: without delays, 3
// seconds on a 1-second loop carries 2, and the next update ends another run.
void FlxTween::restartRun(double carriedSeconds) {
    secondsSinceStart_ = carriedSeconds;
    delayToUse_ = loopDelay;
    finished = false;
}
