#pragma once

#include "input/FlxInputState.hpp"

// One key or button: its state in the current frame and the edges that arrived since.
//
// Events are queued (push) as they arrive and applied by update(), once per frame, one edge at a
// time: a press and release that both arrive between two frames still give one frame of
// JUST_PRESSED and then one of JUST_RELEASED, so a short tap is never lost.
class FlxInputTracker {
public:
    // Queues a change to down / up; a repeat of the last queued state is ignored (false).
    bool push(bool down) {
        if (down == target_) return false;
        target_ = down;
        if (++pendingEdges_ > MAX_QUEUED_EDGES) pendingEdges_ -= 2;  // drop the oldest press+release
        return true;
    }

    // Advances one frame. Returns true when the key went down in this frame.
    bool update() {
        if (pendingEdges_ > 0) {
            --pendingEdges_;
            bool wasDown = isDown();
            state_ = wasDown ? FlxInputState::JUST_RELEASED : FlxInputState::JUST_PRESSED;
            return !wasDown;
        }
        if (state_ == FlxInputState::JUST_PRESSED) state_ = FlxInputState::PRESSED;
        if (state_ == FlxInputState::JUST_RELEASED) state_ = FlxInputState::RELEASED;
        return false;
    }

    void reset() {
        state_ = FlxInputState::RELEASED;
        target_ = false;
        pendingEdges_ = 0;
    }

    FlxInputState state() const { return state_; }
    bool isDown() const { return state_ == FlxInputState::PRESSED || state_ == FlxInputState::JUST_PRESSED; }

    // PRESSED and RELEASED include their JUST_ variants, as the engine's queries do.
    bool hasState(FlxInputState wanted) const {
        switch (wanted) {
            case FlxInputState::PRESSED:
                return isDown();
            case FlxInputState::RELEASED:
                return !isDown();
            default:
                return state_ == wanted;
        }
    }

private:
    // 4 taps between two frames is far beyond human speed; beyond that older taps are dropped so
    // the key never lags more than a few frames behind the hardware.
    static constexpr int MAX_QUEUED_EDGES = 8;

    FlxInputState state_ = FlxInputState::RELEASED;
    bool target_ = false;  // the state after every queued edge is applied
    int pendingEdges_ = 0;
};
