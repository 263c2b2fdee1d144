/*
 * Asks whether to erase a stored score and does so only on a confirmed "Yes". The constructor
 * builds the question from either a song or a week, where week == -1 selects song mode. update
 * fades the panel in, flips onYes on left or right and passes the result to Highscore on accept.
 * updateOptions turns onYes into the look of the two answers and the icon, so it must be called
 * after every change of that flag.
 */
#include "menus/ResetScoreSubState.hpp"

#include <algorithm>
#include <cmath>

#include "app/Alphabet.hpp"
#include "app/CoolUtil.hpp"
#include "app/Highscore.hpp"
#include "app/Paths.hpp"
#include "audio/FlxSoundFrontEnd.hpp"
#include "characters/HealthIcon.hpp"
#include "controls/Controls.hpp"
#include "core/FlxG.hpp"
#include "songdata/WeekData.hpp"

namespace {
constexpr double QUESTION_Y = 180;
constexpr double NAME_GAP = 90;
constexpr double ANSWERS_GAP = 150;
constexpr double ANSWER_DX = 200;
constexpr double SONG_NAME_SHIFT = 60;
constexpr double ICON_GAP = 10;
constexpr double ICON_RAISE = 30;
constexpr double SMALL_FACTOR = 0.8;
constexpr double SHADE_RATE = 1.5;  // alpha per second
constexpr double TEXT_RATE = 2.5;
// Index 0 is the unselected answer and index 1 the selected one, here and in ALPHAS.
constexpr double SCALES[2] = {0.75, 1};
// The selected answer's 1.25 is drawn as 1 (an alpha is at most 1).
constexpr double ALPHAS[2] = {0.6, 1.25};

// A letter-sprite text's scale is its letters' scale.
void scaleLetters(Alphabet& text, double factor) {
    text.scale.set(factor, factor);
    for (const auto& letter : text.members)
        if (letter) letter->scale.set(factor, factor);
}
}  // namespace

ResetScoreSubState::ResetScoreSubState(const std::string& songName, int difficultyIndex,
                                       const std::string& character, int weekIndex)
    : song(songName), difficulty(difficultyIndex), week(weekIndex) {
    std::string name = song;
    // The song name stays if the index is outside the list or the week was not loaded.
    if (week > -1 && week < static_cast<int>(WeekData::weeksList.size())) {
        auto it = WeekData::weeksLoaded.find(WeekData::weeksList[static_cast<size_t>(week)]);
        if (it != WeekData::weeksLoaded.end() && it->second) name = it->second->weekName;
    }
    const bool knownRow = difficulty >= 0 && difficulty < static_cast<int>(CoolUtil::difficultyStuff.size());
    // An unknown difficulty leaves the brackets empty. A song "Tutorial" with the label "Hard"
    // reads "Tutorial (Hard)?".
    name += " (" +
            (knownRow ? CoolUtil::difficultyStuff[static_cast<size_t>(difficulty)][0] : std::string()) + ")?";

    bg = std::make_shared<FlxSprite>();
    bg->makeGraphic(FlxG::width, FlxG::height, FlxColor::BLACK);
    bg->alpha = 0;
    bg->scrollFactor.set(0, 0);
    add(bg);

    // The length includes the difficulty suffix: a 12-character name plus " (Hard)?" makes 20,
    // over the limit of 18, so it is drawn at 0.8.
    const double f = name.size() > LONG_NAME ? SMALL_FACTOR : 1.0;

    auto question = std::make_shared<Alphabet>(0, QUESTION_Y, "Reset the score of", true);
    question->screenCenter(FlxObject::Axes::X);
    alphabetArray.push_back(question);
    question->alpha = 0;
    add(question);

    auto nameText = std::make_shared<Alphabet>(0, question->y + NAME_GAP, name, true, false, 0.05, f);
    nameText->screenCenter(FlxObject::Axes::X);
    // Moves the name right to make room for the icon on its left: 60 pixels at full size, 48 when
    // shrunk.
    if (week == -1) nameText->x += SONG_NAME_SHIFT * f;
    alphabetArray.push_back(nameText);
    nameText->alpha = 0;
    add(nameText);

    // In week mode icon stays null, which is why later uses test it.
    if (week == -1) {
        icon = std::make_shared<HealthIcon>(character);
        icon->setGraphicSize(std::trunc(icon->width * f));
        icon->updateHitbox();
        // Placed by the icon's scaled width, so updateHitbox must come first. Its right edge
        // overlaps the name's left edge by 10 pixels at full size.
        icon->x = nameText->x - icon->width + ICON_GAP * f;
        icon->y = nameText->y - ICON_RAISE;
        icon->alpha = 0;
        add(icon);
    }

    yesText = std::make_shared<Alphabet>(0, nameText->y + ANSWERS_GAP, "Yes", true);
    yesText->screenCenter(FlxObject::Axes::X);
    yesText->x -= ANSWER_DX;
    add(yesText);
    noText = std::make_shared<Alphabet>(0, nameText->y + ANSWERS_GAP, "No", true);
    noText->screenCenter(FlxObject::Axes::X);
    noText->x += ANSWER_DX;
    add(noText);
    // The answers are not in alphabetArray, so they do not fade in; their alpha is set here.
    updateOptions();
}

void ResetScoreSubState::updateOptions() {
    // With onYes false, c is 0: "Yes" takes the dim entry 0 and "No" the bright entry 1. The icon
    // uses the same number as its frame.
    const int c = onYes ? 1 : 0;
    yesText->alpha = ALPHAS[c];
    scaleLetters(*yesText, SCALES[c]);
    noText->alpha = ALPHAS[1 - c];
    scaleLetters(*noText, SCALES[1 - c]);
    if (icon) icon->animation.setFrameIndex(c);
}

void ResetScoreSubState::update(double elapsed) {
    // Stops at 0.6, reached after 0.4 seconds; the texts, rising by 2.5 a second, are full at the
    // same moment.
    bg->alpha = std::min(static_cast<double>(bg->alpha) + SHADE_RATE * elapsed, SHADE_ALPHA);
    for (const auto& text : alphabetArray) text->alpha = text->alpha + TEXT_RATE * elapsed;
    if (icon) icon->alpha = icon->alpha + TEXT_RATE * elapsed;

    if (auto controls = this->controls()) {
        if (controls->UI_LEFT_P() || controls->UI_RIGHT_P()) {
            FlxG::sound.play(Paths::sound("scrollMenu"));
            onYes = !onYes;
            updateOptions();
        }
        // Back is tested first, so pressing both together cancels.
        if (controls->BACK()) {
            FlxG::sound.play(Paths::sound("cancelMenu"));
            close();
        } else if (controls->ACCEPT()) {
            if (onYes) {
                if (week == -1) {
                    Highscore::resetSong(song, difficulty);
                } else if (week < static_cast<int>(WeekData::weeksList.size())) {
                    // An index past the end of the list erases nothing, yet the overlay still
                    // closes below.
                    Highscore::resetWeek(WeekData::weeksList[static_cast<size_t>(week)], difficulty);
                }
            }
            FlxG::sound.play(Paths::sound("cancelMenu"));
            close();
        }
    }
    MusicBeatSubstate::update(elapsed);
}
