#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "tween/FlxEase.hpp"
#include "tween/FlxTweenManager.hpp"

class Reflectable;
class VarTween;
class NumTween;
class ColorTween;

// What a tween does when it reaches its end.
enum class TweenType {
    PERSIST,   // stops and stays with its manager; start() runs it again
    LOOPING,   // starts over after loopDelay
    PINGPONG,  // runs back and forth, waiting loopDelay at each end
    ONESHOT,   // leaves its manager
    BACKWARD,  // a one-shot run from the end to the start
};

class FlxTween;
using TweenCallback = std::function<void(FlxTween&)>;

struct TweenOptions {
    EaseFunction ease = nullptr;  // nullptr: linear
    double startDelay = 0.0;      // seconds before the first run
    double loopDelay = 0.0;       // seconds between runs of LOOPING and PINGPONG tweens
    TweenType type = TweenType::ONESHOT;
    TweenCallback onStart;     // once per start(), when the delay is over
    TweenCallback onUpdate;    // every frame the tween advances past its delay
    TweenCallback onComplete;  // at the end of every run
};

// Changes values over time. Tweens are shared objects run by a manager (normally
// FlxTween::globalManager, which the game loop updates once per frame); times are in seconds.
//
// Callbacks may cancel or start any tween, this one included: a tween started during an update
// is first advanced on the next one, and a tween cancelled there is not advanced again.
class FlxTween : public std::enable_shared_from_this<FlxTween> {
public:
    static FlxTweenManager globalManager;

    // Drives numeric members of `target` by reflection: each property is a member name or dotted
    // path ("x", "scale.x") and the value it ends at. Start values are read when the start delay
    // is over. A property the target lacks is logged and skipped. A target that is destroyed (or
    // whose FlxBasic is destroyed) ends the tween quietly, without onComplete.
    static std::shared_ptr<VarTween> tween(const std::shared_ptr<Reflectable>& target,
                                           std::vector<std::pair<std::string, double>> properties,
                                           double duration = 1.0, TweenOptions options = {});
    // Calls `onValue` with the value between `from` and `to` every frame.
    static std::shared_ptr<NumTween> num(double from, double to, double duration = 1.0,
                                         TweenOptions options = {}, std::function<void(double)> onValue = {});
    // Fades the `color` member of `target` (0xAARRGGBB, every channel on its own). A null target
    // changes nothing but still runs and completes.
    static std::shared_ptr<ColorTween> color(const std::shared_ptr<Reflectable>& target, double duration,
                                             uint32_t fromColor, uint32_t toColor, TweenOptions options = {});
    // The same, handing each colour to `onColor` instead of a member.
    static std::shared_ptr<ColorTween> color(std::function<void(uint32_t)> onColor, double duration,
                                             uint32_t fromColor, uint32_t toColor, TweenOptions options = {});

    // Cancels the global manager's tweens of `target`; with field names, only the tweens that
    // drive one of those properties.
    static void cancelTweensOf(const std::shared_ptr<Reflectable>& target,
                               const std::vector<std::string>& fields = {});

    virtual ~FlxTween() = default;

    // Runs (again) from the beginning, waiting startDelay first; joins the manager if it left it.
    FlxTween& start();
    // Stops and leaves the manager; no callback is called. Safe to call twice.
    void cancel();

    // Linear progress of the current run, 0..1 (settable: jumps there).
    double percent() const;
    void setPercent(double p);

    bool active = true;     // false: paused (the manager skips it)
    bool finished = false;  // the current run reached its end
    double scale = 0.0;     // eased progress (1 -> 0 when running backward)
    int executions = 0;     // runs completed

    double duration = 1.0;
    EaseFunction ease = nullptr;
    double startDelay = 0.0;
    double loopDelay = 0.0;
    TweenType type = TweenType::ONESHOT;
    TweenCallback onStart;
    TweenCallback onUpdate;
    TweenCallback onComplete;

    bool isBackward() const { return backward_; }
    FlxTweenManager* manager() const { return manager_; }

    // The target a tween drives, for cancelTweensOf (nullptr when it has none).
    virtual std::shared_ptr<Reflectable> target() const { return nullptr; }
    virtual bool drives(const std::string& /*field*/) const { return false; }

    // One frame; called by the manager. elapsed in seconds.
    void update(double elapsed);
    // End-of-run handling (onComplete, looping); called by the manager after update().
    void finish();

protected:
    explicit FlxTween(TweenOptions options);

    // Applies `scale` to whatever the tween drives. Returns false when the target is gone, which
    // ends the tween quietly.
    virtual bool apply() = 0;
    // Called when a run is about to apply its first value (after the delay): read start values.
    virtual void begin() {}

    // Adds to the global manager and starts.
    static void launch(const std::shared_ptr<FlxTween>& tween);

private:
    friend class FlxTweenManager;
    friend class FrameTaskManager<FlxTween, FlxTweenManager>;

    void restartRun(double carriedSeconds);

    double secondsSinceStart_ = 0.0;
    double delayToUse_ = 0.0;     // startDelay for the first run of a start(), loopDelay after
    bool pendingFinish_ = false;  // update() reached the end; finish() has not run yet
    uint64_t joinedPass_ = 0;     // manager pass during which it was (re)started; skipped in it
    bool running_ = false;        // the delay of this start() is over
    bool begun_ = false;          // begin() ran for this start()
    bool backward_ = false;
    // Bumped by start() and cancel(), so finish() can tell that a callback took over.
    uint64_t generation_ = 0;
    FlxTweenManager* manager_ = nullptr;
    FlxTweenManager* home_ = &globalManager;  // where start() puts it back
};
