/*
 * Drives the story menu through key presses and checks week locks, wrapping selection, accept,
 * back, reset and the motion of its items. Week files are written first, then the menu is opened
 * and its groups are compared with the expected state. The selected week, the difficulty and the
 * completed weeks are static members of StoryMenuState, so tests set them before opening a menu.
 * What accept chose is read from PlayStateStatics.
 */
#include "MenusFixture.hpp"
#include "menus/MenuItem.hpp"
#include "menus/ResetScoreSubState.hpp"
#include "songdata/Song.hpp"

using namespace menutest;

namespace {

class StoryMenuStateTest : public MenusTest {
protected:
    // Three weeks: "one" and "two" open, "three" waits for "two".
    void threeWeeks() {
        // The order of writing gives the indices 0, 1 and 2 that the tests select by; index 2 is
        // the locked week.
        writeWeek("one", {"First Song", "Second"});
        writeWeek("two", {"Third"});
        writeWeek("three", {"Fourth"}, R"(, "startUnlocked": false, "weekBefore": "two")");
    }
};

TEST_F(StoryMenuStateTest, LockRule) {
    struct Case {
        const char* fields;
        std::map<std::string, bool> completed;
        bool locked;
    };
    // A week is locked when startUnlocked is false, weekBefore names a week and that week is not
    // completed. A missing entry in the map counts the same as false.
    const Case cases[] = {
        {R"(, "startUnlocked": true, "weekBefore": "w")", {}, false},
        {R"(, "startUnlocked": false, "weekBefore": "")", {}, false},
        {R"(, "startUnlocked": false)", {}, false},
        {R"(, "startUnlocked": false, "weekBefore": "w")", {}, true},
        {R"(, "startUnlocked": false, "weekBefore": "w")", {{"w", false}}, true},
        {R"(, "startUnlocked": false, "weekBefore": "w")", {{"w", true}}, false},
    };
    for (const auto& c : cases) {
        // Start from an empty list each round, so that index 0 is the week just written.
        weekNames.clear();
        writeWeek("only", {"Song"}, c.fields);
        StoryMenuState::weekCompleted = c.completed;
        WeekData::reloadWeekFiles(true);
        EXPECT_EQ(StoryMenuState().weekIsLocked(0), c.locked) << c.fields;
    }
}

TEST_F(StoryMenuStateTest, WeekAndDifficultyWrap) {
    threeWeeks();
    auto menu = open(std::make_shared<StoryMenuState>());
    EXPECT_EQ(StoryMenuState::curDifficulty, 0) << "the first visit of a run shows \"Hard\"";
    // Each entry is a key and the week and difficulty expected after it. The moves build on each
    // other: UP from week 0 wraps to 2 and DOWN returns to 0, while LEFT from difficulty 0 wraps
    // to 1 and RIGHT from 1 to 0.
    const std::vector<std::pair<int, std::pair<int, int>>> moves = {
        {FlxKey::UP, {2, 0}},    {FlxKey::DOWN, {0, 0}},  {FlxKey::LEFT, {0, 1}},
        {FlxKey::RIGHT, {0, 0}}, {FlxKey::RIGHT, {0, 1}}, {FlxKey::DOWN, {1, 1}},
    };
    for (const auto& [key, expected] : moves) {
        press(key);
        EXPECT_EQ(StoryMenuState::curWeek, expected.first);
        EXPECT_EQ(StoryMenuState::curDifficulty, expected.second);
    }
    // Each target is the item's index less the selected week, here 1, which gives -1, 0 and 1.
    for (int i = 0; i < 3; ++i) EXPECT_DOUBLE_EQ(menu->grpWeekText->members[i]->targetY, i - 1);
    // The new picture drops in from 575 to 605 while it fades in.
    for (const auto& picture : menu->sprDifficultyGroup->members) {
        EXPECT_EQ(picture->visible, picture->ID == 1);
        if (picture->ID == 1) {
            EXPECT_DOUBLE_EQ(picture->y, 605);
        }
    }
}

TEST_F(StoryMenuStateTest, LockedWeekIsDimmedWithoutArrowsAndRefusesAccept) {
    threeWeeks();
    // Set before the menu opens, which takes its starting selection from here.
    StoryMenuState::curWeek = 2;
    auto menu = open(std::make_shared<StoryMenuState>());
    EXPECT_DOUBLE_EQ(menu->grpWeekText->members[2]->alpha, 0.6);
    EXPECT_FALSE(menu->difficultySelectors->visible);
    // Stops the test here if there is no lock, since the next lines read members[0].
    ASSERT_EQ(menu->grpLocks->length(), 1);
    EXPECT_EQ(menu->grpLocks->members[0]->ID, 2);
    EXPECT_DOUBLE_EQ(menu->grpLocks->members[0]->y, menu->grpWeekText->members[2]->y);
    press(FlxKey::RIGHT);
    EXPECT_EQ(StoryMenuState::curDifficulty, 1) << "the difficulty still changes";
    // Accept and back together on a locked week: accept refuses, back leaves.
    press({FlxKey::ENTER, FlxKey::ESCAPE});
    EXPECT_FALSE(menu->selectedWeek);
    EXPECT_TRUE(menu->movedBack);
}

TEST_F(StoryMenuStateTest, AcceptStartsTheWeekAndWinsOverBackAndReset) {
    threeWeeks();
    // Only the chart of difficulty 1 is written, so the song loads only if LEFT has moved the
    // difficulty from 0 to 1.
    writeChart("first-song", "-wretched");
    StoryMenuState::curDifficulty = 0;  // right from 1 wraps to 0, left from 0 to 1
    auto menu = open(std::make_shared<StoryMenuState>());
    press(FlxKey::LEFT);
    // All three keys arrive together, so the result depends on the menu giving accept priority.
    press({FlxKey::ENTER, FlxKey::ESCAPE, FlxKey::R});
    EXPECT_TRUE(menu->selectedWeek);
    EXPECT_FALSE(menu->movedBack);
    EXPECT_EQ(menu->subState, nullptr);
    EXPECT_TRUE(menu->grpWeekText->members[0]->isFlashing);
    using S = PlayStateStatics;
    // The playlist keeps the names as the week file spells them, while the loaded chart carries
    // "first-song".
    EXPECT_EQ(S::storyPlaylist, (std::vector<std::string>{"First Song", "Second"}));
    EXPECT_TRUE(S::isStoryMode);
    EXPECT_EQ(S::storyDifficulty, 1);
    EXPECT_EQ(S::storyWeek, 0);
    EXPECT_EQ(S::campaignScore, 0);
    EXPECT_EQ(S::campaignMisses, 0);
    ASSERT_NE(S::SONG, nullptr);
    EXPECT_EQ(S::SONG->song(), "first-song");
    press(FlxKey::DOWN);
    EXPECT_EQ(StoryMenuState::curWeek, 0) << "input is ignored from here on";
}

TEST_F(StoryMenuStateTest, ResetOpensTheWeekOverlay) {
    threeWeeks();
    StoryMenuState::curWeek = 1;
    auto menu = open(std::make_shared<StoryMenuState>());
    press(FlxKey::R);
    auto overlay = std::dynamic_pointer_cast<ResetScoreSubState>(menu->subState);
    ASSERT_NE(overlay, nullptr);
    EXPECT_EQ(overlay->week, 1);
    // With persistentUpdate off the menu stands still under the overlay and does not act on the
    // same keys; closing must turn it on again.
    EXPECT_FALSE(menu->persistentUpdate);
    press(FlxKey::ESCAPE);
    EXPECT_EQ(menu->subState, nullptr);
    EXPECT_TRUE(menu->persistentUpdate);
}

TEST_F(StoryMenuStateTest, EmptyOrShrunkWeekListsNeverIndexOutOfRange) {
    // No weeks at all: an empty menu; accept, moves and reset do nothing.
    StoryMenuState::curWeek = 5;
    auto empty = open(std::make_shared<StoryMenuState>());
    // The index falls to 0 even though no week 0 exists, so the key handlers still have to cope
    // with an empty list.
    EXPECT_EQ(StoryMenuState::curWeek, 0);
    press(FlxKey::UP);
    press(FlxKey::R);
    press(FlxKey::ENTER);
    EXPECT_FALSE(empty->selectedWeek);
    EXPECT_EQ(empty->subState, nullptr);
    EXPECT_EQ(PlayStateStatics::SONG, nullptr);

    // Weeks removed since the last visit: the selection falls back to week 0.
    writeWeek("one", {"Song"});
    StoryMenuState::curWeek = 3;
    enter(std::make_shared<StoryMenuState>());
    EXPECT_EQ(StoryMenuState::curWeek, 0);
    press(FlxKey::DOWN);
    EXPECT_EQ(StoryMenuState::curWeek, 0) << "one week wraps onto itself";
}

TEST_F(StoryMenuStateTest, MenuItemFlashAndGlide) {
    struct Rate {
        double elapsed;
        int fake;
    };
    // The expected value is a tenth of the frame rate as a whole number, at least 1: 144 gives 14,
    // and 2 frames a second would give 0 but is held at 1.
    for (const auto& r : {Rate{1.0 / 60, 6}, Rate{1.0 / 240, 24}, Rate{1.0 / 144, 14}, Rate{0.5, 1}}) {
        FlxG::elapsed = r.elapsed;
        EXPECT_EQ(MenuItem(0, 0).fakeFramerate, r.fake) << r.elapsed;
    }
    // Must be set before the item is built, because the constructor derives fakeFramerate from it;
    // here that is 6.
    FlxG::elapsed = 1.0 / 60;
    MenuItem item(0, 0);
    std::string tints;
    for (int f = 0; f < 3; ++f) {
        item.update(FRAME);
        tints += item.color == FlxColor::WHITE ? 'w' : 'c';
    }
    item.startFlashing();
    for (int f = 0; f < 12; ++f) {
        item.update(FRAME);
        // A third colour becomes '?', so a wrong tint cannot pass as the flash colour.
        tints += item.color == FlxColor::WHITE ? 'w' : (item.color == MenuItem::FLASH_COLOR ? 'c' : '?');
    }
    // Three frames stay white before the flash starts. After that, counting frames from 1, the
    // tint shows where the count modulo 6 is 3, 4 or 5: frames 3 to 5 and 9 to 11.
    EXPECT_EQ(tints,
              "www"
              "wwcccwwwcccw");
    // Both resting places fit y = 480 + 120 * targetY: 2 gives 720 and -4 gives 0. The item glides
    // there over many frames, hence the 300 updates before the check.
    for (const auto& [target, y] : {std::pair{2.0, 720.0}, std::pair{-4.0, 0.0}}) {
        item.targetY = target;
        for (int f = 0; f < 300; ++f) item.update(FRAME);
        EXPECT_NEAR(item.y, y, 1e-6);
    }
}

}  // namespace
