#include "input/FlxKeyboard.hpp"

#include <algorithm>

#include "core/FlxG.hpp"

FlxKeyboard FlxG::keys;

namespace {
// Key-downs remembered for ordering the presses of one frame.
constexpr size_t MAX_ARRIVALS = 64;
}  // namespace

bool FlxKeyboard::checkStatus(int key, FlxInputState state) const {
    if (!enabled) return false;
    if (key == FlxKey::ANY) {
        for (auto& k : keys_)
            if (k.hasState(state)) return true;
        return false;
    }
    if (!tracked(key) || !FlxKey::isNamed(key)) return false;
    return keys_[key].hasState(state);
}

bool FlxKeyboard::checkStatus(std::string_view keyName, FlxInputState state) const {
    auto code = FlxKey::fromString(keyName);
    return code && checkStatus(*code, state);
}

bool FlxKeyboard::anyHasState(const std::vector<int>& keys, FlxInputState state) const {
    for (int key : keys)
        if (checkStatus(key, state)) return true;
    return false;
}

int FlxKeyboard::firstJustPressed() const {
    if (!enabled || justPressedOrder_.empty()) return FlxKey::NONE;
    return justPressedOrder_.front();
}

int FlxKeyboard::firstPressed() const {
    if (!enabled || pressOrder_.empty()) return FlxKey::NONE;
    return pressOrder_.front();
}

void FlxKeyboard::onKeyDown(int key, bool repeat) {
    // Only named keys are tracked: a code the table does not define can never be bound or shown.
    if (!tracked(key) || !FlxKey::isNamed(key)) return;
    pendingTyped_.push_back(key);
    if (repeat) return;
    if (!keys_[key].push(true)) return;
    arrivalOrder_.push_back(key);
    // Only a burst far beyond typing speed gets here; its oldest arrivals no longer matter.
    if (arrivalOrder_.size() > MAX_ARRIVALS) arrivalOrder_.erase(arrivalOrder_.begin());
}

void FlxKeyboard::onKeyUp(int key) {
    if (!tracked(key)) return;
    keys_[key].push(false);
}

void FlxKeyboard::onText(std::string_view utf8) {
    pendingText_ += utf8;
}

void FlxKeyboard::update() {
    justPressedOrder_.clear();
    for (int key = 0; key < FlxKey::CODE_LIMIT; ++key) {
        auto& tracker = keys_[key];
        bool wasDown = tracker.isDown();
        bool wentDown = tracker.update();
        if (wentDown) {
            justPressedOrder_.push_back(key);
        } else if (wasDown && !tracker.isDown()) {
            pressOrder_.erase(std::remove(pressOrder_.begin(), pressOrder_.end(), key), pressOrder_.end());
        }
    }
    // Keys that went down together are listed in the order their events arrived.
    std::stable_sort(justPressedOrder_.begin(), justPressedOrder_.end(), [this](int a, int b) {
        auto pos = [this](int k) {
            return std::find(arrivalOrder_.begin(), arrivalOrder_.end(), k) - arrivalOrder_.begin();
        };
        return pos(a) < pos(b);
    });
    pressOrder_.insert(pressOrder_.end(), justPressedOrder_.begin(), justPressedOrder_.end());
    // Arrivals still queued behind an edge applied this frame stay for the next frame.
    for (int key : justPressedOrder_) {
        auto it = std::find(arrivalOrder_.begin(), arrivalOrder_.end(), key);
        if (it != arrivalOrder_.end()) arrivalOrder_.erase(it);
    }
    typedText_ = std::move(pendingText_);
    pendingText_.clear();
    typedKeys_ = std::move(pendingTyped_);
    pendingTyped_.clear();
}

void FlxKeyboard::reset() {
    for (auto& k : keys_) k.reset();
    pressOrder_.clear();
    justPressedOrder_.clear();
    arrivalOrder_.clear();
    pendingText_.clear();
    typedText_.clear();
    pendingTyped_.clear();
    typedKeys_.clear();
}
