#pragma once

// The menus' and routes' class-wide state back to a fresh start, for tests that boot the whole
// game (header only: only tests that link the game include it).

#include "app/ClientPrefs.hpp"
#include "app/Highscore.hpp"
#include "harness/ScriptedInput.hpp"
#include "menus/ControlsSubstate.hpp"
#include "menus/FreeplayState.hpp"
#include "menus/MainMenuState.hpp"
#include "menus/OptionsState.hpp"
#include "menus/StoryMenuState.hpp"
#include "menus/TitleState.hpp"
#include "save/FlxSave.hpp"
#include "screens/CustomFadeTransition.hpp"
#include "songdata/WeekData.hpp"

inline void resetMenuStatics() {
    TitleState::initialized = false;
    TitleState::closedState = false;
    MainMenuState::curSelected = 0;
    StoryMenuState::curWeek = 0;
    StoryMenuState::curDifficulty = 2;
    OptionsState::curSelected = 0;
    ControlsSubstate::curSelected = -1;
    FreeplayState::curSelected = 0;
    WeekData::weeksList.clear();
    WeekData::weeksLoaded.clear();
    Highscore::songScores.clear();
    Highscore::songRating.clear();
    Highscore::weekScores.clear();
    ClientPrefs::mainSave() = FlxSave();
    CustomFadeTransition::finishCallback = nullptr;
    CustomFadeTransition::nextCamera = nullptr;
    ScriptedInput::clearDevices();
}
