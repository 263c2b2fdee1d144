#pragma once

#include <map>
#include <string>
#include <string_view>

// Best scores and ratings of every song and week at every difficulty, kept in the main save slot
// (ClientPrefs::mainSave()) under "songScores", "songRating" and "weekScores". Every change is
// written and flushed at once. Static only; main thread only.
//
// A difficulty is a row of CoolUtil::difficultyStuff; a call with any other difficulty is logged
// and stores nothing.
class Highscore {
public:
    // Keys are formatSong(name, difficulty).
    static inline std::map<std::string, int> weekScores;
    static inline std::map<std::string, int> songScores;
    // The accuracy stored with the best score, 0 to 1.
    static inline std::map<std::string, double> songRating;

    // Paths::formatToSongPath of the name followed by the difficulty's file suffix
    // ("Rival Rumble", 0 -> "rival-rumble-hard"); also the chart name. "null" stands in for the
    // suffix of a difficulty outside the table.
    static std::string formatSong(std::string_view song, int difficulty);

    // Stores the score, and the rating when it is not negative, if the score beats the stored one
    // (strictly) or none is stored.
    static void saveScore(std::string_view song, int score = 0, int difficulty = 0, double rating = -1);
    static void saveWeekScore(std::string_view week, int score = 0, int difficulty = 0);

    // The stored value; an absent entry is first stored as 0 (and flushed).
    static int getScore(std::string_view song, int difficulty);
    static double getRating(std::string_view song, int difficulty);
    static int getWeekScore(std::string_view week, int difficulty);

    // Sets the entries to 0 rather than removing them.
    static void resetSong(std::string_view song, int difficulty = 0);
    static void resetWeek(std::string_view week, int difficulty = 0);

    // Takes each map present in the save data; entries that hold no number are dropped (logged).
    static void load();

    // Set one entry by its finished key, store the whole map and flush.
    static void setScore(const std::string& key, int score);
    static void setRating(const std::string& key, double rating);
    static void setWeekScore(const std::string& key, int score);
};
