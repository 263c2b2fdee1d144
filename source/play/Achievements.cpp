/*
 * Holds the achievement table and decides when its ids are unlocked. A check walks a list of ids
 * in order, asks conditionHolds about those still locked, and unlocks the first that passes.
 * Conditions combine the caller's AchievementContext with the class-wide flags of
 * PlayStateStatics, the client preferences and henchmenDeath. The unlocked flags live in one
 * static map, which loadAchievements fills from the main save slot, so loading belongs before the
 * first check of a run.
 */
#include "play/Achievements.hpp"

#include <algorithm>

#include "app/ClientPrefs.hpp"
#include "app/CoolUtil.hpp"
#include "app/Paths.hpp"
#include "app/PlayStateStatics.hpp"
#include "audio/FlxSoundFrontEnd.hpp"
#include "core/FlxG.hpp"
#include "core/Json.hpp"
#include "core/Log.hpp"
#include "save/FlxSave.hpp"
#include "songdata/Song.hpp"
#include "songdata/WeekData.hpp"

// The ids are repeated as literals in SONG_END_IDS and conditionHolds and serve as keys in the
// save data, so renaming one here alone cuts it off from its condition and from flags already
// stored. Inserting a row shifts the index of the rows after it; "debugger", for instance, is row
// 16.
const std::vector<AchievementRow> Achievements::achievementsStuff = {
    {"Freaky on a Midweek Groove", "Play on a Midweek... Groove.", "midweek_groove_play", true},
    {"Nevermore", "Beat Nevermore on Hard with no Misses.", "week1_nomiss", false},
    {"Wretched Quelmor", "Beat Nevermore on Wretched with no Misses.", "wweek1_nomiss", false},
    {"No More Tricks", "Beat Week 2 on Hard with no Misses.", "week2_nomiss", false},
    {"Call Me The Hitman", "Beat Week 3 on Hard with no Misses.", "week3_nomiss", false},
    {"Lady Killer", "Beat Week 4 on Hard with no Misses.", "week4_nomiss", false},
    {"Missless Christmas", "Beat Week 5 on Hard with no Misses.", "week5_nomiss", false},
    {"Highscore!!", "Beat Week 6 on Hard with no Misses.", "week6_nomiss", false},
    {"You'll Pay For That...", "Beat Week 7 on Hard with no Misses.", "week7_nomiss", true},
    {"What a Stompin' Disaster!", "Complete a Song with a rating lower than 20%.", "ur_bad", false},
    {"Perfectionist", "Complete a Song with a rating of 100%.", "ur_good", false},
    {"Roadkill Enthusiast", "Watch the Henchmen die over 100 times.", "roadkill_enthusiast", false},
    {"Oversinging Much...?", "Hold down a note for 20 seconds.", "oversinging", false},
    {"Hyperactive", "Finish a Song without going Idle.", "hype", false},
    {"Just the Two of Us", "Finish a Song pressing only two keys.", "two_keys", false},
    {"Toaster Gamer", "Have you tried to run the game on a toaster?", "toastie", false},
    {"Debugger", "Beat the \"Test\" Stage from the Chart Editor.", "debugger", true},
};

// Order is priority, because a check stops at its first grant. "oversinging" and
// "roadkill_enthusiast" have conditions but are absent here, so checking this list does not grant
// them.
const std::vector<std::string> Achievements::SONG_END_IDS = {
    "week1_nomiss", "week2_nomiss", "week3_nomiss", "week4_nomiss", "week5_nomiss",
    "week6_nomiss", "week7_nomiss", "ur_bad",       "ur_good",      "hype",
    "two_keys",     "toastie",      "debugger",
};

namespace {

// The no-miss id that the current story week grants, if the run qualifies for one.
std::optional<std::string> weekGrant(const AchievementContext& context) {
    using S = PlayStateStatics;
    // Misses of the song and of the campaign are added, so one miss in either is enough to refuse
    // the grant.
    if (!S::isStoryMode || context.songMisses + S::campaignMisses >= 1) return std::nullopt;
    if (CoolUtil::difficultyString() != "HARD") return std::nullopt;
    // More than one entry in the playlist means the week is not over yet; a list of one or none
    // passes.
    if (S::storyPlaylist.size() > 1 || S::changedDifficulty || S::usedPractice) return std::nullopt;
    const std::optional<std::string> week = WeekData::getWeekFileName();
    if (!week) return std::nullopt;
    for (int n = 1; n <= 7; ++n)
        if (*week == "week" + std::to_string(n)) return "week" + std::to_string(n) + "_nomiss";
    return std::nullopt;
}

bool isWeekId(std::string_view id) {
    if (id == "wweek1_nomiss") return true;
    // The length test comes first because substr(5) throws on an id shorter than five characters.
    // "week3_nomiss" passes as 4 + 1 + 7 = 12 characters with the digit 3; "week8_nomiss" fails on
    // its digit.
    return id.size() == 12 && id.substr(0, 4) == "week" && id[4] >= '1' && id[4] <= '7' &&
           id.substr(5) == "_nomiss";
}

}  // namespace

