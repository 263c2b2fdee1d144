#pragma once

#include "gfx/FlxSprite.hpp"

// The crowd behind the pixel school stage: two half-dances of the atlas "dojo/bgFreaks", in a
// cheerful variant and a dismayed one. Keeps the engine's default smoothing.
class BackgroundGirls : public FlxSprite {
public:
    BackgroundGirls(double x, double y);

    bool isPissed = true;   // the dismayed variant is in use
    bool danceDir = false;  // true: "danceRight" was played last

    // Rebuilds both halves from the other variant and dances once.
    void swapDanceType();
    // Plays the other half, from its first frame.
    void dance();

    // Makes the members reachable by name ("BackgroundGirls"). Idempotent.
    static void registerMembers();
};
