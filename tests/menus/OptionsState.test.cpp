/*
 * Walks through the options screen: moving the selection, opening an overlay from an entry, saving
 * when that overlay closes, and leaving for other screens. OptionsState::curSelected is static, so
 * a newly booted screen starts on the entry used last, and several tests rely on that. Leaving for
 * the main menu shows up in routes, whereas the credits screen is built for real and is found as
 * the current state.
 */
#include "menus/OptionsState.hpp"

#include "OptionsFixture.hpp"
#include "app/Alphabet.hpp"
#include "gfx/FlxText.hpp"
#include "menus/CreditsState.hpp"

using namespace optionstest;

namespace {

// The entry drawn fully opaque; the others are dimmed.
std::string highlighted(const OptionsState& screen) {
    // The texts are joined, so two opaque entries would give a string that matches no entry, and
    // none would give an empty one. Comparing the result therefore also checks that a single entry
    // is highlighted.
    std::string out;
    for (const auto& entry : screen.grpOptions->members) {
        if (entry->alpha == 1.0)
            out += entry->text;
        else
            EXPECT_DOUBLE_EQ(entry->alpha, 0.6) << entry->text;
    }
    return out;
}

}  // namespace

TEST_F(OptionsTest, EntriesStandAroundTheCentreAndWrapBothWays) {
    auto screen = bootOptions();
    ASSERT_EQ(screen->grpOptions->members.size(), 3u);
    const double centre = FlxG::height / 2.0;
    for (int i = 0; i < 3; ++i) {
        const auto& entry = screen->grpOptions->members[static_cast<std::size_t>(i)];
        // With a height of 720 the centres are at 260, 360 and 460.
        EXPECT_NEAR(entry->y + entry->height / 2, centre + (i - 1) * 100.0, 1.0) << entry->text;
        EXPECT_NEAR(entry->x + entry->width / 2, FlxG::width / 2.0, 1.0) << entry->text;
    }
    EXPECT_EQ(highlighted(*screen), "Controls");
    press(FlxKey::UP);
    EXPECT_EQ(highlighted(*screen), "Nimbus Credits");
    press(FlxKey::DOWN);
    EXPECT_EQ(highlighted(*screen), "Controls");
    // The background covers the window at 0.68 of the picture's width.
    ASSERT_TRUE(OptionsState::menuBG);
    EXPECT_NEAR(OptionsState::menuBG->width, 1280, 1.0);
    EXPECT_NEAR(OptionsState::menuBG->x, 0, 1.0);
    EXPECT_NEAR(OptionsState::menuBG->y, 0, 1.0);
}

TEST_F(OptionsTest, BackLeavesForTheMainMenuAndTheSelectionIsKept) {
    auto screen = bootOptions();
    // Booting may already have started sounds, so the test compares against this count.
    const int sounds = soundsPlaying();
    // From entry 0: up wraps to 2, down wraps to 0, down again reaches 1, which is Preferences.
    press(FlxKey::UP);
    press(FlxKey::DOWN);
    press(FlxKey::DOWN);
    EXPECT_EQ(soundsPlaying(), sounds) << "moving is silent";
    press(FlxKey::ESCAPE);
    EXPECT_EQ(soundsPlaying(), sounds + 1) << "only Back sounds";
    run(1.0);  // the fade-out
    EXPECT_EQ(routes, std::vector<MenuRoutes::Menu>{MenuRoutes::Menu::MainMenu});
    auto again = bootOptions();
    EXPECT_EQ(highlighted(*again), "Preferences");
}

