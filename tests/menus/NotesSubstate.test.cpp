/*
 * Drives the overlay that edits hue, saturation and brightness for the four note lanes, first by
 * calling updateValue directly, then through key presses. An edit has to show up in three places
 * that must agree: the whole number in ClientPrefs::arrowHSV, the text on the screen and the
 * fraction in the lane's shader. The selected lane and column are statics that outlive an overlay,
 * which is why OptionsTest sets them back to 0 before a test.
 */
#include "menus/NotesSubstate.hpp"

#include "OptionsFixture.hpp"
#include "app/Alphabet.hpp"
#include "characters/ColorSwap.hpp"
#include "gfx/FlxSprite.hpp"

using namespace optionstest;

namespace {

class NotesTest : public OptionsTest {
protected:
    // The texts lie lane by lane with three to a lane, so lane 2, type 1 is member 2 * 3 + 1 = 7.
    static std::string number(const NotesSubstate& overlay, int lane, int type) {
        return overlay.grpNumbers->members[static_cast<std::size_t>(lane * 3 + type)]->text;
    }
    // The key stays down from tap to release; the closing step gives the overlay a frame in which
    // to see it let go.
    void hold(int key, double seconds) {
        tap(key);
        run(seconds);
        release(key);
        harness->step(1, FRAME);
    }
};

}  // namespace

// The limit applies to the rounded value: -180.4 rounds to -180 and curValue keeps its fraction,
// while -180.6 rounds to -181, so both the stored number and curValue go to -180. Half up means
// 2.5 gives 3 but -2.5 gives -2.
TEST_F(NotesTest, ValuesRoundHalfUpAndStopAtTheirLimits) {
    auto overlay = openOverlay<NotesSubstate>();
    struct Case {
        int type;
        double start;
        double change;
        int stored;
        double curValue;
    };
    for (const Case& c :
         {Case{0, 0, 2.5, 3, 2.5}, Case{0, 0, -2.5, -2, -2.5}, Case{0, 0, -180.4, -180, -180.4},
          Case{0, 0, -180.6, -180, -180}, Case{0, 170, 30, 180, 180}, Case{1, 0, 120, 100, 100},
          Case{2, 0, -100.6, -100, -100}}) {
        SCOPED_TRACE(std::to_string(c.type) + ": " + std::to_string(c.start) + " + " +
                     std::to_string(c.change));
        // Column and start value are set by hand, so a case depends neither on keys nor on the
        // case before it.
        NotesSubstate::typeSelected = c.type;
        overlay->curValue = c.start;
        overlay->updateValue(c.change);
        EXPECT_EQ(ClientPrefs::arrowHSV[0][static_cast<std::size_t>(c.type)], c.stored);
        EXPECT_DOUBLE_EQ(overlay->curValue, c.curValue);
        EXPECT_EQ(number(*overlay, 0, c.type), std::to_string(c.stored));
        // The shader holds hue as a fraction of 360 and the other two as fractions of 100; scaling
        // back allows one comparison with the stored number.
        const double shader = c.type == 0   ? overlay->shaderArray[0]->hue() * 360
                              : c.type == 1 ? overlay->shaderArray[0]->saturation() * 100
                                            : overlay->shaderArray[0]->brightness() * 100;
        EXPECT_NEAR(shader, c.stored, 1e-9);
    }
}

TEST_F(NotesTest, EditingStepsOnAPressAndRunsWhileHeld) {
    auto overlay = openOverlay<NotesSubstate>();
    press(FlxKey::ENTER);
    ASSERT_TRUE(overlay->changingNote);
    press(FlxKey::RIGHT);
    EXPECT_EQ(number(*overlay, 0, 0), "1");
    EXPECT_DOUBLE_EQ(overlay->shaderArray[0]->hue(), 1 / 360.0);

    press(FlxKey::ENTER);  // back to browsing
    EXPECT_FALSE(overlay->changingNote);
    press(FlxKey::LEFT);  // hue wraps to brightness
    EXPECT_EQ(NotesSubstate::typeSelected, 2);
    press(FlxKey::ENTER);
    // The key stays down through both runs until the release below.
    tap(FlxKey::RIGHT);
    run(0.5);
    EXPECT_EQ(ClientPrefs::arrowHSV[0][2], 1) << "a single step until the hold lasts half a second";
    run(1.0);
    // Held for 1.5 s in all: 1 from the press, then 1.0 s at 50 a second makes 51. The tolerance
    // covers frames at the edges.
    EXPECT_NEAR(ClientPrefs::arrowHSV[0][2], 51, 2) << "then 50 a second";
    release(FlxKey::RIGHT);
    harness->step(1, FRAME);
    const int held = ClientPrefs::arrowHSV[0][2];
    press(FlxKey::RIGHT);
    EXPECT_EQ(ClientPrefs::arrowHSV[0][2], held + 1) << "the next press is one step again";

    press(FlxKey::ESCAPE);
    press(FlxKey::RIGHT);  // back in browsing: brightness wraps to hue
    EXPECT_EQ(NotesSubstate::typeSelected, 0);
    press(FlxKey::ENTER);
    // After the half second's wait, 7.5 s at 50 a second would go down about 375, far past the
    // limit.
    hold(FlxKey::LEFT, 8.0);
    EXPECT_EQ(ClientPrefs::arrowHSV[0][0], -180) << "however long it is held";
    EXPECT_EQ(number(*overlay, 0, 0), "-180");
}