// Does not look at whether the id is unlocked already: a direct call for such an id plays the
// sound again. checkForAchievement filters those out beforehand.
void Achievements::unlockAchievement(const std::string& id) {
    if (getAchievementIndex(id) < 0) {
        Log::trace("Achievements: no achievement \"" + id + "\"; ignored");
        return;
    }
    achievementsMap[id] = true;
    FlxG::sound.play(Paths::sound("confirmMenu"), UNLOCK_VOLUME);
}

bool Achievements::isAchievementUnlocked(std::string_view id) {
    // Uses find, not operator[], so that asking about an unknown id adds no entry to the map. An
    // entry stored as false counts as locked.
    auto it = achievementsMap.find(std::string(id));
    return it != achievementsMap.end() && it->second;
}

int Achievements::getAchievementIndex(std::string_view id) {
    for (std::size_t i = 0; i < achievementsStuff.size(); ++i)
        if (achievementsStuff[i].id == id) return static_cast<int>(i);
    return -1;
}

void Achievements::loadAchievements() {
    FlxSave& save = ClientPrefs::mainSave();
    // Without a bound slot the state in memory stays untouched.
    if (!save.isBound()) return;
    const std::string slot = save.name();

    if (const Json::Value* stored = save.get("achievementsMap"); stored && !stored->is_null()) {
        if (stored->is_object()) {
            std::map<std::string, bool> loaded;
            for (const auto& [id, unlocked] : stored->items()) {
                if (unlocked.is_boolean())
                    loaded[id] = unlocked.get<bool>();
                else
                    Log::trace(slot + ": achievementsMap." + id + " is no flag; left out");
            }
            // A stored record replaces the whole map instead of merging with it.
            achievementsMap = std::move(loaded);
        } else {
            Log::trace(slot + ": achievementsMap is no record of flags; keeping the achievements in memory");
        }
    }

    // Read after the map because it adds to it: with {"hype": false} in the record and "hype" in
    // this list, the id ends up unlocked.
    if (const Json::Value* stored = save.get("achievementsUnlocked"); stored && !stored->is_null()) {
        if (stored->is_array()) {
            for (const auto& id : *stored)
                if (id.is_string()) achievementsMap[id.get<std::string>()] = true;
        } else {
            Log::trace(slot + ": achievementsUnlocked is no list of ids; ignored");
        }
    }

    // A stored flag is accepted as a count too, true becoming 1 and false 0.
    if (henchmenDeath == 0) {
        if (const Json::Value* stored = save.get("henchmenDeath"); stored && !stored->is_null()) {
            if (stored->is_boolean())
                henchmenDeath = stored->get<bool>() ? 1 : 0;
            else if (auto count = Json::asInt(stored))
                henchmenDeath = *count;
            else
                Log::trace(slot + ": henchmenDeath is no number; keeping " + std::to_string(henchmenDeath));
        }
    }
}

// Tests the condition alone and changes nothing; whether the id is already unlocked is for the
// caller to ask.
bool Achievements::conditionHolds(std::string_view id, const AchievementContext& context) {
    using S = PlayStateStatics;
    if (id == "debugger")
        return S::SONG && Paths::formatToSongPath(S::SONG->song()) == "test" && !S::usedPractice;
    if (id == "hype") return !context.boyfriendIdled && !S::usedPractice;
    if (id == "oversinging") return context.holdTimer >= OVERSINGING_SECONDS && !S::usedPractice;
    if (id == "roadkill_enthusiast") return henchmenDeath >= ROADKILL_COUNT;
    if (id == "toastie")
        return ClientPrefs::lowQuality && !ClientPrefs::globalAntialiasing && !ClientPrefs::imagesPersist;
    if (id == "two_keys") {
        // Counts lanes, not key strokes: {true, false, true, false} gives 2 and passes however
        // often those two were hit.
        const auto pressed = std::count(context.keysPressed.begin(), context.keysPressed.end(), true);
        return !S::usedPractice && pressed <= 2;
    }
    // NaN compares false both ways: an unrated song grants neither.
    if (id == "ur_bad") return context.ratingPercent < UR_BAD_BELOW && !S::practiceMode && !S::cpuControlled;
    if (id == "ur_good") return context.ratingPercent >= 1.0 && !S::usedPractice && !S::cpuControlled;
    if (isWeekId(id)) {
        // weekGrant names the single id the run has earned, so asking for "week2_nomiss" after a
        // clean week3 compares unequal and fails.
        const auto grant = weekGrant(context);
        return grant && *grant == id;
    }
    return false;
}

std::optional<std::string> Achievements::checkForAchievement(const std::vector<std::string>& ids,
                                                             const AchievementContext& context) {
    for (const auto& id : ids) {
        if (isAchievementUnlocked(id) || getAchievementIndex(id) < 0) continue;
        if (conditionHolds(id, context)) {
            unlockAchievement(id);
            // One grant per call: if both "week3_nomiss" and "ur_good" hold, SONG_END_IDS yields
            // the week first, and a second call with the same context then yields "ur_good".
            return id;
        }
    }
    return std::nullopt;
}
