#pragma once

#include "tween/FrameTaskManager.hpp"

class FlxTimer;

// Owns running timers and advances them once per frame. Main thread only.
class FlxTimerManager : public FrameTaskManager<FlxTimer, FlxTimerManager> {
public:
    FlxTimerManager() = default;
    ~FlxTimerManager();

    // Advances every active timer by `elapsed` seconds, then calls back the ones that completed a
    // loop, in the order they were started. Timers started meanwhile wait for the next update;
    // a timer cancelled or restarted by an earlier callback is not called back for this frame.
    void update(double elapsed);
};