TEST_F(NotesTest, ResetClearsTheLaneWhileBrowsingAndOneValueWhileEditing) {
    // Set before the overlay is built, so that it starts out showing these values.
    ClientPrefs::arrowHSV[1] = {40, -30, 20};
    auto overlay = openOverlay<NotesSubstate>();
    press(FlxKey::DOWN);
    EXPECT_EQ(NotesSubstate::curSelected, 1);
    press(FlxKey::ENTER);
    press(FlxKey::R);
    EXPECT_EQ(ClientPrefs::arrowHSV[1], (std::vector<int>{0, -30, 20}));
    // Leaves editing, so the next R takes the whole lane instead of the hue alone.
    press(FlxKey::ESCAPE);
    press(FlxKey::R);
    EXPECT_EQ(ClientPrefs::arrowHSV[1], (std::vector<int>{0, 0, 0}));
    EXPECT_DOUBLE_EQ(overlay->shaderArray[1]->saturation(), 0.0);
    EXPECT_EQ(number(*overlay, 1, 1), "0");
}

TEST_F(NotesTest, LanesWrapAndTheSelectedNoteStandsOut) {
    auto overlay = openOverlay<NotesSubstate>();
    press(FlxKey::UP);
    EXPECT_EQ(NotesSubstate::curSelected, 3);
    press(FlxKey::DOWN);
    EXPECT_EQ(NotesSubstate::curSelected, 0);
    // Time for the notes to glide to their places, since x is checked to half a pixel.
    run(1.0);
    const auto& notes = overlay->grpNotes->members;
    EXPECT_NEAR(notes[0]->x, 280, 0.5);
    EXPECT_NEAR(notes[1]->x, 180, 0.5);
    EXPECT_DOUBLE_EQ(notes[0]->scale.x, 1.2);
    EXPECT_DOUBLE_EQ(notes[1]->alpha, 0.6);
    EXPECT_NEAR(overlay->hsvText->x, notes[0]->x + 240, 1e-6);
    EXPECT_NEAR(overlay->hsvText->y, notes[0]->y - 90, 1e-6);
    for (int lane = 0; lane < 4; ++lane)
        EXPECT_NEAR(notes[static_cast<std::size_t>(lane)]->y, 35 + 165 * lane, 1e-9);
}

// Opens the overlay by hand, because openOverlay would step past the Accept guard that is tested
// here.
TEST_F(NotesTest, BackEndsEditingFirstThenClosesAndTheColoursAreSaved) {
    options = bootOptions();
    NotesSubstate::curSelected = 2;
    NotesSubstate::typeSelected = 1;
    auto overlay = std::make_shared<NotesSubstate>();
    options->openSubState(overlay);
    harness->step(1, FRAME);
    press(FlxKey::ENTER);
    EXPECT_FALSE(overlay->changingNote) << "Accept waits five frames";
    harness->step(3, FRAME);
    press(FlxKey::ENTER);
    ASSERT_TRUE(overlay->changingNote);
    press(FlxKey::LEFT);
    press(FlxKey::ESCAPE);
    EXPECT_FALSE(overlay->changingNote);
    EXPECT_EQ(options->subState, overlay) << "the first Back only ends editing";
    press(FlxKey::ESCAPE);
    EXPECT_FALSE(options->subState);
    // Read through a new FlxSave, so the check sees the file and not the values in memory.
    const FlxSave slot = onDisk(ClientPrefs::SAVE_NAME);
    const Json::Value* stored = slot.get("arrowHSV");
    ASSERT_TRUE(stored);
    EXPECT_EQ((*stored)[2], Json::Value(std::vector<int>{0, -1, 0}));

    // Never opened: the constructor alone must fill in the numbers from the preferences.
    auto reopened = std::make_shared<NotesSubstate>();
    EXPECT_EQ(NotesSubstate::curSelected, 2) << "the lane and column last used";
    EXPECT_EQ(NotesSubstate::typeSelected, 1);
    EXPECT_EQ(number(*reopened, 2, 1), "-1");
}
