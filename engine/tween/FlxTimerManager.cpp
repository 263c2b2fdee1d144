#include "tween/FlxTimerManager.hpp"

#include <algorithm>

#include "tween/FlxTimer.hpp"

FlxTimerManager::~FlxTimerManager() {
    for (auto& t : timers_) t->manager_ = nullptr;
}

void FlxTimerManager::update(double elapsed) {
    if (timers_.empty()) return;
    ++pass_;
    updating_ = true;
    auto snapshot = timers_;
    std::vector<std::shared_ptr<FlxTimer>> completed;
    for (auto& t : snapshot)
        if (t->manager_ == this && t->joinedPass_ != pass_ && t->update(elapsed)) completed.push_back(t);
    for (auto& t : completed) t->onLoopFinished();
    updating_ = false;
}

void FlxTimerManager::add(const std::shared_ptr<FlxTimer>& timer) {
    if (!timer || timer->manager_ == this) return;
    if (timer->manager_) timer->manager_->remove(*timer);
    timer->manager_ = this;
    timer->joinedPass_ = updating_ ? pass_ : 0;
    timers_.push_back(timer);
}

void FlxTimerManager::remove(FlxTimer& timer) {
    if (timer.manager_ != this) return;
    timer.manager_ = nullptr;
    auto it = std::find_if(timers_.begin(), timers_.end(), [&](const auto& t) { return t.get() == &timer; });
    if (it != timers_.end()) timers_.erase(it);
}

bool FlxTimerManager::contains(const FlxTimer& timer) const {
    return timer.manager_ == this;
}

void FlxTimerManager::clear() {
    auto snapshot = timers_;
    for (auto& t : snapshot) t->cancel();
}

void FlxTimerManager::forEach(const std::function<void(FlxTimer&)>& fn) {
    auto snapshot = timers_;
    for (auto& t : snapshot)
        if (t->manager_ == this) fn(*t);
}
