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
    // Scripts may move the receptor columns before the notes are built.
    static inline int STRUM_X = 42;
    static inline int STRUM_X_MIDDLESCROLL = -278;

    static inline std::vector<RatingRow> ratingStuff = {
        {"You Suck!", 0.2}, {"Poopy", 0.4}, {"Bad", 0.5},   {"Bruh", 0.6},  {"Meh", 0.69},
        {"Nice", 0.7},      {"Good", 0.8},  {"Great", 0.9}, {"Sick!", 1.0}, {"Perfect!!", 1.0},
    };
    static inline std::string curStage;
    static inline bool isPixelStage = false;
    static inline std::shared_ptr<SongFile> SONG;
    static inline bool isStoryMode = false;
    // Index into WeekData::weeksList as last rebuilt; unchecked when written.
    static inline int storyWeek = 0;
    static inline std::vector<std::string> storyPlaylist;
    // Row of CoolUtil::difficultyStuff; 1 (the second row) by default.
    static inline int storyDifficulty = 1;
    static inline std::shared_ptr<FlxPoint> prevCamFollow;
    static inline std::shared_ptr<FlxObject> prevCamFollowPos;
    static inline bool resetSpriteCache = false;
    static inline bool practiceMode = false;
    static inline bool usedPractice = false;
    static inline bool changedDifficulty = false;
    static inline bool cpuControlled = false;
    static inline int campaignScore = 0;
    static inline int campaignMisses = 0;
    static inline bool seenCutscene = false;
    static inline int deathCounter = 0;
    // Scale factor of pixel art.
    static inline double daPixelZoom = 6.0;
};
