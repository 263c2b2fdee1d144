/*
 * Lets the player shift the hue, saturation and brightness of each lane's note. The constructor
 * builds the notes, numbers and shaders from the stored rows, and update then runs in one of two
 * modes, browsing or editing, told apart by changingNote. Both modes change values through
 * updateValue and resetValue, which keep the stored row, the shader and the number text in step.
 * curValue must be reloaded whenever the selected cell changes, because updateValue writes it to
 * whichever cell is selected.
 */
#include "menus/NotesSubstate.hpp"

#include <cmath>
#include <string>

#include "app/Alphabet.hpp"
#include "app/ClientPrefs.hpp"
#include "app/CoolUtil.hpp"
#include "app/Paths.hpp"
#include "audio/FlxSoundFrontEnd.hpp"
#include "characters/ColorSwap.hpp"
#include "controls/Controls.hpp"
#include "core/FlxG.hpp"
#include "core/NumberCast.hpp"
#include "gfx/FlxAtlasFrames.hpp"
#include "gfx/FlxSprite.hpp"

namespace {
constexpr double LANE_SPACING = 165;
constexpr double FIRST_LANE_Y = 35;
constexpr double NOTE_X = -70;          // from posX
constexpr double SELECTED_SHIFT = 100;  // the selected lane's note stands further right
constexpr double BUILD_NUMBER_X = 100;  // from posX
constexpr double COLUMN_SPACING = 225;
// Used only for the first placement; update sets x afresh from LETTER_WIDTH as the numbers follow
// their notes.
constexpr double BUILD_LETTER_WIDTH = 90;  // per letter, when the texts are first placed
constexpr double NUMBER_X = 265;           // from the note
constexpr double LETTER_WIDTH = 30;
constexpr double NEGATIVE_SHIFT = 20;  // a minus sign pushes the text left
constexpr double GLIDE_SPEED = 9.6;
constexpr double SELECTED_SCALE = 1.2;
constexpr double UNSELECTED_ALPHA = 0.6;
constexpr double HEADER_SIZE = 0.65;
constexpr const char* PREFIXES[] = {"purple0", "blue0", "green0", "red0"};
constexpr int TYPES = 3;

void playScroll() {
    FlxG::sound.play(Paths::sound("scrollMenu"));
}

// Halves round up: -2.5 gives -2.
int roundHalfUp(double value) {
    return Std::toInt(std::floor(value + 0.5));
}

int lanes() {
    return static_cast<int>(ClientPrefs::arrowHSV.size());
}
}  // namespace

// Only the column is checked against the row's length; the caller must pass a lane below lanes().
int NotesSubstate::storedValue(int lane, int type) {
    const auto& row = ClientPrefs::arrowHSV[static_cast<std::size_t>(lane)];
    return type < static_cast<int>(row.size()) ? row[static_cast<std::size_t>(type)] : 0;
}

NotesSubstate::NotesSubstate() {
    grpNotes = std::make_shared<FlxTypedGroup<FlxSprite>>();
    add(grpNotes);
    grpNumbers = std::make_shared<FlxTypedGroup<Alphabet>>();
    add(grpNumbers);

    // Numbers are added lane by lane and column by column, since the rest of the class finds a
    // cell's text at lane * TYPES + column.
    for (int i = 0; i < lanes(); ++i) {
        const double y = LANE_SPACING * i + FIRST_LANE_Y;
        for (int j = 0; j < TYPES; ++j) {
            auto number = std::make_shared<Alphabet>(0, y, std::to_string(storedValue(i, j)));
            number->x = posX + BUILD_NUMBER_X + COLUMN_SPACING * j -
                        (static_cast<double>(number->lettersArray.size()) * BUILD_LETTER_WIDTH) / 2;
            grpNumbers->add(number);
        }

        auto note = std::make_shared<FlxSprite>(posX + NOTE_X, y);
        note->setFrames(Paths::getSparrowAtlas("NOTE_assets"));
        // Lanes past the fourth reuse the four prefixes from the start.
        note->animation.addByPrefix("idle", PREFIXES[i % 4]);
        note->animation.play("idle");
        note->antialiasing = ClientPrefs::globalAntialiasing;
        grpNotes->add(note);

        // Each lane owns its swap, so recolouring one note leaves the others as they are.
        auto swap = std::make_shared<ColorSwap>();
        note->shader = swap->shader;
        // Shaders take fractions: a hue of 90 degrees becomes 0.25 of a turn, and 50 percent
        // becomes 0.5.
        swap->set_hue(storedValue(i, 0) / 360.0);
        swap->set_saturation(storedValue(i, 1) / 100.0);
        swap->set_brightness(storedValue(i, 2) / 100.0);
        shaderArray.push_back(swap);
    }

    hsvText = std::make_shared<Alphabet>(0, 0, "Hue    Saturation  Brightness", false, false, 0, HEADER_SIZE);
    add(hsvText);
    // Runs last because it needs the header, the notes and the numbers in place. It also applies
    // the selection kept from the previous opening.
    changeSelection();
}

