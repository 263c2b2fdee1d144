/*
 * Follows the song position for an overlay and raises stepHit and beatHit when the step changes,
 * before FlxSubState does its own update.
 */
#include "screens/MusicBeatSubstate.hpp"

#include "controls/Controls.hpp"
#include "controls/PlayerSettings.hpp"
#include "reflect/ClassBuilder.hpp"
#include "songdata/Conductor.hpp"

MusicBeatSubstate::MusicBeatSubstate() : FlxSubState() {}

std::shared_ptr<Controls> MusicBeatSubstate::controls() const {
    return PlayerSettings::player1 ? PlayerSettings::player1->controls : nullptr;
}

// With steps of 150 ms, no tempo change and a note offset of 200, position 1000 is step 6 here
// (1000 / 150 = 6.67, rounded down), while a MusicBeatState is at step 5 (800 / 150 = 5.33).
void MusicBeatSubstate::updateCurStep() {
    // Overlays run on the song's own time: no note offset.
    curStep = Conductor::stepAt(Conductor::songPosition, 0);
}

void MusicBeatSubstate::update(double elapsed) {
    const int oldStep = curStep;
    updateCurStep();
    curBeat = Conductor::beatOfStep(curStep);
    // curStep and curBeat are both up to date by now, so handlers may read either. Step 0 and
    // negative steps raise nothing.
    if (oldStep != curStep && curStep > 0) stepHit();
    FlxSubState::update(elapsed);
}

void MusicBeatSubstate::stepHit() {
    // Steps 4, 8 and 12 raise a beat. An override of stepHit has to call this one to keep beatHit
    // coming.
    if (curStep % 4 == 0) beatHit();
}

void MusicBeatSubstate::registerMembers() {
    static const bool registered = [] {
        ClassBuilder<MusicBeatSubstate>("MusicBeatSubstate")
            .parent("FlxSubState")
            .field("lastBeat", &MusicBeatSubstate::lastBeat)
            .field("lastStep", &MusicBeatSubstate::lastStep)
            .field("curStep", &MusicBeatSubstate::curStep)
            .field("curBeat", &MusicBeatSubstate::curBeat)
            // Player 1's action set, read afresh; scripts cannot replace it.
            .property("controls", [](MusicBeatSubstate& s) { return s.controls(); });
        return true;
    }();
    (void)registered;
}
