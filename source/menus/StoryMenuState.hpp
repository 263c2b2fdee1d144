#pragma once

#include <map>
#include <memory>
#include <string>

#include "core/FlxTypedGroup.hpp"
#include "screens/MusicBeatState.hpp"

class FlxAtlasFrames;
class FlxSprite;
class FlxTimer;
class MenuItem;

// Story mode: pick a week and a difficulty; accept starts the week's first song on the play
// screen a second later. A week stays locked until the week it names as "weekBefore" is
// completed. An empty week list shows an empty menu in which accept does nothing.
// Main thread only.
class StoryMenuState : public MusicBeatState {
public:
    StoryMenuState();

    // Index into WeekData::weeksList; kept from visit to visit.
    static inline int curWeek = 0;
    // Row of CoolUtil::difficultyStuff; the start value lies one past the last row, so the first
    // change of a run wraps it to 0.
    static inline int curDifficulty = 2;
    // Completed weeks by week file name; loaded by the title screen, written by the play screen.
    static inline std::map<std::string, bool> weekCompleted;

    std::shared_ptr<FlxSprite> lvl2;
    std::shared_ptr<FlxTypedGroup<MenuItem>> grpWeekText;
    std::shared_ptr<FlxTypedGroup<FlxSprite>> grpLocks;
    std::shared_ptr<FlxGroup> difficultySelectors;
    std::shared_ptr<FlxTypedGroup<FlxSprite>> sprDifficultyGroup;
    std::shared_ptr<FlxSprite> leftArrow;
    std::shared_ptr<FlxSprite> rightArrow;
    bool movedBack = false;
    bool selectedWeek = false;
    bool stopspamming = false;

    static constexpr double START_DELAY_SECONDS = 1.0;

    void create() override;
    void update(double elapsed) override;
    void closeSubState() override;
    void destroy() override;

    void changeWeek(int change = 0);
    void changeDifficulty(int change = 0);
    void selectWeek();
    bool weekIsLocked(int week) const;

private:
    std::shared_ptr<FlxTimer> artTimer_;
    std::shared_ptr<FlxTimer> shakeTimer_;
    std::shared_ptr<FlxTimer> startTimer_;
};
