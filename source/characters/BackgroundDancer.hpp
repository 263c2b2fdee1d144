#pragma once

#include "gfx/FlxSprite.hpp"

// One dancer of the convoy stage, alternating two half-dances of the atlas "convoy/convoyDancer".
class BackgroundDancer : public FlxSprite {
public:
    BackgroundDancer(double x, double y);

    bool danceDir = false;  // true: "danceRight" was played last

    // Plays the other half, from its first frame.
    void dance();

    // Makes the members reachable by name ("BackgroundDancer"). Idempotent.
    static void registerMembers();
};
