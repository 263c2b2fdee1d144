#pragma once

#include <memory>
#include <string>
#include <vector>

#include "screens/MusicBeatSubstate.hpp"

class Alphabet;
class FlxSprite;
class HealthIcon;

// The confirmation overlay that erases one stored score: a song at one difficulty (song mode,
// with the song's icon) or a week at one difficulty (week mode, week >= 0). "No" is selected
// when it opens; every way out closes it. Main thread only.
class ResetScoreSubState : public MusicBeatSubstate {
public:
    ResetScoreSubState(const std::string& song, int difficulty, const std::string& character, int week = -1);

    std::shared_ptr<FlxSprite> bg;
    std::vector<std::shared_ptr<Alphabet>> alphabetArray;
    std::shared_ptr<HealthIcon> icon;
    bool onYes = false;
    std::shared_ptr<Alphabet> yesText;
    std::shared_ptr<Alphabet> noText;
    std::string song;
    int difficulty = 0;
    int week = -1;

    void update(double elapsed) override;
    void updateOptions();

    // The name text is drawn smaller past this many characters.
    static constexpr size_t LONG_NAME = 18;
    static constexpr double SHADE_ALPHA = 0.6;
};
