/*
 * Drives the key-binding overlay by key presses and compares its texts with the stored bindings.
 * Edits stay in the overlay's working copy until Back, which writes them to
 * `ClientPrefs::keyBinds` and the controls slot on disk. Several tests therefore check both sides
 * of that moment. The selected row and column are static and outlive the overlay, so reopening it
 * continues where the last one stopped.
 */
#include "menus/ControlsSubstate.hpp"

#include "OptionsFixture.hpp"
#include "app/Alphabet.hpp"
#include "app/AttachedText.hpp"
#include "controls/Controls.hpp"
#include "controls/PlayerSettings.hpp"

using namespace optionstest;

namespace {

class ControlsTest : public OptionsTest {
protected:
    // The key texts of a binding row (first column, second column).
    static std::pair<std::string, std::string> keys(const ControlsSubstate& overlay, int row) {
        // Headers, spacers and the reset entry have no key texts, so a row number is not an index
        // into `grpInputs`. This counts the rows above with more than one column: row 4 gives 3,
        // row 7 also skips rows 5 and 6 and gives 4, row 15 gives 11. `row` must itself be a
        // binding row, or the texts of the next one come back.
        int index = 0;
        for (int i = 0; i < row; ++i) index += overlay.optionShit[static_cast<std::size_t>(i)].size() > 1;
        return {overlay.grpInputs[static_cast<std::size_t>(index)]->text,
                overlay.grpInputsAlt[static_cast<std::size_t>(index)]->text};
    }
    static std::string label(const ControlsSubstate& overlay) {
        return overlay.optionShit[static_cast<std::size_t>(ControlsSubstate::curSelected)][0];
    }
    void select(ControlsSubstate& /*overlay*/, int row) {
        // Only presses Down and relies on the wrap to reach rows further up. Twenty presses cover
        // the whole table of 18 rows; a header or spacer is never selected, so asking for one ends
        // in the assert. That assert leaves this helper only, not the calling test.
        for (int i = 0; i < 20 && ControlsSubstate::curSelected != row; ++i) press(FlxKey::DOWN);
        ASSERT_EQ(ControlsSubstate::curSelected, row);
    }
    // Accept on the selected binding row, then `key` as the new key.
    void rebind(int key) {
        press(FlxKey::ENTER);
        press(key);
    }
};

}  // namespace

TEST_F(ControlsTest, RowsAndTheirKeysFollowTheTable) {
    auto overlay = openOverlay<ControlsSubstate>();
    ASSERT_EQ(overlay->optionShit.size(), 18u);
    EXPECT_EQ(overlay->optionShit[17][0], "Reset to Default Keys");
    EXPECT_EQ(overlay->grpInputs.size(), 12u);
    EXPECT_EQ(keys(*overlay, 1), (std::pair<std::string, std::string>{"A", "Left"}));
    EXPECT_EQ(keys(*overlay, 13), (std::pair<std::string, std::string>{"Space", "Enter"}));
    EXPECT_EQ(keys(*overlay, 12), (std::pair<std::string, std::string>{"R", "---"}));
    // Each key text follows its row, the first column 400 px right of the label, the second 650.
    run(1.0);
    const auto& left = overlay->grpOptions->members[1];
    EXPECT_NEAR(overlay->grpInputs[0]->x, left->x + 400, 1e-6);
    EXPECT_NEAR(overlay->grpInputsAlt[0]->x, left->x + 650, 1e-6);
    EXPECT_NEAR(overlay->grpInputs[0]->y, left->y - 55, 1e-6);
    // A long key name ("BckSpc") is drawn smaller rather than running into the second column.
    for (const auto& text : overlay->grpInputs) EXPECT_LT(text->width, 650 - 400) << text->text;
}

TEST_F(ControlsTest, SelectionSkipsHeadersAndSpacersAndWraps) {
    auto overlay = openOverlay<ControlsSubstate>();
    EXPECT_EQ(ControlsSubstate::curSelected, 1) << "the first opening selects the note lanes' Left";
    EXPECT_FALSE(ControlsSubstate::curAlt);
    struct Step {
        int from;
        int key;
        int to;
    };
    // Down from 4 passes the spacer and header at 5 and 6, and from 15 the spacer at 16. From 17
    // it wraps past the header at 0 to row 1. The last two steps check the same gaps going up.
    for (const Step& s : {Step{4, FlxKey::DOWN, 7}, Step{15, FlxKey::DOWN, 17}, Step{17, FlxKey::DOWN, 1},
                          Step{1, FlxKey::UP, 17}, Step{7, FlxKey::UP, 4}}) {
        SCOPED_TRACE(std::to_string(s.from) + " -> " + std::to_string(s.to));
        select(*overlay, s.from);
        press(s.key);
        EXPECT_EQ(ControlsSubstate::curSelected, s.to);
    }
    // The selected row is opaque, the other binding rows dimmed, headers untouched.
    EXPECT_DOUBLE_EQ(overlay->grpOptions->members[4]->alpha, 1.0);
    EXPECT_DOUBLE_EQ(overlay->grpOptions->members[1]->alpha, 0.6);
    EXPECT_DOUBLE_EQ(overlay->grpOptions->members[0]->alpha, 1.0);

    press(FlxKey::RIGHT);
    EXPECT_TRUE(ControlsSubstate::curAlt);
    // The last step left row 4 selected, which is the fourth binding and so index 3. Only the
    // column in use is opaque.
    EXPECT_DOUBLE_EQ(overlay->grpInputsAlt[3]->alpha, 1.0);
    EXPECT_DOUBLE_EQ(overlay->grpInputs[3]->alpha, 0.6);
    press(FlxKey::ESCAPE);
    auto again = openOverlay<ControlsSubstate>();
    EXPECT_EQ(ControlsSubstate::curSelected, 4) << "the row and column last used";
    EXPECT_TRUE(ControlsSubstate::curAlt);
}

