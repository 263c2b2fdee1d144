/*
 * Runs frame updates, early completion and cancelling by target over copies of the task list,
 * because callbacks may add or remove tweens midway. Each loop checks manager_ when a tween's turn
 * comes, so one removed earlier is passed over.
 */
#include "tween/FlxTweenManager.hpp"

#include <algorithm>

#include "tween/FlxTween.hpp"

FlxTweenManager::~FlxTweenManager() = default;

void FlxTweenManager::update(double elapsed) {
    if (tasks_.empty()) return;
    ++pass_;
    updating_ = true;
    auto snapshot = tasks_;
    for (auto& t : snapshot)
        if (t->manager_ == this && t->active && t->joinedPass_ != pass_) t->update(elapsed);
    for (auto& t : snapshot)
        if (t->manager_ == this && t->pendingFinish_) t->finish();
    updating_ = false;
}

void FlxTweenManager::adopted(FlxTween& tween) {
    tween.home_ = this;
}

void FlxTweenManager::completeAll() {
    auto snapshot = tasks_;
    for (auto& t : snapshot) {
        if (t->manager_ != this || !t->active || t->finished) continue;
        if (t->type == TweenType::LOOPING || t->type == TweenType::PINGPONG) continue;
        // With the clock at the end of the run, a zero-length update() applies the final value and
        // sets pendingFinish_. A tween still in its start delay gets begin() and onStart first; if
        // onStart cancels it, finish() is skipped.
        t->secondsSinceStart_ = t->delayToUse_ + t->duration;
        t->update(0.0);
        if (t->manager_ == this) t->finish();
    }
}

void FlxTweenManager::cancelTweensOf(const std::shared_ptr<Reflectable>& target,
                                     const std::vector<std::string>& fields) {
    if (!target) return;
    auto snapshot = tasks_;
    for (auto& t : snapshot) {
        if (t->manager_ != this || t->target() != target) continue;
        bool match = fields.empty() || std::any_of(fields.begin(), fields.end(),
                                                   [&](const std::string& f) { return t->drives(f); });
        if (match) t->cancel();
    }
}
