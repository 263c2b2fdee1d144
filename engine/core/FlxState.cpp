/*
 * Runs a screen and the chain of overlays open on it. Opening and closing only record a request,
 * which tryUpdate applies through resetSubState between this state's update and the sub-state's. A
 * request from this state's update therefore takes effect in the same frame, and one from the
 * sub-state's update waits for the next.
 */
#include "core/FlxState.hpp"

FlxState::FlxState() = default;
FlxState::~FlxState() = default;

void FlxState::openSubState(std::shared_ptr<FlxSubState> sub) {
    requestSubStateReset_ = true;
    requestedSubState_ = std::move(sub);
}

void FlxState::closeSubState() {
    requestSubStateReset_ = true;
    requestedSubState_.reset();
}

void FlxState::resetSubState() {
    requestSubStateReset_ = false;

    if (subState) {
        auto closing = subState;
        subState.reset();
        if (closing->closeCallback) closing->closeCallback();
        // A sub-state that is closed and requested again at once is not destroyed. It stays marked
        // as created, so create does not run a second time below.
        if (destroySubStates && closing != requestedSubState_) closing->destroy();
        closing->parent_ = nullptr;
    }

    subState = std::move(requestedSubState_);
    requestedSubState_.reset();
    if (subState) {
        subState->parent_ = this;
        if (!subState->created()) {
            subState->markCreated();
            subState->create();
        }
        if (subState->openCallback) subState->openCallback();
    }
}

void FlxState::tryUpdate(double elapsed) {
    if (persistentUpdate || !subState) update(elapsed);
    if (requestSubStateReset_) resetSubState();
    if (subState) {
        auto sub = subState;  // the update may close it
        sub->tryUpdate(elapsed);
    }
}

void FlxState::drawChain() {
    if (persistentDraw || !subState) draw();
    if (subState) {
        auto sub = subState;
        sub->drawChain();
    }
}

void FlxState::destroy() {
    if (subState) {
        // The local copy keeps the sub-state alive through its own destroy, while subState already
        // reads as empty. closeCallback is not called on this path.
        auto sub = subState;
        subState.reset();
        sub->destroy();
    }
    requestedSubState_.reset();
    FlxGroup::destroy();
}

FlxSubState::FlxSubState(uint32_t bg) {
    bgColor = bg;
}

void FlxSubState::close() {
    // Ignored unless this is the overlay now open on the parent, so a late call cannot close the
    // one that replaced it.
    if (parent_ && parent_->subState.get() == this) parent_->closeSubState();
}
