#pragma once

#include <memory>
#include <string>
#include <vector>

#include "tween/FrameTaskManager.hpp"

class FlxTween;
class Reflectable;

// Owns running tweens and advances them once per frame. Main thread only.
class FlxTweenManager : public FrameTaskManager<FlxTween, FlxTweenManager> {
public:
    FlxTweenManager() = default;
    ~FlxTweenManager();

    // Advances every active tween by `elapsed` seconds, then ends the runs that reached their end.
    // Works on a snapshot: tweens added meanwhile wait for the next update, tweens cancelled
    // meanwhile are skipped.
    void update(double elapsed);

    // Jumps every tween that would end by itself (not LOOPING or PINGPONG) to its end and
    // completes it.
    void completeAll();
    void cancelTweensOf(const std::shared_ptr<Reflectable>& target,
                        const std::vector<std::string>& fields = {});

private:
    friend class FrameTaskManager<FlxTween, FlxTweenManager>;
    // A tween added here comes back here when it is started again.
    void adopted(FlxTween& tween);
};
