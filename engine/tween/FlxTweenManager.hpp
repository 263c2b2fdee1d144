#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class FlxTween;
class Reflectable;

// Owns running tweens and advances them once per frame. Main thread only.
class FlxTweenManager {
public:
    FlxTweenManager() = default;
    FlxTweenManager(const FlxTweenManager&) = delete;
    FlxTweenManager& operator=(const FlxTweenManager&) = delete;
    ~FlxTweenManager();

    // Advances every active tween by `elapsed` seconds, then ends the runs that reached their end.
    // Works on a snapshot: tweens added meanwhile wait for the next update, tweens cancelled
    // meanwhile are skipped.
    void update(double elapsed);

    void add(const std::shared_ptr<FlxTween>& tween);
    void remove(FlxTween& tween);
    bool contains(const FlxTween& tween) const;

    // Cancels every tween (no callbacks).
    void clear();
    // Jumps every tween that would end by itself (not LOOPING or PINGPONG) to its end and
    // completes it.
    void completeAll();
    void forEach(const std::function<void(FlxTween&)>& fn);
    void cancelTweensOf(const std::shared_ptr<Reflectable>& target,
                        const std::vector<std::string>& fields = {});

    size_t size() const { return tweens_.size(); }
    // Whether update() is running (tweens started now wait for the next update).
    bool updating() const { return updating_; }
    uint64_t pass() const { return pass_; }

private:
    std::vector<std::shared_ptr<FlxTween>> tweens_;
    bool updating_ = false;
    uint64_t pass_ = 0;  // number of update() calls so far
};
