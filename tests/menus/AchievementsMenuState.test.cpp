/*
 * Opens the achievements menu with a chosen set of unlocked entries and checks its rows, icons,
 * description and selection. The menu keeps parallel lists: one position k stands for the same
 * entry in `achievementIndex`, `grpOptions` and `achievementArray`. `achievementIndex` turns that
 * position into a row of the full table, which differs as soon as a hidden entry is left out. The
 * tests therefore look entries up by id and never assume a position.
 */
#include "MenusFixture.hpp"
#include "app/Alphabet.hpp"
#include "gfx/FlxText.hpp"
#include "menus/AttachedAchievement.hpp"

using namespace menutest;

namespace {

class AchievementsMenuStateTest : public MenusTest {
protected:
    void SetUp() override {
        MenusTest::SetUp();
        // One strip of 17 cells, each 150 px square, against a single cell for the locked picture.
        // The frame counts 17 and 1 tell the tests which picture an icon uses.
        writeImage("assets/images/achievementgrid.png", 150 * 17, 150);
        writeImage("assets/images/lockedachievement.png", 150, 150);
        Assets::init("manifest");
    }
    static int row(const std::string& id) { return Achievements::getAchievementIndex(id); }
};

TEST_F(AchievementsMenuStateTest, HiddenRowsShowOnlyOnceUnlocked) {
    // "midweek_groove_play" (row 0) and "debugger" are hidden; "ur_bad" is not.
    Achievements::achievementsMap = {{"midweek_groove_play", true}, {"ur_bad", true}};
    auto menu = open(std::make_shared<AchievementsMenuState>());
    const int hidden = 3;
    // Three entries are hidden and one of them is unlocked here, so the list is two shorter than
    // the table. Unlocking "ur_bad" changes nothing in the count, as it is listed either way.
    EXPECT_EQ(menu->options.size(), Achievements::achievementsStuff.size() - hidden + 1);
    EXPECT_EQ(menu->achievementIndex.front(), 0);
    for (int row : menu->achievementIndex) EXPECT_NE(row, Achievements::getAchievementIndex("debugger"));

    struct Case {
        std::string id;
        std::string text;
        bool grid;
    };
    for (const auto& c : {Case{"midweek_groove_play", "Freaky on a Midweek Groove", true},
                          Case{"ur_bad", "What a Stompin' Disaster!", true}, Case{"ur_good", "?", false}}) {
        // Finds the place in the list whose table row is this id; the assert must come before `at`
        // is used as an index.
        const auto at = std::find(menu->achievementIndex.begin(), menu->achievementIndex.end(), row(c.id));
        ASSERT_NE(at, menu->achievementIndex.end()) << c.id;
        const size_t k = static_cast<size_t>(at - menu->achievementIndex.begin());
        EXPECT_EQ(menu->grpOptions->members[k]->text, c.text);
        const auto& icon = menu->achievementArray[k];
        EXPECT_EQ(icon->numFrames(), c.grid ? 17 : 1) << c.id;
        // The grid cell is the row in the table, not the place in the list.
        if (c.grid) {
            EXPECT_EQ(icon->animation.frameIndex(), row(c.id)) << c.id;
        }
    }
    menu->changeSelection(static_cast<int>(
        std::find(menu->achievementIndex.begin(), menu->achievementIndex.end(), row("ur_good")) -
        menu->achievementIndex.begin()));
    EXPECT_EQ(menu->descText->text(), "Complete a Song with a rating of 100%.") << "locked rows show it too";
}

TEST_F(AchievementsMenuStateTest, SelectionWrapsAndIconsFollowTheirTexts) {
    auto menu = open(std::make_shared<AchievementsMenuState>());
    // Up from the first row lands on size - 1, and Down from there returns to 0.
    const int last = static_cast<int>(menu->options.size()) - 1;
    press(FlxKey::UP);
    EXPECT_EQ(AchievementsMenuState::curSelected, last);
    press(FlxKey::DOWN);
    EXPECT_EQ(AchievementsMenuState::curSelected, 0);
    EXPECT_DOUBLE_EQ(menu->grpOptions->members[0]->alpha, 1);
    EXPECT_DOUBLE_EQ(menu->grpOptions->members[1]->alpha, 0.6);
    for (size_t k = 0; k < 3; ++k) {
        const auto& text = menu->grpOptions->members[k];
        EXPECT_DOUBLE_EQ(menu->achievementArray[k]->x, text->x - 130);
        EXPECT_DOUBLE_EQ(menu->achievementArray[k]->y, text->y + 25);
    }
    press(FlxKey::ESCAPE);
    harness->step(1, FRAME);
    EXPECT_NE(current<MainMenuState>(), nullptr) << "back switches at once, without the fade";
}

}  // namespace
