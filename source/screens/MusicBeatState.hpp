#pragma once

#include <functional>
#include <memory>

#include "ui/FlxUIState.hpp"

class Controls;

// Base of every screen but the preload screen: follows Conductor::songPosition in steps and
// beats, fades in when created and changes screens through the fade-out. Main thread only.
class MusicBeatState : public FlxUIState {
public:
    MusicBeatState();

    // Kept at 0; nothing reads them.
    double lastBeat = 0;
    double lastStep = 0;
    int curStep = 0;
    int curBeat = 0;

    // Player 1's action set, read afresh on every call; nullptr before PlayerSettings::init.
    std::shared_ptr<Controls> controls() const;

    // Screens call these first from their own overrides.
    void create() override;
    void update(double elapsed) override;
    // The latest in-song cut-scene holds still while the window has no focus (through hooks).
    void onFocus() override;
    void onFocusLost() override;

    // What every screen does with the window's focus above this layer; start-up installs the
    // cut-scene's pause and resume (video/FlxVideo).
    struct Hooks {
        std::function<void()> focusGained;
        std::function<void()> focusLost;
    };
    static inline Hooks hooks;

    // Raised once for each new step above 0; calls beatHit on every fourth step.
    virtual void stepHit();
    virtual void beatHit() {}

    // Changes screens: the 0.7 s fade-out over the current screen, then the switch (a reset when
    // nextState is the current screen itself).
    static void switchState(std::shared_ptr<FlxState> nextState);
    static void resetState();
    // The engine's current state when it is a MusicBeatState.
    static MusicBeatState* getState();

    // Seconds of the fade-in every new screen opens and of the fade-out before a switch.
    static constexpr double FADE_IN_SECONDS = 1.0;
    static constexpr double FADE_OUT_SECONDS = 0.7;

    // Makes curStep, curBeat and the transition-skip flags reachable by name. Idempotent.
    static void registerMembers();

protected:
    void updateCurStep();
    void updateBeat();
};
