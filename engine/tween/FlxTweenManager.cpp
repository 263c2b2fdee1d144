#include "tween/FlxTweenManager.hpp"

#include <algorithm>

#include "tween/FlxTween.hpp"

FlxTweenManager::~FlxTweenManager() {
    for (auto& t : tweens_) t->manager_ = nullptr;
}

void FlxTweenManager::update(double elapsed) {
    if (tweens_.empty()) return;
    ++pass_;
    updating_ = true;
    auto snapshot = tweens_;
    for (auto& t : snapshot)
        if (t->manager_ == this && t->active && t->joinedPass_ != pass_) t->update(elapsed);
    for (auto& t : snapshot)
        if (t->manager_ == this && t->pendingFinish_) t->finish();
    updating_ = false;
}

void FlxTweenManager::add(const std::shared_ptr<FlxTween>& tween) {
    if (!tween || tween->manager_ == this) return;
    if (tween->manager_) tween->manager_->remove(*tween);
    tween->manager_ = this;
    tween->home_ = this;
    tween->joinedPass_ = updating_ ? pass_ : 0;
    tweens_.push_back(tween);
}

void FlxTweenManager::remove(FlxTween& tween) {
    if (tween.manager_ != this) return;
    tween.manager_ = nullptr;
    auto it = std::find_if(tweens_.begin(), tweens_.end(), [&](const auto& t) { return t.get() == &tween; });
    if (it != tweens_.end()) tweens_.erase(it);
}

bool FlxTweenManager::contains(const FlxTween& tween) const {
    return tween.manager_ == this;
}

void FlxTweenManager::clear() {
    auto snapshot = tweens_;
    for (auto& t : snapshot) t->cancel();
}

void FlxTweenManager::completeAll() {
    auto snapshot = tweens_;
    for (auto& t : snapshot) {
        if (t->manager_ != this || !t->active || t->finished) continue;
        if (t->type == TweenType::LOOPING || t->type == TweenType::PINGPONG) continue;
        t->secondsSinceStart_ = t->delayToUse_ + t->duration;
        t->update(0.0);
        if (t->manager_ == this) t->finish();
    }
}

void FlxTweenManager::forEach(const std::function<void(FlxTween&)>& fn) {
    auto snapshot = tweens_;
    for (auto& t : snapshot)
        if (t->manager_ == this) fn(*t);
}

void FlxTweenManager::cancelTweensOf(const std::shared_ptr<Reflectable>& target,
                                     const std::vector<std::string>& fields) {
    if (!target) return;
    auto snapshot = tweens_;
    for (auto& t : snapshot) {
        if (t->manager_ != this || t->target() != target) continue;
        bool match = fields.empty() || std::any_of(fields.begin(), fields.end(),
                                                   [&](const std::string& f) { return t->drives(f); });
        if (match) t->cancel();
    }
}
