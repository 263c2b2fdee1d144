/*
 * Works in two passes over a copy of the task list: eligible clocks advance first, then completed
 * loops call back, so no callback runs while clocks are moving.
 */
#include "tween/FlxTimerManager.hpp"

#include "tween/FlxTimer.hpp"

FlxTimerManager::~FlxTimerManager() = default;

void FlxTimerManager::update(double elapsed) {
    if (tasks_.empty()) return;
    ++pass_;
    updating_ = true;
    auto snapshot = tasks_;
    std::vector<std::shared_ptr<FlxTimer>> completed;
    for (auto& t : snapshot)
        if (t->manager_ == this && t->joinedPass_ != pass_ && t->update(elapsed)) completed.push_back(t);
    for (auto& t : completed) t->onLoopFinished();
    updating_ = false;
}
