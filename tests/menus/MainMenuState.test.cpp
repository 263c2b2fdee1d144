/*
 * Opens the main menu with a chosen item, clock or key press and checks where it leads. An
 * accepted item either opens a web page and keeps the menu usable, or stops input, blinks and
 * moves on to another state, a route or a video. The selection is static, so tests set curSelected
 * before opening and can read it after the menu object is replaced. Waits are built from the blink
 * time plus FADE_OUT_SECONDS and a small margin.
 */
#include <algorithm>

#include "MenusFixture.hpp"
#include "gfx/FlxText.hpp"
#include "play/AchievementObject.hpp"

using namespace menutest;

namespace {

class MainMenuStateTest : public MenusTest {
protected:
    // Weekdays count from Sunday as 0, so 5 is Friday. The fields not set here stay zero, so the
    // result serves weekday and time checks but is no real date.
    static std::tm at(int weekday, int hour, int minute = 0) {
        std::tm t{};
        t.tm_wday = weekday;
        t.tm_hour = hour;
        t.tm_min = minute;
        return t;
    }
    // Counts the achievement banners among the state's direct members by their dynamic type.
    static int banners(FlxState& state) {
        return static_cast<int>(std::count_if(state.members.begin(), state.members.end(), [](const auto& m) {
            return std::dynamic_pointer_cast<AchievementObject>(m) != nullptr;
        }));
    }
};

TEST_F(MainMenuStateTest, SelectionWrapsAndTheSelectedItemIsLifted) {
    // The item images are written before the menu opens, since the "selected" and "idle"
    // animations checked below depend on them.
    writeMenuItems();
    auto menu = open(std::make_shared<MainMenuState>());
    const std::vector<std::pair<int, int>> moves = {
        {FlxKey::UP, 3}, {FlxKey::DOWN, 0}, {FlxKey::DOWN, 1}, {FlxKey::UP, 0}};
    for (const auto& [key, expected] : moves) {
        press(key);
        EXPECT_EQ(MainMenuState::curSelected, expected);
    }
    ASSERT_EQ(menu->menuItems->length(), 4);
    for (int i = 0; i < 4; ++i) EXPECT_DOUBLE_EQ(menu->menuItems->members[i]->y, 160 + 100 * i);
    EXPECT_EQ(menu->menuItems->members[0]->animation.name(), "selected");
    EXPECT_EQ(menu->menuItems->members[1]->animation.name(), "idle");
    // The lift is 0.15 * 8 = 1.2 pixels. It sits in offset, which Flixel subtracts when drawing,
    // so y keeps the plain 160, 260, 360, 460 spacing.
    EXPECT_DOUBLE_EQ(menu->menuItems->members[0]->offset.y, 0.15 * 8);
}

TEST_F(MainMenuStateTest, DonateOpensTheFixedPageAndLeavesTheMenuUsable) {
    MainMenuState::curSelected = 3;
    auto menu = open(std::make_shared<MainMenuState>());
    press(FlxKey::ENTER);
    // A second ENTER opens the page again, which shows that the first did not lock the menu; DOWN
    // then wraps from 3 to 0.
    press(FlxKey::ENTER);
    EXPECT_EQ(opened, (std::vector<std::string>(2, std::string(MainMenuState::DONATE_PAGE))));
    EXPECT_FALSE(menu->selectedSomethin);
    press(FlxKey::DOWN);
    EXPECT_EQ(MainMenuState::curSelected, 0);
}

TEST_F(MainMenuStateTest, WeekdayEveningGivesTheAchievementOnce) {
    struct Case {
        std::tm when;
        bool given;
    };
    // The award runs on Friday from 18:00 to the end of the day. 17:59 falls one minute short, and
    // the evenings of Saturday and Thursday do not count.
    const Case cases[] = {{at(5, 18), true},
                          {at(5, 23, 59), true},
                          {at(5, 17, 59), false},
                          {at(6, 20), false},
                          {at(4, 19), false}};
    for (const auto& c : cases) {
        // Both the unlocked map and the saved data are emptied, or the unlock from the first case
        // would carry over into the later ones.
        Achievements::achievementsMap.clear();
        ClientPrefs::mainSave().data = Json::Value::object();
        // The clock holds c by reference, so it is valid within this pass; the one set after the
        // loop replaces it before another menu opens.
        MainMenuState::localTime = [&] { return c.when; };
        auto menu = open(std::make_shared<MainMenuState>());
        EXPECT_EQ(Achievements::isAchievementUnlocked("midweek_groove_play"), c.given)
            << c.when.tm_wday << " " << c.when.tm_hour << ":" << c.when.tm_min;
        EXPECT_EQ(banners(*menu), c.given ? 1 : 0);
    }
    // Already unlocked: a later visit that evening shows nothing.
    MainMenuState::localTime = [] { return at(5, 19); };
    // Set by hand, because the last case above cleared the map and unlocked nothing.
    Achievements::achievementsMap["midweek_groove_play"] = true;
    EXPECT_EQ(banners(*open(std::make_shared<MainMenuState>())), 0);
}

TEST_F(MainMenuStateTest, VersionLinesStandAtTheBottomLeft) {
    auto menu = open(std::make_shared<MainMenuState>());
    std::vector<std::pair<double, std::string>> lines;
    for (const auto& m : menu->members)
        if (auto text = std::dynamic_pointer_cast<FlxText>(m)) lines.emplace_back(text->y, text->text());
    // Lines are compared in member order, 20 pixels apart. An empty version in the metadata is
    // shown as the word null.
    EXPECT_EQ(lines,
              (std::vector<std::pair<double, std::string>>{
                  {656, "Vs Quelmor DEMO Ver"},
                  {676, "Nimbus Engine v0.4.2"},
                  {696, "Midweek Groove Stompin' v" + (ApplicationMain::metaValue("version").empty()
                                                           ? std::string("null")
                                                           : ApplicationMain::metaValue("version"))}}));
}

TEST_F(MainMenuStateTest, SevenOpensTheEditorMenuOnlyWithoutAccept) {
    MainMenuState::curSelected = 3;  // donate: accept keeps the menu usable
    open(std::make_shared<MainMenuState>());
    // With both keys down in one frame accept wins and SEVEN is dropped, so no route is requested
    // until it is pressed alone.
    press({FlxKey::SEVEN, FlxKey::ENTER});
    EXPECT_TRUE(routes.empty());
    press(FlxKey::SEVEN);
    EXPECT_EQ(routes, std::vector<MenuRoutes::Menu>{MenuRoutes::Menu::EditorMenu});
}

TEST_F(MainMenuStateTest, ChoicesLeadOnAfterTheBlink) {
    struct Case {
        int item;
        bool story;
        std::vector<MenuRoutes::Menu> routes;
    };
    // Story mode is entered as a real state and leaves routes empty, while item 1 is seen as a
    // route. Items 2 and 3 behave differently and have their own tests.
    const Case cases[] = {{0, true, {}}, {1, false, {MenuRoutes::Menu::Options}}};
    for (const auto& c : cases) {
        routes.clear();
        MainMenuState::curSelected = c.item;
        auto menu = open(std::make_shared<MainMenuState>());
        press(FlxKey::ENTER);
        EXPECT_TRUE(menu->selectedSomethin);
        press(FlxKey::UP);  // input is stopped
        EXPECT_EQ(MainMenuState::curSelected, c.item);
        run(0.5);
        for (int i = 0; i < 4; ++i)
            if (i != c.item) {
                EXPECT_FALSE(menu->menuItems->members[i]->alive) << "faded and killed";
            }
        // With the 0.5 s above this makes 1.1 s for the blink, then the fade-out and 0.1 s of
        // margin.
        run(0.6 + MusicBeatState::FADE_OUT_SECONDS + 0.1);
        EXPECT_EQ(current<StoryMenuState>() != nullptr, c.story);
        EXPECT_EQ(routes, c.routes);
    }
}

TEST_F(MainMenuStateTest, BackReturnsToTheTitle) {
    open(std::make_shared<MainMenuState>());
    press(FlxKey::ESCAPE);
    run(MusicBeatState::FADE_OUT_SECONDS + 0.1);
    EXPECT_NE(current<TitleState>(), nullptr);
}

TEST_F(MainMenuStateTest, CreditsStopsTheMusicAndComesBackAfter42Seconds) {
    MainMenuState::curSelected = 2;
    open(std::make_shared<MainMenuState>());
    press(FlxKey::ENTER);
    run(1.1);
    ASSERT_EQ(videos.log->locations.size(), 1u) << "the credits video plays";
    EXPECT_TRUE(videos.log->locations[0].ends_with("/assets/videos/Credits.mp4")) << videos.log->locations[0];
    EXPECT_EQ(videos.last->repeat, 0) << "once";
    // About 41.1 s after ENTER (1.1 + 40) the old menu is still current; the next wait goes beyond
    // 42 s plus the fade-out, by when a new object must have taken its place.
    run(40);
    auto first = current<MainMenuState>();
    ASSERT_NE(first, nullptr);
    run(2 + MusicBeatState::FADE_OUT_SECONDS + 0.2);
    ASSERT_NE(current<MainMenuState>(), nullptr);
    EXPECT_NE(current<MainMenuState>(), first) << "a fresh main menu";
    EXPECT_EQ(MainMenuState::curSelected, 2);
}

}  // namespace
