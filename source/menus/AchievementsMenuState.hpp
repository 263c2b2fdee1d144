#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/FlxTypedGroup.hpp"
#include "screens/MusicBeatState.hpp"

class Alphabet;
class AttachedAchievement;
class FlxText;

// The list of achievements with their icons and the selected one's description. Hidden
// achievements show only once unlocked; locked ones read "?". Changes nothing. An empty list
// shows the background alone. Main thread only.
class AchievementsMenuState : public MusicBeatState {
public:
    AchievementsMenuState();

    std::vector<std::string> options;
    std::shared_ptr<FlxTypedGroup<Alphabet>> grpOptions;
    std::vector<std::shared_ptr<AttachedAchievement>> achievementArray;
    // For each listed entry its row in Achievements::achievementsStuff.
    std::vector<int> achievementIndex;
    std::shared_ptr<FlxText> descText;

    static inline int curSelected = 0;

    void create() override;
    void update(double elapsed) override;
    void changeSelection(int change = 0);
};
