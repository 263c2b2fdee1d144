#pragma once

// Statics that belong to PlayState and ClientPrefs, which are written later. The data classes
// (WeekData, CoolUtil, Paths) read them from here; when those classes land they take these over
// and this header goes away.
struct GameStatics {
    // PlayState.storyWeek: index into WeekData::weeksList as last rebuilt; unchecked when written.
    static inline int storyWeek = 0;
    // PlayState.storyDifficulty: row of CoolUtil::difficultyStuff.
    static inline int storyDifficulty = 1;
    // ClientPrefs.imagesPersist: keep mod images cached across screens.
    static inline bool imagesPersist = false;
};