void NotesSubstate::showNumberAlphas() {
    for (std::size_t i = 0; i < grpNumbers->members.size(); ++i)
        grpNumbers->members[i]->alpha =
            static_cast<int>(i) == curSelected * TYPES + typeSelected ? 1.0 : UNSELECTED_ALPHA;
}

// A step of 0 keeps the lane but reloads its value and restores the browsing look; the constructor
// and the way out of editing rely on this.
void NotesSubstate::changeSelection(int change) {
    curSelected += change;
    if (curSelected < 0) curSelected = lanes() - 1;
    if (curSelected >= lanes()) curSelected = 0;

    curValue = storedValue(curSelected, typeSelected);
    // With no change this still rounds, clamps and stores: a stored hue of 200 comes back as 180,
    // and a short row is filled up to the selected column.
    updateValue();
    showNumberAlphas();

    for (int i = 0; i < static_cast<int>(grpNotes->members.size()); ++i) {
        const auto& note = grpNotes->members[static_cast<std::size_t>(i)];
        note->alpha = UNSELECTED_ALPHA;
        note->scale.set(1, 1);
        if (i == curSelected) {
            note->alpha = 1;
            note->scale.set(SELECTED_SCALE, SELECTED_SCALE);
            hsvText->setPosition(note->x + hsvTextOffsets[0], note->y - hsvTextOffsets[1]);
        }
    }
    playScroll();
}

void NotesSubstate::changeType(int change) {
    typeSelected += change;
    if (typeSelected < 0) typeSelected = TYPES - 1;
    if (typeSelected >= TYPES) typeSelected = 0;
    // Loaded before updateValue, which would otherwise write the old column's value into the new
    // one.
    curValue = storedValue(curSelected, typeSelected);
    updateValue();
    showNumberAlphas();
}

void NotesSubstate::setShader(int lane, int type, int value) {
    if (lane < 0 || lane >= static_cast<int>(shaderArray.size())) return;
    ColorSwap& swap = *shaderArray[static_cast<std::size_t>(lane)];
    switch (type) {
        case 0:
            swap.set_hue(value / 360.0);
            break;
        case 1:
            swap.set_saturation(value / 100.0);
            break;
        default:
            swap.set_brightness(value / 100.0);
            break;
    }
}

// Works on the cell it is given, not only the selected one, so browsing can clear a whole lane.
// Zeroing curValue keeps a later edit from starting at the old value.
void NotesSubstate::resetValue(int selected, int type) {
    curValue = 0;
    auto& row = ClientPrefs::arrowHSV[static_cast<std::size_t>(selected)];
    if (static_cast<int>(row.size()) <= type) row.resize(static_cast<std::size_t>(type) + 1, 0);
    row[static_cast<std::size_t>(type)] = 0;
    setShader(selected, type, 0);
    grpNumbers->members[static_cast<std::size_t>(selected * TYPES + type)]->changeText("0");
}

// Only the rounded number is stored and shown, while curValue keeps its fraction. At 50 per second
// and 240 frames per second a held key adds about 0.21 a frame, which would round away each time
// if curValue were rounded too.
void NotesSubstate::updateValue(double change) {
    curValue += change;
    int rounded = roundHalfUp(curValue);
    const int max = typeSelected == 0 ? HUE_MAX : PERCENT_MAX;
    // The limit is tested on the rounded value, so -180.4 stays as it is (and shows as -180).
    if (rounded < -max)
        curValue = -max;
    else if (rounded > max)
        curValue = max;
    rounded = roundHalfUp(curValue);

    auto& row = ClientPrefs::arrowHSV[static_cast<std::size_t>(curSelected)];
    if (static_cast<int>(row.size()) <= typeSelected)
        row.resize(static_cast<std::size_t>(typeSelected) + 1, 0);
    row[static_cast<std::size_t>(typeSelected)] = rounded;
    setShader(curSelected, typeSelected, rounded);
    grpNumbers->members[static_cast<std::size_t>(curSelected * TYPES + typeSelected)]->changeText(
        std::to_string(rounded));
}

