#pragma once

#include <map>
#include <string>

// Achievement state kept in the main save slot (ClientPrefs::saveSettings writes both).
class Achievements {
public:
    // Achievement id -> unlocked.
    static inline std::map<std::string, bool> achievementsMap;
    // Counter of one stage's dancer events.
    static inline int henchmenDeath = 0;
};