TEST_F(OptionsTest, ClosingAnOverlayShowsTheEntriesAgainWithEverythingOnDisk) {
    for (const char* entry : {"Controls", "Preferences"}) {
        SCOPED_TRACE(entry);
        auto screen = bootOptions();
        // Steps from wherever the selection was left, as the second pass starts on the entry of
        // the first.
        while (screen->options[static_cast<std::size_t>(OptionsState::curSelected)] != entry)
            press(FlxKey::DOWN);
        press(FlxKey::ENTER);
        ASSERT_TRUE(screen->subState);
        for (const auto& text : screen->grpOptions->members) EXPECT_DOUBLE_EQ(text->alpha, 0.0);
        ASSERT_TRUE(OptionsState::menuBG && OptionsState::menuBG->visible) << "the picture stays under it";

        // Changed in memory while the overlay is open, not yet on disk.
        ClientPrefs::noteOffset = 123;
        ClientPrefs::keyBinds["pause"] = {FlxKey::P, FlxKey::NONE};
        // Shows that the value found on disk later was written by the closing and not before it.
        EXPECT_FALSE(onDisk(ClientPrefs::SAVE_NAME).getInt("noteOffset").has_value());
        harness->step(6, FRAME);
        press(FlxKey::ESCAPE);
        EXPECT_FALSE(screen->subState);
        EXPECT_EQ(highlighted(*screen), entry);
        EXPECT_EQ(onDisk(ClientPrefs::SAVE_NAME).getInt("noteOffset"), 123);
        const FlxSave slot = onDisk(ClientPrefs::CONTROLS_SAVE_NAME);
        const Json::Value* binds = slot.get(ClientPrefs::CONTROLS_KEY);
        ASSERT_TRUE(binds);
        // The pass through Controls asks just that the slot holds some binds; the changed one is
        // compared after Preferences.
        if (entry == std::string("Preferences")) {
            EXPECT_EQ((*binds)["pause"], Json::Value(std::vector<int>{FlxKey::P, FlxKey::NONE}));
        }
        EXPECT_FALSE(screen->saveErrorText->visible);
        ClientPrefs::startControls();
        ClientPrefs::noteOffset = 0;
        // A new save folder for the next pass, or the 123 already stored would fail its check that
        // nothing is on disk yet. The bind follows, so that the slot opens in the new folder.
        FlxSave::setBaseDir(dir.path() / ("save-" + std::string(entry)));
        ClientPrefs::mainSave().bind(ClientPrefs::SAVE_NAME, ClientPrefs::SAVE_COMPANY);
    }
}

TEST_F(OptionsTest, AFailedSaveIsShownOnTheScreenUntilASaveWorks) {
    auto screen = bootOptions();
    press(FlxKey::DOWN);
    // Returning false makes that step of the flush fail: the earlier steps go through and the
    // final rename does not.
    FlxSave::setFaultHook([](FlxSave::FlushStep step) { return step != FlxSave::FlushStep::Rename; });
    press(FlxKey::ENTER);
    harness->step(6, FRAME);
    press(FlxKey::ESCAPE);
    ASSERT_FALSE(screen->subState);
    EXPECT_TRUE(screen->saveErrorText->visible);
    EXPECT_EQ(screen->saveErrorText->text(), OptionsState::SAVE_ERROR);
    EXPECT_TRUE(std::any_of(logged.begin(), logged.end(), [](const std::string& line) {
        return line.find("could not be saved") != std::string::npos;
    }));

    FlxSave::setFaultHook(nullptr);
    // The selection still stands on Preferences, so the same way in and out now saves without the
    // fault, and the message must go.
    press(FlxKey::ENTER);
    harness->step(6, FRAME);
    press(FlxKey::ESCAPE);
    EXPECT_FALSE(screen->saveErrorText->visible);
}

TEST_F(OptionsTest, TheCreditsEntryLeadsToTheCreditsListWhichReturnsToTheMainMenu) {
    bootOptions();
    press(FlxKey::UP);
    press(FlxKey::ENTER);
    run(1.0);  // fade-out
    auto* credits = current<CreditsState>();
    ASSERT_TRUE(credits);
    run(1.0);  // fade-in
    press(FlxKey::ESCAPE);
    run(1.0);
    // A single route, because the options screen reached the credits without asking MenuRoutes.
    EXPECT_EQ(routes, std::vector<MenuRoutes::Menu>{MenuRoutes::Menu::MainMenu});
    EXPECT_EQ(OptionsState::curSelected, 2) << "the next visit starts on the credits entry";
}

TEST_F(OptionsTest, TheNoteColourEntryOpensItsOverlay) {
    auto screen = bootOptions();
    // Called by name, as "Notes" is not among the three entries the list shows.
    screen->openSelected("Notes");
    harness->step(1, FRAME);
    EXPECT_TRUE(std::dynamic_pointer_cast<NotesSubstate>(screen->subState));
}
