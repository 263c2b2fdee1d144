#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class FlxTimer;

// Owns running timers and advances them once per frame. Main thread only.
class FlxTimerManager {
public:
    FlxTimerManager() = default;
    FlxTimerManager(const FlxTimerManager&) = delete;
    FlxTimerManager& operator=(const FlxTimerManager&) = delete;
    ~FlxTimerManager();

    // Advances every active timer by `elapsed` seconds, then calls back the ones that completed a
    // loop, in the order they were started. Timers started meanwhile wait for the next update;
    // a timer cancelled or restarted by an earlier callback is not called back for this frame.
    void update(double elapsed);

    void add(const std::shared_ptr<FlxTimer>& timer);
    void remove(FlxTimer& timer);
    bool contains(const FlxTimer& timer) const;

    // Cancels every timer (no callbacks).
    void clear();
    void forEach(const std::function<void(FlxTimer&)>& fn);

    size_t size() const { return timers_.size(); }
    bool updating() const { return updating_; }
    uint64_t pass() const { return pass_; }

private:
    std::vector<std::shared_ptr<FlxTimer>> timers_;
    bool updating_ = false;
    uint64_t pass_ = 0;
};
