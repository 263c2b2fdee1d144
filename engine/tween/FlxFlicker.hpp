#pragma once

#include <functional>
#include <memory>

class FlxBasic;
class FlxTimer;

// Makes an object blink by toggling its `visible` flag every `interval` seconds for `duration`
// seconds (0: until stopped), then leaves it at `endVisibility`. Runs on FlxTimer::globalManager.
// The object is held weakly: if it goes away the flicker ends quietly.
class FlxFlicker {
public:
    using Callback = std::function<void(FlxFlicker&)>;

    // forceRestart: a flicker already running on the object is stopped and replaced; otherwise
    // that flicker is returned unchanged.
    static std::shared_ptr<FlxFlicker> flicker(const std::shared_ptr<FlxBasic>& object, double duration = 1.0,
                                               double interval = 0.04, bool endVisibility = true,
                                               bool forceRestart = true, Callback completionCallback = {},
                                               Callback progressCallback = {});
    static bool isFlickering(const std::shared_ptr<FlxBasic>& object);
    // Ends the flicker now, leaving the object visible.
    static void stopFlickering(const std::shared_ptr<FlxBasic>& object);

    std::weak_ptr<FlxBasic> object;
    double duration = 0.0;
    double interval = 0.0;
    bool endVisibility = true;
    Callback completionCallback;
    Callback progressCallback;

    // Ends this flicker now, leaving the object visible.
    void stop();

private:
    void onTick(FlxTimer& timer);
    void release();

    std::shared_ptr<FlxTimer> timer_;
};
