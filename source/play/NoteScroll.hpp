#pragma once
// How a living note follows its receptor each frame, the same on the play screen and in the
// chart editor's test play: its visibility, the receptor's place, the scroll, and the clip of a
// held piece at the receptor's centre once it is being played.
#include "core/FlxTypedGroup.hpp"

class Note;
class StrumNote;

struct NoteScroll {
    double songPosition = 0;  // ms, the frame's one song time
    double speed = 1;         // the chart's speed to 2 decimal places
    double bpm = 100;         // the chart's tempo (held ends are moved by it)
    double screenHeight = 0;  // pixels; a note below it is hidden
    bool downScroll = false;
    // The opponent's notes are hidden, and still active so that they play.
    bool middleScroll = false;
    // Held ends sit 8 pixels lower instead of 19 higher.
    bool pixelStage = false;
    // The test play leaves a note's angle and alpha as they are.
    bool copyAngleAndAlpha = true;

    // Moves `note` against its lane's receptor in `strums`. False, after the visibility step
    // only, when that lane has no receptor; the caller then leaves the note for this frame.
    bool place(Note& note, const FlxTypedGroup<StrumNote>& strums) const;
};
