#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "core/FlxTypedGroup.hpp"

class FlxSubState;

// A screen: a group of objects with create / update / draw / destroy, and at most one open
// sub-state (an overlay) on top of it.
class FlxState : public FlxGroup {
public:
    FlxState();
    ~FlxState() override;

    // Called once, after the state became the current one and before its first update.
    virtual void create() {}

    // Whether this state keeps updating / drawing while a sub-state is open on top of it.
    bool persistentUpdate = false;
    bool persistentDraw = true;
    // Destroy the sub-state when it closes (else it may be reopened).
    bool destroySubStates = true;
    // Background colour the default camera clears to (0xAARRGGBB).
    uint32_t bgColor = 0xFF000000;

    std::shared_ptr<FlxSubState> subState;

    // Opens the overlay at the start of the next update (as the engine does).
    virtual void openSubState(std::shared_ptr<FlxSubState> sub);
    virtual void closeSubState();
    // Applies a pending open or close now (tryUpdate does it after this state's update).
    void resetSubState();
    bool subStateResetPending() const { return requestSubStateReset_; }

    // Window focus and size notifications, passed down to the open sub-state too.
    virtual void onFocus() {}
    virtual void onFocusLost() {}
    virtual void onResize(int /*width*/, int /*height*/) {}

    // Asked before the game switches away; the callback switches when called (the fade uses it).
    virtual void startOutro(std::function<void()> onOutroComplete) { onOutroComplete(); }

    // One frame of this state and its sub-state chain, honouring persistentUpdate.
    void tryUpdate(double elapsed);
    // Draws this state (if persistentDraw or no sub-state) then the sub-state chain.
    void drawChain();

    void destroy() override;

    bool created() const { return created_; }
    void markCreated() { created_ = true; }

protected:
    std::shared_ptr<FlxSubState> requestedSubState_;
    bool requestSubStateReset_ = false;
    bool created_ = false;
};

class FlxSubState : public FlxState {
public:
    explicit FlxSubState(uint32_t bgColor = 0x00000000);

    std::function<void()> openCallback;
    std::function<void()> closeCallback;

    // Asks the parent to close this overlay (takes effect at the next update).
    virtual void close();

    FlxState* parentState() const { return parent_; }

private:
    friend class FlxState;
    FlxState* parent_ = nullptr;  // the state this is open on; it owns us
};
