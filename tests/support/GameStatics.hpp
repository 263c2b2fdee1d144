#pragma once

// One reset of the game's class-wide state between tests (header only: only tests that link
// the game include it).

#include "app/ClientPrefs.hpp"
#include "app/PlayStateStatics.hpp"
#include "app/StoryProgress.hpp"
#include "play/Achievements.hpp"
#include "screens/FlxTransitionableState.hpp"
#include "songdata/Conductor.hpp"

inline void resetGameStatics() {
    // Taken on the first call, before any test changed the table.
    static const std::vector<RatingRow> ratings = PlayStateStatics::ratingStuff;
    PlayStateStatics::ratingStuff = ratings;
    StoryProgress::weekCompleted.clear();
    Achievements::achievementsMap.clear();
    PlayStateStatics::STRUM_X = 42;
    PlayStateStatics::STRUM_X_MIDDLESCROLL = -278;
    PlayStateStatics::curStage.clear();
    PlayStateStatics::isPixelStage = false;
    PlayStateStatics::SONG.reset();
    PlayStateStatics::isStoryMode = false;
    PlayStateStatics::storyWeek = 0;
    PlayStateStatics::storyPlaylist.clear();
    PlayStateStatics::storyDifficulty = 1;
    PlayStateStatics::prevCamFollow.reset();
    PlayStateStatics::prevCamFollowPos.reset();
    PlayStateStatics::resetSpriteCache = false;
    PlayStateStatics::practiceMode = false;
    PlayStateStatics::usedPractice = false;
    PlayStateStatics::changedDifficulty = false;
    PlayStateStatics::cpuControlled = false;
    PlayStateStatics::campaignScore = 0;
    PlayStateStatics::campaignMisses = 0;
    PlayStateStatics::seenCutscene = false;
    PlayStateStatics::deathCounter = 0;

    Conductor::changeBPM(100);
    Conductor::bpmChangeMap.clear();
    Conductor::songPosition = 0;
    Conductor::lastSongPos = 0;

    ClientPrefs::downScroll = false;
    ClientPrefs::middleScroll = false;
    ClientPrefs::lowQuality = false;
    ClientPrefs::noteOffset = 0;
    ClientPrefs::hideHud = false;
    ClientPrefs::hideTime = false;
    ClientPrefs::ghostTapping = true;
    ClientPrefs::noteSplashes = true;
    ClientPrefs::camZooms = true;
    ClientPrefs::flashing = true;
    ClientPrefs::violence = true;
    ClientPrefs::globalAntialiasing = true;

    FlxTransitionableState::skipNextTransIn = false;
    FlxTransitionableState::skipNextTransOut = false;
}
