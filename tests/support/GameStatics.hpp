#pragma once

// One reset of the game's class-wide state between tests (header only: only tests that link
// the game include it). Each record comes back to the defaults its declaration gives.

#include "app/ClientPrefs.hpp"
#include "app/PlayStateStatics.hpp"
#include "app/StoryProgress.hpp"
#include "play/Achievements.hpp"
#include "screens/FlxTransitionableState.hpp"
#include "songdata/Conductor.hpp"

inline void resetGameStatics() {
    PlayStateStatics::values = {};
    Conductor::values = {};
    ClientPrefs::values = {};
    FlxTransitionableState::values = {};
    StoryProgress::weekCompleted = {};
    Achievements::achievementsMap = {};
}