TEST_F(ControlsTest, RemappedLaneWorksAtOnceAndIsInTheControlsSlotAfterARestart) {
    auto overlay = openOverlay<ControlsSubstate>();
    press(FlxKey::ENTER);
    EXPECT_TRUE(overlay->rebindingKey);
    EXPECT_DOUBLE_EQ(overlay->grpInputs[0]->alpha, 0.0) << "the key being replaced disappears";
    press(FlxKey::J);
    EXPECT_FALSE(overlay->rebindingKey);
    EXPECT_EQ(keys(*overlay, 1), (std::pair<std::string, std::string>{"J", "Left"}));
    // The overlay already shows J here, while the live binding still holds A.
    EXPECT_EQ(ClientPrefs::keyBinds["note_left"], (std::vector<int>{FlxKey::A, FlxKey::LEFT}))
        << "nothing reaches the bindings before Back";

    press(FlxKey::ESCAPE);
    EXPECT_FALSE(options->subState);
    EXPECT_EQ(ClientPrefs::keyBinds["note_left"], (std::vector<int>{FlxKey::J, FlxKey::LEFT}));
    auto controls = PlayerSettings::player1->controls;
    // The key stays down until `release`, so the step in between sees it as just pressed.
    tap(FlxKey::J);
    harness->step(1, FRAME);
    EXPECT_TRUE(controls->NOTE_LEFT_P());
    release(FlxKey::J);
    tap(FlxKey::A);
    harness->step(1, FRAME);
    EXPECT_FALSE(controls->NOTE_LEFT_P()) << "the old key no longer plays the lane";
    // A belongs to the lane and to the menu's Left as separate bindings, so taking it from one
    // must not touch the other.
    EXPECT_TRUE(controls->UI_LEFT_P()) << "the menu's Left keeps its own key";
    release(FlxKey::A);
    harness->step(1, FRAME);

    // Reads the slot back from disk, so a change that only reached memory would fail here.
    const FlxSave slot = onDisk(ClientPrefs::CONTROLS_SAVE_NAME);
    const Json::Value* stored = slot.get(ClientPrefs::CONTROLS_KEY);
    ASSERT_TRUE(stored);
    EXPECT_EQ((*stored)["note_left"], Json::Value(std::vector<int>{FlxKey::J, FlxKey::LEFT}));

    // A new run: the start-up defaults, then what the slot holds.
    ClientPrefs::keyBinds.clear();
    ClientPrefs::startControls();
    ClientPrefs::reloadControls();
    ClientPrefs::loadPrefs();
    EXPECT_EQ(ClientPrefs::keyBinds["note_left"], (std::vector<int>{FlxKey::J, FlxKey::LEFT}));
    // Loading the stored keys must fill `keyBinds` alone; the defaults still hold A, or a later
    // reset would bring back J.
    EXPECT_EQ((*ClientPrefs::defaultKeys)["note_left"], (std::vector<int>{FlxKey::A, FlxKey::LEFT}));
}

TEST_F(ControlsTest, TheOtherColumnLosesADuplicateAndEveryKeyIsTaken) {
    auto overlay = openOverlay<ControlsSubstate>();
    rebind(FlxKey::LEFT);  // the second column's key, into the first
    EXPECT_EQ(keys(*overlay, 1), (std::pair<std::string, std::string>{"Left", "---"}));
    rebind(FlxKey::ESCAPE);
    EXPECT_EQ(keys(*overlay, 1), (std::pair<std::string, std::string>{"Escape", "---"}))
        << "Escape is a key like any other while waiting";
    // Had Escape also been taken as Back, the overlay would be closed by now.
    EXPECT_EQ(options->subState, overlay);
    // Another action's key is taken without a check.
    press(FlxKey::DOWN);
    rebind(FlxKey::ESCAPE);
    // Row 1 already uses Escape. Duplicates are cleared only between the two columns of one row,
    // so row 2 takes it as well and keeps its own "Down".
    EXPECT_EQ(keys(*overlay, 2), (std::pair<std::string, std::string>{"Escape", "Down"}));
}

