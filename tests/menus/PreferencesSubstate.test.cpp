/*
 * Drives the preferences overlay by key presses and checks that a change reaches the static in
 * ClientPrefs, the row on the screen and, for some rows, the engine at once. Rows are looked up by
 * their label in PreferencesSubstate::options, and the overlay keeps index lists that tie its
 * numbers and check boxes to those rows. Number rows change with left and right, toggles with
 * Accept. The last test closes the overlay and loads the preferences from disk again.
 */
#include "menus/PreferencesSubstate.hpp"

#include "OptionsFixture.hpp"
#include "app/Alphabet.hpp"
#include "app/AttachedText.hpp"
#include "app/CheckboxThingie.hpp"
#include "characters/Character.hpp"
#include "gfx/FlxText.hpp"

using namespace optionstest;

namespace {

// The helpers find rows by label, so tests need not know the positions, which also count the
// headers.
class PreferencesTest : public OptionsTest {
protected:
    // Reads statics alone, so it needs no overlay.
    static std::string selected() {
        return PreferencesSubstate::options[static_cast<std::size_t>(PreferencesSubstate::curSelected)];
    }
    // Needs an open overlay that takes keys. It presses nothing when the row is already selected,
    // and the limit of 20 presses turns a misspelt label into a failure instead of an endless
    // loop.
    void select(const std::string& row) {
        for (int i = 0; i < 20 && selected() != row; ++i) press(FlxKey::DOWN);
        ASSERT_EQ(selected(), row);
    }
    // Entry i of textNumber is the row that text i of grpTexts belongs to. A row without a number
    // gives "?", which matches no expected value.
    static std::string value(const PreferencesSubstate& overlay, const std::string& row) {
        for (std::size_t i = 0; i < overlay.textNumber.size(); ++i)
            if (PreferencesSubstate::options[static_cast<std::size_t>(overlay.textNumber[i])] == row)
                return overlay.grpTexts->members[i]->text;
        return "?";
    }
    // The same lookup for check boxes. The overlay keeps ownership, so the pointer must not be
    // used after it is gone, and a row without a box gives null.
    static const CheckboxThingie* box(const PreferencesSubstate& overlay, const std::string& row) {
        for (std::size_t i = 0; i < overlay.checkboxNumber.size(); ++i)
            if (PreferencesSubstate::options[static_cast<std::size_t>(overlay.checkboxNumber[i])] == row)
                return overlay.checkboxArray[i].get();
        return nullptr;
    }
    // Holds a key for `seconds` and releases it.
    void hold(int key, double seconds) {
        // Unlike press, this leaves the key down while time runs.
        tap(key);
        run(seconds);
        release(key);
        harness->step(1, FRAME);
    }
};

}  // namespace

TEST_F(PreferencesTest, OpensOnLowQualityAndSkipsTheHeaders) {
    // A selection left on row 9, one of the number rows, must not carry over into a newly opened
    // overlay.
    PreferencesSubstate::curSelected = 9;
    auto overlay = openOverlay<PreferencesSubstate>();
    EXPECT_EQ(selected(), "Low Quality");
    EXPECT_EQ(overlay->descText->text(), PreferencesSubstate::description("Low Quality"));
    EXPECT_EQ(overlay->checkboxArray.size(), 12u);
    EXPECT_EQ(overlay->textNumber, (std::vector<int>{4, 9}));
    struct Step {
        const char* from;
        int key;
        const char* to;
    };
    // The four places where a plain step would land on a header: between Framerate and Downscroll,
    // and around the ends of the list, both ways.
    for (const Step& s :
         {Step{"Framerate", FlxKey::DOWN, "Downscroll"}, Step{"FPS Counter", FlxKey::DOWN, "Low Quality"},
          Step{"Low Quality", FlxKey::UP, "FPS Counter"}, Step{"Downscroll", FlxKey::UP, "Framerate"}}) {
        SCOPED_TRACE(std::string(s.from) + " -> " + s.to);
        select(s.from);
        press(s.key);
        EXPECT_EQ(selected(), s.to);
        EXPECT_EQ(overlay->descText->text(), PreferencesSubstate::description(s.to));
    }
    // The preview character shows only on its row.
    EXPECT_FALSE(overlay->showCharacter->visible);
    select("Anti-Aliasing");
    EXPECT_TRUE(overlay->showCharacter->visible);
    press(FlxKey::DOWN);
    EXPECT_FALSE(overlay->showCharacter->visible);
}

