/*
 * Keeps three in-memory maps of scores and ratings in step with the main save slot. Reads come
 * from the maps; each change goes through change(), which edits one entry and has store() write
 * the whole map, undoing the edit when the save refuses it as too large. load() has to run before
 * the first change, since a change writes the map as it stands in memory, without entries that are
 * still only in the save.
 */
#include "app/Highscore.hpp"

#include "app/ClientPrefs.hpp"
#include "app/CoolUtil.hpp"
#include "app/Paths.hpp"
#include "core/Json.hpp"
#include "core/Log.hpp"
#include "save/FlxSave.hpp"
#include "ui/NoticeBar.hpp"

namespace {

bool validDifficulty(int difficulty) {
    if (difficulty >= 0 && static_cast<std::size_t>(difficulty) < CoolUtil::difficultyStuff.size())
        return true;
    Log::trace("Highscore: difficulty " + std::to_string(difficulty) +
               " is not in the difficulty table; nothing stored");
    return false;
}

// generic_u8string yields char8_t text in C++20, which std::string does not accept directly, so
// the UTF-8 bytes are copied one by one.
std::string shown(const FlxSave& save) {
    auto u = save.filePath().generic_u8string();
    return std::string(u.begin(), u.end());
}

// Stores `map` under `key` and flushes. False when the save refused it as too large: the slot
// took the change back, the player is told, and the caller takes back its entry too, so that
// the next save of anything else works.
template <class Map>
bool store(std::string_view key, const Map& map) {
    FlxSave& save = ClientPrefs::mainSave();
    if (save.setAndFlush(key, Json::Value(map))) return true;
    Log::trace(shown(save) + ": scores could not be saved");
    // Any other failed flush counts as kept: the entry stays in memory and goes out with the next
    // store of the same map.
    if (!save.lastFlushTooLarge()) return true;
    NoticeBar::post("Score not saved: " + save.lastError());
    return false;
}

// map[entry] = value, stored; taken back when the save refuses it.
template <class T>
void change(std::string_view key, std::map<std::string, T>& map, const std::string& entry, T value) {
    // Empty means there was no entry, which a stored 0 could not tell apart. With 500 stored, a
    // refused 900 goes back to 500; with nothing stored, the entry is erased.
    std::optional<T> previous;
    if (auto found = map.find(entry); found != map.end()) previous = found->second;
    map[entry] = value;
    if (store(key, map)) return;
    if (previous)
        map[entry] = *previous;
    else
        map.erase(entry);
}

// Gives 0 for an absent entry, which the getters still meet when the save refused the 0 they tried
// to store.
template <class T>
T storedOr(const std::map<std::string, T>& map, const std::string& entry) {
    auto found = map.find(entry);
    return found == map.end() ? T{} : found->second;
}

// The stored map under `key`, replacing `map` when present; entries without a number are
// dropped so they never block a later best.
template <class T>
void loadMap(const FlxSave& save, std::string_view key, std::map<std::string, T>& map) {
    const Json::Value* stored = save.get(key);
    if (!stored || stored->is_null()) return;
    if (!stored->is_object()) {
        Log::trace(shown(save) + ": \"" + std::string(key) + "\" is not a record of scores; using default");
        return;
    }
    // Filled apart and moved in at the end, so entries held only in memory do not survive a load.
    // The save itself is not touched; a dropped entry leaves it when this map is next stored.
    std::map<std::string, T> loaded;
    for (const auto& [name, value] : stored->items()) {
        std::optional<T> n;
        if constexpr (std::is_same_v<T, int>)
            n = Json::asInt(&value);
        else
            n = Json::asNumber(&value);
        if (n)
            loaded[name] = *n;
        else
            Log::trace(shown(save) + ": \"" + std::string(key) + "." + name +
                       "\" holds no number; entry dropped");
    }
    map = std::move(loaded);
}

}  // namespace

std::string Highscore::formatSong(std::string_view song, int difficulty) {
    std::string key = Paths::formatToSongPath(song);
    // Tested again here without logging, because formatSong also accepts difficulties outside the
    // table. The key holds the suffix and not the row number, so changing a suffix detaches the
    // scores stored under it.
    if (difficulty >= 0 && static_cast<std::size_t>(difficulty) < CoolUtil::difficultyStuff.size())
        key += CoolUtil::difficultyStuff[difficulty][1];
    else
        key += "null";
    return key;
}

void Highscore::saveScore(std::string_view song, int score, int difficulty, double rating) {
    if (!validDifficulty(difficulty)) return;
    std::string key = formatSong(song, difficulty);
    auto stored = songScores.find(key);
    // A tie changes nothing, the rating included: a second 5000 with a better rating keeps the old
    // rating.
    if (stored != songScores.end() && stored->second >= score) return;
    setScore(key, score);
    // A score the save refused keeps no rating either (and tells the player once).
    if (stored = songScores.find(key); stored == songScores.end() || stored->second != score) return;
    if (rating >= 0) setRating(key, rating);
}

void Highscore::saveWeekScore(std::string_view week, int score, int difficulty) {
    if (!validDifficulty(difficulty)) return;
    std::string key = formatSong(week, difficulty);
    auto stored = weekScores.find(key);
    if (stored != weekScores.end() && stored->second >= score) return;
    setWeekScore(key, score);
}

int Highscore::getScore(std::string_view song, int difficulty) {
    if (!validDifficulty(difficulty)) return 0;
    std::string key = formatSong(song, difficulty);
    // The first look at a song therefore writes to the save. From then on a result of 0 no longer
    // counts as a first score, so saveScore returns before storing its rating.
    if (!songScores.count(key)) setScore(key, 0);
    return storedOr(songScores, key);
}

double Highscore::getRating(std::string_view song, int difficulty) {
    if (!validDifficulty(difficulty)) return 0;
    std::string key = formatSong(song, difficulty);
    if (!songRating.count(key)) setRating(key, 0);
    return storedOr(songRating, key);
}

int Highscore::getWeekScore(std::string_view week, int difficulty) {
    if (!validDifficulty(difficulty)) return 0;
    std::string key = formatSong(week, difficulty);
    if (!weekScores.count(key)) setWeekScore(key, 0);
    return storedOr(weekScores, key);
}

void Highscore::resetSong(std::string_view song, int difficulty) {
    if (!validDifficulty(difficulty)) return;
    std::string key = formatSong(song, difficulty);
    // setScore skips the comparison in saveScore, which is what lets a best go down; afterwards
    // any score above 0 is stored again.
    setScore(key, 0);
    setRating(key, 0);
}

void Highscore::resetWeek(std::string_view week, int difficulty) {
    if (!validDifficulty(difficulty)) return;
    setWeekScore(formatSong(week, difficulty), 0);
}

void Highscore::load() {
    const FlxSave& save = ClientPrefs::mainSave();
    // Each map loads on its own: one that is missing or malformed keeps its present content while
    // the others are still replaced.
    loadMap(save, "weekScores", weekScores);
    loadMap(save, "songScores", songScores);
    loadMap(save, "songRating", songRating);
}

void Highscore::setScore(const std::string& key, int score) {
    // The name must match the one load() reads, or the scores would not come back at the next
    // start.
    change("songScores", songScores, key, score);
}

void Highscore::setRating(const std::string& key, double rating) {
    change("songRating", songRating, key, rating);
}

void Highscore::setWeekScore(const std::string& key, int score) {
    change("weekScores", weekScores, key, score);
}
