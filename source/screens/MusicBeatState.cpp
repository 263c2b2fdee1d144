/*
 * Runs a screen's step clock and its changes of screen. Each update turns the song position into a
 * step and a beat and, when the step has changed, raises stepHit, which in turn raises beatHit.
 * switchState lays a fade-out over the current screen and leaves the real switch in
 * CustomFadeTransition::finishCallback, to run when that fade ends; create() opens the fade-in of
 * the new screen. Each of the two skip flags drops one of these fades.
 */
#include "screens/MusicBeatState.hpp"

#include "app/ClientPrefs.hpp"
#include "controls/Controls.hpp"
#include "controls/PlayerSettings.hpp"
#include "core/FlxG.hpp"
#include "core/Log.hpp"
#include "game/FlxGame.hpp"
#include "reflect/ClassBuilder.hpp"
#include "screens/CustomFadeTransition.hpp"
#include "screens/FlxTransitionableState.hpp"
#include "songdata/Conductor.hpp"

MusicBeatState::MusicBeatState() = default;

std::shared_ptr<Controls> MusicBeatState::controls() const {
    return PlayerSettings::player1 ? PlayerSettings::player1->controls : nullptr;
}

void MusicBeatState::create() {
    // Read before anything else: the flag is cleared below whatever it was.
    const bool skip = FlxTransitionableState::skipNextTransOut;
    FlxUIState::create();
    if (!skip) openSubState(std::make_shared<CustomFadeTransition>(FADE_IN_SECONDS, true));
    FlxTransitionableState::skipNextTransOut = false;
}

void MusicBeatState::updateCurStep() {
    curStep = Conductor::stepAt(Conductor::songPosition, ClientPrefs::noteOffset);
}

void MusicBeatState::updateBeat() {
    // Derived from curStep, so updateCurStep has to run first.
    curBeat = Conductor::beatOfStep(curStep);
}

void MusicBeatState::update(double elapsed) {
    const int oldStep = curStep;
    updateCurStep();
    updateBeat();
    // Only the steps before and after the frame are compared: going from 3 to 5 raises one
    // stepHit, at 5, and no beatHit. A jump back to another positive step raises it too.
    if (oldStep != curStep && curStep > 0) stepHit();
    FlxUIState::update(elapsed);
}

void MusicBeatState::onFocus() {
    if (hooks.focusGained) hooks.focusGained();
    FlxState::onFocus();
}

void MusicBeatState::onFocusLost() {
    if (hooks.focusLost) hooks.focusLost();
    FlxState::onFocusLost();
}

void MusicBeatState::stepHit() {
    if (curStep % 4 == 0) beatHit();
}

MusicBeatState* MusicBeatState::getState() {
    // Gives null both when there is no state and when the state is of another type, so callers
    // must check.
    return dynamic_cast<MusicBeatState*>(FlxG::state());
}

void MusicBeatState::switchState(std::shared_ptr<FlxState> nextState) {
    if (!nextState) return;
    if (FlxTransitionableState::skipNextTransIn) {
        // Cleared as it is used, so the skip covers one change. A null nextState has returned
        // earlier and leaves the flag set.
        FlxTransitionableState::skipNextTransIn = false;
        FlxG::switchState(std::move(nextState));
        return;
    }
    MusicBeatState* current = getState();
    if (!current) {
        // No screen to lay the fade-out over (the preload screen, or none yet): switch at once.
        Log::trace("switchState: the current state is no MusicBeatState; switching without a fade");
        FlxG::switchState(std::move(nextState));
        return;
    }
    current->openSubState(std::make_shared<CustomFadeTransition>(FADE_OUT_SECONDS, false));
    // The callback holds the next screen by shared pointer, which keeps it alive during the fade.
    // The reset case captures nothing, so the static callback does not hold the current screen.
    if (nextState.get() == FlxG::state())
        CustomFadeTransition::finishCallback = [] { FlxG::resetState(); };
    else
        CustomFadeTransition::finishCallback = [nextState] { FlxG::switchState(nextState); };
}

void MusicBeatState::resetState() {
    if (!FlxG::game) return;
    // On the fading path, handing over the current screen itself makes switchState choose its
    // reset branch.
    if (auto current = FlxG::game->stateShared()) switchState(std::move(current));
}

void MusicBeatState::registerMembers() {
    // The initialiser of this static runs on the first call only, so later calls register nothing
    // again.
    static const bool registered = [] {
        ClassBuilder<MusicBeatState>("MusicBeatState")
            .parent("FlxState")
            .field("lastBeat", &MusicBeatState::lastBeat)
            .field("lastStep", &MusicBeatState::lastStep)
            .field("curStep", &MusicBeatState::curStep)
            .field("curBeat", &MusicBeatState::curBeat)
            // Player 1's action set, read afresh; scripts cannot replace it.
            .property("controls", [](MusicBeatState& s) { return s.controls(); });
        ClassBuilder<FlxTransitionableState>("FlxTransitionableState")
            .staticField("skipNextTransIn", &FlxTransitionableState::skipNextTransIn)
            .staticField("skipNextTransOut", &FlxTransitionableState::skipNextTransOut);
        Registry::alias("flixel.addons.transition.FlxTransitionableState", "FlxTransitionableState");
        return true;
    }();
    (void)registered;
}