TEST_F(PreferencesTest, NumberRowsStayWithinTheirRangesAndTheFramerateDrivesTheGameAtOnce) {
    struct Case {
        const char* row;
        int start;
        int key;
        int expected;
    };
    // The ranges are 60 to 240 for the framerate and 0 to 500 for the delay. At a limit the
    // outward key leaves the value alone; inside the range one press moves it by 1, as from 144 to
    // 143.
    for (const Case& c : {Case{"Framerate", 240, FlxKey::RIGHT, 240}, Case{"Framerate", 60, FlxKey::LEFT, 60},
                          Case{"Framerate", 60, FlxKey::RIGHT, 61}, Case{"Framerate", 144, FlxKey::LEFT, 143},
                          Case{"Note Delay", 0, FlxKey::LEFT, 0}, Case{"Note Delay", 500, FlxKey::RIGHT, 500},
                          Case{"Note Delay", 250, FlxKey::LEFT, 249}}) {
        SCOPED_TRACE(std::string(c.row) + " " + std::to_string(c.start));
        const bool framerate = c.row == std::string("Framerate");
        (framerate ? ClientPrefs::framerate : ClientPrefs::noteOffset) = c.start;
        // The start value is in place, in the preferences and in the engine, before the overlay is
        // built, so the first text checked comes from its construction.
        ClientPrefs::applyFramerate(ClientPrefs::framerate);
        auto overlay = openOverlay<PreferencesSubstate>();
        select(c.row);
        const std::string unit = framerate ? "" : "ms";
        EXPECT_EQ(value(*overlay, c.row), std::to_string(c.start) + unit);
        press(c.key);
        EXPECT_EQ(framerate ? ClientPrefs::framerate : ClientPrefs::noteOffset, c.expected);
        EXPECT_EQ(value(*overlay, c.row), std::to_string(c.expected) + unit);
        if (framerate) {
            // Both rates follow the preference while the overlay is still open, without waiting
            // for a save.
            EXPECT_EQ(FlxG::updateFramerate, c.expected);
            EXPECT_EQ(FlxG::drawFramerate, c.expected);
        }
        // Puts the changed preference back before the next case boots a new options screen.
        resetPrefs();
    }
}

TEST_F(PreferencesTest, HoldingRightOnNoteDelayRepeatsThenDoublesAndStopsAt500) {
    auto overlay = openOverlay<PreferencesSubstate>();
    select("Note Delay");
    // The key stays down until the release far below, so the runs in between add up to one long
    // hold.
    tap(FlxKey::RIGHT);
    harness->step(1, FRAME);
    EXPECT_EQ(ClientPrefs::noteOffset, 1) << "one step on the press";
    // Together with the first frame this stays just short of the half second.
    run(0.45);
    EXPECT_EQ(ClientPrefs::noteOffset, 1) << "nothing more for half a second";
    // The hold is now about 0.47 s past its wait. At 60 frames a second that is some 28 steps on
    // top of the first, so about 29, and the bounds leave room for frames at the edges.
    run(0.5);  // past 0.5 s: one a frame
    EXPECT_GE(ClientPrefs::noteOffset, 25);
    EXPECT_LE(ClientPrefs::noteOffset, 32);
    const int before = ClientPrefs::noteOffset;
    run(1.0);  // past 1.5 s: two a frame from there
    // One a frame would add 60 in this second. The hold passes 1.5 s about halfway, and the
    // doubled steps after that bring the sum to roughly 88, so a gain above 80 shows that the
    // doubling took place.
    EXPECT_GT(ClientPrefs::noteOffset - before, 60 + 20);
    // Starting from somewhere near 117 at 120 a second, the limit is reached after a little over 3
    // s; the rest of the time checks that it holds.
    run(10.0);
    EXPECT_EQ(ClientPrefs::noteOffset, 500);
    EXPECT_EQ(value(*overlay, "Note Delay"), "500ms");
    release(FlxKey::RIGHT);
    harness->step(1, FRAME);
    // If the hold time survived the release, the next press would start repeating at once.
    EXPECT_DOUBLE_EQ(overlay->holdTime, 0.0);
    // Shorter than the half second's wait, so the value drops by exactly 1.
    hold(FlxKey::LEFT, 0.1);
    EXPECT_EQ(ClientPrefs::noteOffset, 499) << "a fresh press is one step again";
}

// Accept belongs to the toggles: on a number row it must neither alter the value nor close the
// overlay.
TEST_F(PreferencesTest, AcceptOnANumberRowChangesNothing) {
    auto overlay = openOverlay<PreferencesSubstate>();
    for (const char* row : {"Framerate", "Note Delay"}) {
        select(row);
        press(FlxKey::ENTER);
    }
    EXPECT_EQ(ClientPrefs::framerate, 60);
    EXPECT_EQ(ClientPrefs::noteOffset, 0);
    EXPECT_EQ(options->subState, overlay);
}

