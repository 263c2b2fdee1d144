/*
 * Checks the overlay that asks whether to reset a score, for a single song and for a whole week.
 * Each test lets overlay() open it over a StandIn screen, then reads its texts and icon or presses
 * keys. Stored scores live in Highscore, outside the overlay, so they show which answer took
 * effect.
 */
#include "menus/ResetScoreSubState.hpp"

#include "MenusFixture.hpp"
#include "app/Alphabet.hpp"
#include "characters/HealthIcon.hpp"

using namespace menutest;

namespace {

class ResetScoreSubStateTest : public MenusTest {
protected:
    // The overlay open over a plain screen.
    std::shared_ptr<ResetScoreSubState> overlay(const std::string& song, int difficulty, int week = -1) {
        auto below = open(std::make_shared<StandIn>());
        auto sub = std::make_shared<ResetScoreSubState>(song, difficulty, "bf", week);
        below->openSubState(sub);
        // One frame lets the overlay be created; the tests read its members straight after this.
        harness->step(1, FRAME);
        return sub;
    }
    static double centredX(const Alphabet& text) { return (FlxG::width - text.width) / 2; }
};

TEST_F(ResetScoreSubStateTest, NameSizeAndShiftFollowItsLength) {
    struct Case {
        std::string song;
        double factor;
    };
    // The name is the song and " (Hard)?": 8 + 8, 10 + 8 and 11 + 8 characters.
    for (const auto& c : {Case{"Tutorial", 1.0}, Case{"Ten Letter", 1.0}, Case{"Elevenchars", 0.8}}) {
        auto sub = overlay(c.song, 0);
        const auto& name = sub->alphabetArray[1];
        EXPECT_EQ(name->text, c.song + " (Hard)?");
        EXPECT_DOUBLE_EQ(name->textSize, c.factor) << c.song;
        EXPECT_NEAR(name->x - centredX(*name), 60 * c.factor, 1e-6) << c.song;
        ASSERT_NE(sub->icon, nullptr);
        EXPECT_DOUBLE_EQ(sub->icon->y, name->y - 30);
        EXPECT_DOUBLE_EQ(sub->alphabetArray[0]->y, 180);
        EXPECT_DOUBLE_EQ(name->y, 270);
        EXPECT_DOUBLE_EQ(sub->yesText->y, 420);
    }
}

TEST_F(ResetScoreSubStateTest, WeekModeHasNoIconAndNoShift) {
    writeWeek("week1", {"Song"});
    // The week list must be filled first, because the overlay looks up the week's name by index 0.
    WeekData::reloadWeekFiles(true);
    auto sub = overlay("", 1, 0);
    EXPECT_EQ(sub->icon, nullptr);
    EXPECT_EQ(sub->alphabetArray[1]->text, "week1 name (Wretched)?");
    EXPECT_NEAR(sub->alphabetArray[1]->x, centredX(*sub->alphabetArray[1]), 1e-6);
}

TEST_F(ResetScoreSubStateTest, AnswersFadeInAndOnlyYesResets) {
    writeImage("assets/images/icons/icon-bf.png", 300, 150);
    Assets::init("manifest");
    // Different scores per difficulty show whether a reset hits just the chosen one.
    Highscore::saveScore("Song", 100, 0, 0.5);
    Highscore::saveScore("Song", 200, 1, 0.75);
    auto sub = overlay("Song", 1);
    EXPECT_DOUBLE_EQ(sub->noText->alpha, 1) << "the answers show at once";
    EXPECT_DOUBLE_EQ(sub->yesText->alpha, 0.6);
    EXPECT_LT(sub->alphabetArray[0]->alpha, 0.1) << "the question fades in";
    // Two moves from the initial No must end on No again.
    press(FlxKey::LEFT);
    press(FlxKey::LEFT);
    EXPECT_FALSE(sub->onYes);
    press(FlxKey::ENTER);
    EXPECT_EQ(Highscore::getScore("Song", 1), 200) << "accept on No resets nothing";

    sub = overlay("Song", 1);
    press(FlxKey::RIGHT);
    EXPECT_TRUE(sub->onYes);
    EXPECT_EQ(sub->icon->animation.frameIndex(), 1) << "the losing face while Yes is chosen";
    press(FlxKey::ENTER);
    EXPECT_EQ(Highscore::getScore("Song", 1), 0);
    EXPECT_DOUBLE_EQ(Highscore::getRating("Song", 1), 0);
    EXPECT_EQ(Highscore::getScore("Song", 0), 100) << "other difficulties stay";
}

}  // namespace
