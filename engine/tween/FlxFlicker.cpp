#include "tween/FlxFlicker.hpp"

#include <algorithm>
#include <cmath>
#include <map>

#include "core/FlxBasic.hpp"
#include "core/NumberCast.hpp"
#include "tween/FlxTimer.hpp"

namespace {
// One frame at 60 fps: the shortest interval a flicker can show.
constexpr double MIN_INTERVAL = 1.0 / 60.0;
// duration / interval lands a hair under a whole number for most decimal inputs (1 / 0.1).
constexpr double LOOP_COUNT_EPSILON = 1e-9;
// Loop counts beyond this are as good as endless and would overflow an int.
constexpr double MAX_LOOPS = 1e9;

// The running flicker of each object. Keyed by address; an entry whose weak pointer no longer
// matches belongs to an object that is gone.
std::map<const FlxBasic*, std::shared_ptr<FlxFlicker>>& bound() {
    static std::map<const FlxBasic*, std::shared_ptr<FlxFlicker>> flickers;
    return flickers;
}

std::shared_ptr<FlxFlicker> find(const std::shared_ptr<FlxBasic>& object) {
    auto& map = bound();
    auto it = map.find(object.get());
    if (it == map.end()) return nullptr;
    if (it->second->object.lock() != object) {
        map.erase(it);
        return nullptr;
    }
    return it->second;
}
}  // namespace

std::shared_ptr<FlxFlicker> FlxFlicker::flicker(const std::shared_ptr<FlxBasic>& object, double duration,
                                                double interval, bool endVisibility, bool forceRestart,
                                                Callback completionCallback, Callback progressCallback) {
    if (!object) return nullptr;
    if (auto running = find(object)) {
        if (!forceRestart) return running;
        running->stop();
    }
    if (!(interval > 0)) interval = MIN_INTERVAL;

    auto f = std::make_shared<FlxFlicker>();
    f->object = object;
    f->duration = duration;
    f->interval = interval;
    f->endVisibility = endVisibility;
    f->completionCallback = std::move(completionCallback);
    f->progressCallback = std::move(progressCallback);
    f->timer_ = std::make_shared<FlxTimer>();
    int loops = 0;
    if (duration > 0)
        loops = std::max(1, Std::toInt(std::min(duration / interval + LOOP_COUNT_EPSILON, MAX_LOOPS)));
    bound()[object.get()] = f;
    std::weak_ptr<FlxFlicker> weak = f;
    f->timer_->start(
        interval,
        [weak](FlxTimer& t) {
            if (auto self = weak.lock()) self->onTick(t);
        },
        loops);
    return f;
}

bool FlxFlicker::isFlickering(const std::shared_ptr<FlxBasic>& object) {
    return object && find(object) != nullptr;
}

void FlxFlicker::stopFlickering(const std::shared_ptr<FlxBasic>& object) {
    if (auto running = object ? find(object) : nullptr) running->stop();
}

void FlxFlicker::stop() {
    if (auto o = object.lock()) o->visible = true;
    release();
}

// Callers hold a shared_ptr to this flicker (the timer callback locks it), so release() may drop
// the map's reference safely.
void FlxFlicker::onTick(FlxTimer& timer) {
    auto o = object.lock();
    if (!o) {
        release();
        return;
    }
    o->visible = !o->visible;
    if (progressCallback) progressCallback(*this);
    if (timer.loops > 0 && timer.loopsLeft() == 0) {
        o->visible = endVisibility;
        release();
        if (completionCallback) completionCallback(*this);
    }
}

void FlxFlicker::release() {
    if (timer_) timer_->cancel();
    auto& map = bound();
    for (auto it = map.begin(); it != map.end(); ++it) {
        if (it->second.get() == this) {
            map.erase(it);
            return;
        }
    }
}