TEST_F(ControlsTest, WaitingMoreThanFiveSecondsKeepsTheOldKey) {
    auto overlay = openOverlay<ControlsSubstate>();
    select(*overlay, 15);  // "Pause", the last binding row
    // Works in the second column, so the wait is checked on a key other than the one selected at
    // first.
    press(FlxKey::RIGHT);
    press(FlxKey::ENTER);
    ASSERT_TRUE(overlay->rebindingKey);
    EXPECT_DOUBLE_EQ(overlay->grpInputsAlt[11]->alpha, 0.0);
    // 4.9 s is just short of the limit, and the next 0.2 s brings the wait to 5.1 s.
    run(4.9);
    EXPECT_TRUE(overlay->rebindingKey);
    run(0.2);
    EXPECT_FALSE(overlay->rebindingKey);
    EXPECT_DOUBLE_EQ(overlay->grpInputsAlt[11]->alpha, 1.0);
    EXPECT_EQ(keys(*overlay, 15), (std::pair<std::string, std::string>{"Enter", "Escape"}));
}

TEST_F(ControlsTest, ResetBringsBackTheDefaultsWhateverHappenedBefore) {
    // Bindings stored by an earlier run.
    ClientPrefs::keyBinds["ui_up"] = {FlxKey::I, FlxKey::NONE};
    auto overlay = openOverlay<ControlsSubstate>();
    rebind(FlxKey::K);
    select(*overlay, 17);
    // The second round resets a table that is already at its defaults; the texts and the selected
    // row must come out the same.
    for (int round = 0; round < 2; ++round) {
        press(FlxKey::ENTER);
        EXPECT_EQ(keys(*overlay, 1), (std::pair<std::string, std::string>{"A", "Left"}));
        EXPECT_EQ(keys(*overlay, 9), (std::pair<std::string, std::string>{"W", "Up"}));
        EXPECT_EQ(ControlsSubstate::curSelected, 17);
    }
    // Appending new texts without removing the old would have left 36 after two resets.
    EXPECT_EQ(overlay->grpInputs.size(), 12u) << "the old key texts are gone";
    press(FlxKey::ESCAPE);
    EXPECT_EQ(ClientPrefs::keyBinds, *ClientPrefs::defaultKeys);
    // The working copy never shared a list with the defaults.
    EXPECT_EQ((*ClientPrefs::defaultKeys)["note_left"], (std::vector<int>{FlxKey::A, FlxKey::LEFT}));
}

TEST_F(ControlsTest, TheAcceptThatOpenedTheOverlayStartsNoRebinding) {
    // Boots the options by hand because the test needs Enter to stay down while the overlay opens.
    options = bootOptions();
    tap(FlxKey::ENTER);  // held: Accept stays down across the opening
    harness->step(1, FRAME);
    ASSERT_TRUE(std::dynamic_pointer_cast<ControlsSubstate>(options->subState));
    auto overlay = std::dynamic_pointer_cast<ControlsSubstate>(options->subState);
    release(FlxKey::ENTER);
    harness->step(2, FRAME);
    tap(FlxKey::SPACE);  // Accept within the first five frames
    harness->step(1, FRAME);
    release(FlxKey::SPACE);
    EXPECT_FALSE(overlay->rebindingKey);
    // With the two steps and the one for Space above, this makes six frames since the opening, so
    // the next Accept counts.
    harness->step(3, FRAME);
    press(FlxKey::SPACE);
    EXPECT_TRUE(overlay->rebindingKey);
}

TEST_F(ControlsTest, EnterAndEscapeAlwaysLeaveTheMenusWhateverWasBound) {
    auto overlay = openOverlay<ControlsSubstate>();
    select(*overlay, 13);  // "Accept"
    // Enter can start each of these rebindings, even after Accept itself was changed, because the
    // new keys are not live before Back.
    rebind(FlxKey::K);
    press(FlxKey::RIGHT);
    rebind(FlxKey::L);
    press(FlxKey::DOWN);  // "Back"
    // Moving down keeps the second column selected, so M goes there and N, after Left, into the
    // first.
    rebind(FlxKey::M);
    press(FlxKey::LEFT);
    rebind(FlxKey::N);
    EXPECT_EQ(keys(*overlay, 14), (std::pair<std::string, std::string>{"N", "M"}));
    press(FlxKey::ESCAPE);
    EXPECT_FALSE(options->subState) << "Escape still goes back";
    EXPECT_EQ(ClientPrefs::keyBinds["back"], (std::vector<int>{FlxKey::N, FlxKey::M}))
        << "the choice is stored as made";
    // Accept is now bound to K and L only, so Enter works here without being in the bindings.
    press(FlxKey::ENTER);
    EXPECT_TRUE(options->subState) << "Enter still accepts";
    harness->step(6, FRAME);
    press(FlxKey::N);
    EXPECT_FALSE(options->subState) << "and the chosen keys work too";
}