void NotesSubstate::edit(double elapsed) {
    auto c = controls();
    if (!c) return;
    // A press moves the value by exactly 1; after REPEAT_AFTER seconds of holding, the other
    // branch runs it continuously.
    if (holdTime < REPEAT_AFTER) {
        if (c->UI_LEFT_P()) {
            updateValue(-1);
            playScroll();
        } else if (c->UI_RIGHT_P()) {
            updateValue(1);
            playScroll();
        } else if (c->RESET()) {
            resetValue(curSelected, typeSelected);
            playScroll();
        }
        // Tested before the held keys, so letting go of either key restarts the wait even while
        // the other is down.
        if (c->UI_LEFT_R() || c->UI_RIGHT_R())
            holdTime = 0;
        else if (c->UI_LEFT() || c->UI_RIGHT())
            holdTime += elapsed;
    } else {
        // Both rates cross their full range in 4 seconds: 360 degrees at 90, or 200 percent at 50.
        const double rate = typeSelected == 0 ? HUE_RATE : PERCENT_RATE;
        if (c->UI_LEFT())
            updateValue(-elapsed * rate);
        else if (c->UI_RIGHT())
            updateValue(elapsed * rate);
        if (c->UI_LEFT_R() || c->UI_RIGHT_R()) {
            playScroll();
            holdTime = 0;
        }
    }
}

void NotesSubstate::update(double elapsed) {
    auto c = controls();
    if (changingNote) {
        edit(elapsed);
    } else if (c) {
        // Each lane move sounds twice: once in changeSelection, once here.
        if (c->UI_UP_P()) {
            changeSelection(-1);
            playScroll();
        }
        if (c->UI_DOWN_P()) {
            changeSelection(1);
            playScroll();
        }
        if (c->UI_LEFT_P()) {
            changeType(-1);
            playScroll();
        }
        if (c->UI_RIGHT_P()) {
            changeType(1);
            playScroll();
        }
        if (c->RESET()) {
            for (int type = 0; type < TYPES; ++type) resetValue(curSelected, type);
            playScroll();
        }
        if (c->ACCEPT() && nextAccept <= 0) {
            playScroll();
            changingNote = true;
            holdTime = 0;
            const int cell = curSelected * TYPES + typeSelected;
            // Everything but the edited number and its note is hidden; changeSelection brings the
            // rest back when editing ends.
            for (std::size_t i = 0; i < grpNumbers->members.size(); ++i)
                grpNumbers->members[i]->alpha = static_cast<int>(i) == cell ? 1.0 : 0.0;
            for (std::size_t i = 0; i < grpNotes->members.size(); ++i)
                grpNotes->members[i]->alpha = static_cast<int>(i) == curSelected ? 1.0 : 0.0;
            MusicBeatSubstate::update(elapsed);
            // Leaving here keeps the same Accept press from reaching the exit test below, which
            // would end editing in the frame it began.
            return;
        }
    }

    // The bound stops a slow frame from overshooting: 0.2 s would give 1.92, so the note lands on
    // its target instead.
    const double t = CoolUtil::boundTo(elapsed * GLIDE_SPEED, 0, 1);
    for (int i = 0; i < static_cast<int>(grpNotes->members.size()); ++i) {
        const auto& note = grpNotes->members[static_cast<std::size_t>(i)];
        double target = posX + NOTE_X;
        if (i == curSelected) target += SELECTED_SHIFT;
        note->x += (target - note->x) * t;
        for (int j = 0; j < TYPES; ++j) {
            const auto& number = grpNumbers->members[static_cast<std::size_t>(i * TYPES + j)];
            // Half the text's width is taken off to centre it on its column, so two letters shift
            // it 30 to the left.
            number->x = note->x + NUMBER_X + COLUMN_SPACING * j -
                        (static_cast<double>(number->lettersArray.size()) * LETTER_WIDTH) / 2;
            if (storedValue(i, j) < 0) number->x -= NEGATIVE_SHIFT;
        }
        if (i == curSelected) hsvText->setPosition(note->x + hsvTextOffsets[0], note->y - hsvTextOffsets[1]);
    }

    // Back leaves either mode, Accept only editing. Neither undoes an edit, as each change is
    // already stored.
    if (c && (c->BACK() || (changingNote && c->ACCEPT()))) {
        // Must come before the hiding below, because it sets the alphas of all notes and numbers
        // again.
        changeSelection();
        // Reads the mode before it is cleared: leaving editing returns to browsing, and only Back
        // while browsing closes the overlay.
        if (!changingNote) {
            grpNumbers->forEachAlive([](const std::shared_ptr<Alphabet>& number) { number->alpha = 0; });
            grpNotes->forEachAlive([](const std::shared_ptr<FlxSprite>& note) { note->alpha = 0; });
            close();
        }
        changingNote = false;
        FlxG::sound.play(Paths::sound("cancelMenu"));
    }

    // Counts updates, not seconds, so the wait before Accept works depends on the frame rate.
    if (nextAccept > 0) --nextAccept;
    MusicBeatSubstate::update(elapsed);
}