TEST_F(PreferencesTest, EachToggleFlipsItsPreferenceAndItsCheckBox) {
    struct Case {
        const char* row;
        bool* flag;
    };
    // Pointers to the statics themselves, so the loop sees a change as soon as the overlay makes
    // it.
    const Case cases[] = {{"Low Quality", &ClientPrefs::lowQuality},
                          {"Anti-Aliasing", &ClientPrefs::globalAntialiasing},
                          {"Persistent Cached Data", &ClientPrefs::imagesPersist},
                          {"Downscroll", &ClientPrefs::downScroll},
                          {"Middlescroll", &ClientPrefs::middleScroll},
                          {"Ghost Tapping", &ClientPrefs::ghostTapping},
                          {"Note Splashes", &ClientPrefs::noteSplashes},
                          {"Hide HUD", &ClientPrefs::hideHud},
                          {"Hide Song Length", &ClientPrefs::hideTime},
                          {"Flashing Lights", &ClientPrefs::flashing},
                          {"Camera Zooms", &ClientPrefs::camZooms},
                          {"FPS Counter", &ClientPrefs::showFPS}};
    std::vector<bool> fpsShown;
    ClientPrefs::onShowFPSChanged = [&](bool visible) { fpsShown.push_back(visible); };
    auto overlay = openOverlay<PreferencesSubstate>();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        select(c.row);
        // Read rather than assumed, since the defaults differ: Low Quality starts off and
        // Anti-Aliasing on.
        const bool before = *c.flag;
        EXPECT_EQ(box(*overlay, c.row)->daValue(), before);
        press(FlxKey::ENTER);
        EXPECT_EQ(*c.flag, !before);
        EXPECT_EQ(box(*overlay, c.row)->daValue(), !before);
    }
    // The flag starts true and is flipped once, so one call with false is expected; opening the
    // overlay must not cause another.
    EXPECT_EQ(fpsShown, std::vector<bool>{false}) << "the counter hides at once";
    // SetUp set this to false, so it is the toggle for cached data that turned it on.
    EXPECT_TRUE(FlxG::bitmap.defaultPersist) << "persistence reaches the engine at once";
    // Smoothing off reaches the character, the rows, the boxes and the options picture.
    EXPECT_FALSE(ClientPrefs::globalAntialiasing);
    EXPECT_FALSE(overlay->showCharacter->antialiasing);
    EXPECT_FALSE(OptionsState::menuBG->antialiasing);
    EXPECT_FALSE(overlay->checkboxArray[0]->antialiasing);
    EXPECT_FALSE(overlay->grpOptions->members[1]->lettersArray.at(0)->antialiasing);
}

TEST_F(PreferencesTest, BackHidesTheOverlayAndThePreferencesSurviveARestart) {
    auto overlay = openOverlay<PreferencesSubstate>();
    select("Downscroll");
    press(FlxKey::ENTER);
    select("Hide HUD");
    press(FlxKey::ENTER);
    select("Framerate");
    press(FlxKey::RIGHT);
    select("Note Delay");
    press(FlxKey::RIGHT);
    // Back is checked in two halves: while the key is still down everything is already
    // transparent, and after its release the overlay is gone from the options screen.
    tap(FlxKey::ESCAPE);
    harness->step(1, FRAME);
    for (const auto& row : overlay->grpOptions->members) EXPECT_DOUBLE_EQ(row->alpha, 0.0);
    EXPECT_DOUBLE_EQ(overlay->descText->alpha, 0.0);
    release(FlxKey::ESCAPE);
    harness->step(1, FRAME);
    EXPECT_FALSE(options->subState);

    // A new run: the defaults, then the stored preferences.
    resetPrefs();
    // A new save object drops what the old one held in memory, so the values below can only come
    // from the file. The defaults were restored first, or the statics would still carry the edits
    // and prove nothing.
    ClientPrefs::mainSave() = FlxSave();
    ClientPrefs::mainSave().bind(ClientPrefs::SAVE_NAME, ClientPrefs::SAVE_COMPANY);
    ClientPrefs::loadPrefs();
    EXPECT_TRUE(ClientPrefs::downScroll);
    EXPECT_TRUE(ClientPrefs::hideHud);
    EXPECT_EQ(ClientPrefs::framerate, 61);
    // The reset applied 60 to the engine, so 61 here shows that loading applies the framerate as
    // well as storing it.
    EXPECT_EQ(FlxG::drawFramerate, 61);
    EXPECT_EQ(ClientPrefs::noteOffset, 1);
    // Never toggled, so it keeps its default through saving and loading.
    EXPECT_FALSE(ClientPrefs::middleScroll);
}
