#pragma once

#include <memory>
#include <string>
#include <vector>

class SongFile;
struct FlxPoint;
class FlxObject;

// One row of the rating table: the name shown while the accuracy is below `bound`.
struct RatingRow {
    std::string name;
    double bound = 0.0;
};

// The play screen's class-wide state. It outlives one screen and carries a story run from song
// to song; menus, editors and data classes read and write it here without including the play
// screen. PlayState derives from it, so PlayState::SONG names the same object. Main thread only.
struct PlayStateStatics {
    // The state in one record with its defaults, so a restart or a test resets it with
    // `values = {}`; the names below are the ones the game and its scripts use.
    struct Values {
        // Scripts may move the receptor columns before the notes are built.
        int STRUM_X = 42;
        int STRUM_X_MIDDLESCROLL = -278;

        std::vector<RatingRow> ratingStuff = {
            {"You Suck!", 0.2}, {"Poopy", 0.4}, {"Bad", 0.5},   {"Bruh", 0.6},  {"Meh", 0.69},
            {"Nice", 0.7},      {"Good", 0.8},  {"Great", 0.9}, {"Sick!", 1.0}, {"Perfect!!", 1.0},
        };
        std::string curStage;
        bool isPixelStage = false;
        std::shared_ptr<SongFile> SONG;
        bool isStoryMode = false;
        // Index into WeekData::weeksList as last rebuilt; unchecked when written.
        int storyWeek = 0;
        std::vector<std::string> storyPlaylist;
        // Row of CoolUtil::difficultyStuff; 1 (the second row) by default.
        int storyDifficulty = 1;
        std::shared_ptr<FlxPoint> prevCamFollow;
        std::shared_ptr<FlxObject> prevCamFollowPos;
        bool resetSpriteCache = false;
        bool practiceMode = false;
        bool usedPractice = false;
        bool changedDifficulty = false;
        bool cpuControlled = false;
        int campaignScore = 0;
        int campaignMisses = 0;
        bool seenCutscene = false;
        int deathCounter = 0;
        // Scale factor of pixel art.
        double daPixelZoom = 6.0;
    };
    static Values values;  // defined after the class: its defaults are not usable inside it
    static inline int& STRUM_X = values.STRUM_X;
    static inline int& STRUM_X_MIDDLESCROLL = values.STRUM_X_MIDDLESCROLL;
    static inline std::vector<RatingRow>& ratingStuff = values.ratingStuff;
    static inline std::string& curStage = values.curStage;
    static inline bool& isPixelStage = values.isPixelStage;
    static inline std::shared_ptr<SongFile>& SONG = values.SONG;
    static inline bool& isStoryMode = values.isStoryMode;
    static inline int& storyWeek = values.storyWeek;
    static inline std::vector<std::string>& storyPlaylist = values.storyPlaylist;
    static inline int& storyDifficulty = values.storyDifficulty;
    static inline std::shared_ptr<FlxPoint>& prevCamFollow = values.prevCamFollow;
    static inline std::shared_ptr<FlxObject>& prevCamFollowPos = values.prevCamFollowPos;
    static inline bool& resetSpriteCache = values.resetSpriteCache;
    static inline bool& practiceMode = values.practiceMode;
    static inline bool& usedPractice = values.usedPractice;
    static inline bool& changedDifficulty = values.changedDifficulty;
    static inline bool& cpuControlled = values.cpuControlled;
    static inline int& campaignScore = values.campaignScore;
    static inline int& campaignMisses = values.campaignMisses;
    static inline bool& seenCutscene = values.seenCutscene;
    static inline int& deathCounter = values.deathCounter;
    static inline double& daPixelZoom = values.daPixelZoom;
};

inline PlayStateStatics::Values PlayStateStatics::values;
