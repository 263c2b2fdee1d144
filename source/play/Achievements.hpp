#pragma once

#include <array>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// One achievement: the texts of the pop-up and the list, the save key, and whether the list hides
// it until it is unlocked. A row's index is also the cell of its icon in "achievementgrid".
struct AchievementRow {
    std::string name;
    std::string description;
    std::string id;
    bool hidden = false;
};

// What the conditions read of the play screen at the moment of a check; the play screen fills it
// from its own members (the class-wide flags are read from PlayStateStatics directly).
struct AchievementContext {
    bool boyfriendIdled = false;
    // One per lane: pressed at least once during the song.
    std::array<bool, 4> keysPressed{};
    // 0..1; NaN before anything was judged.
    double ratingPercent = 0.0;
    int songMisses = 0;
    // Seconds the player's character has held a sing pose (Character::holdTimer).
    double holdTimer = 0.0;
};

// The achievement table, the unlocked state and the convoy stage's henchmen count. Static only.
// The state reaches the main save slot through ClientPrefs::saveSettings; loadAchievements reads
// it back. Main thread only.
class Achievements {
public:
    // The 17 rows; fixed for the whole run.
    static const std::vector<AchievementRow> achievementsStuff;
    // Achievement id -> unlocked; entries are only ever set to true.
    static inline std::map<std::string, bool> achievementsMap;
    // Henchmen killed on the convoy stage over every run (through the save data).
    static inline int henchmenDeath = 0;

    // What the end of a song checks, in this order.
    static const std::vector<std::string> SONG_END_IDS;

    // Marks the id unlocked and plays the unlock sound; ids outside the table are ignored (logged).
    // Does not write the save data.
    static void unlockAchievement(const std::string& id);
    static bool isAchievementUnlocked(std::string_view id);
    // Row index of the id (exact, case-sensitive), or -1.
    static int getAchievementIndex(std::string_view id);
    // Reads "achievementsMap", the older "achievementsUnlocked" and "henchmenDeath" from the main
    // slot. A value of the wrong type is logged and leaves the state in memory as it is; a count
    // in memory that is not 0 is never replaced.
    static void loadAchievements();

    // Tests the ids in order and unlocks the first one not yet unlocked whose condition holds;
    // its id, or none. Ids outside the table have no condition.
    static std::optional<std::string> checkForAchievement(const std::vector<std::string>& ids,
                                                          const AchievementContext& context);
    // Whether the id's condition holds now (false for ids without one).
    static bool conditionHolds(std::string_view id, const AchievementContext& context);

    // Kills on the convoy stage from which "roadkill_enthusiast" is granted.
    static constexpr int ROADKILL_COUNT = 100;
    // Seconds of one held sing pose that grant "oversinging".
    static constexpr double OVERSINGING_SECONDS = 20.0;
    static constexpr double UR_BAD_BELOW = 0.2;
    static constexpr double UNLOCK_VOLUME = 0.7;

    // Makes the statics reachable by name ("Achievements"); defined in AchievementsMembers.cpp.
    // Idempotent.
    static void registerMembers();
};
