/*
 * Advances the chart editor by one frame. The instrumental's time is the master clock:
 * clockBounds() copies it into Conductor::songPosition, and the strum line, camera, displayed
 * section and note fading all follow from that. Mouse and key input come next and may move the
 * instrumental, so the clock and strum line are worked out again before the text and sounds use
 * them. lastConductorPos, stored near the end of the frame, lets the hit sounds and the metronome
 * tell what the clock has just crossed.
 */
#include <cmath>
#include <cstdio>

#include "app/Paths.hpp"
#include "audio/FlxSound.hpp"
#include "audio/FlxSoundFrontEnd.hpp"
#include "core/FlxG.hpp"
#include "core/Log.hpp"
#include "editors/EditorFileDialog.hpp"
#include "editors/EditorTyping.hpp"
#include "editors/EditorUnsavedPrompt.hpp"
#include "editors/FlxUIDropDownMenuCustom.hpp"
#include "editors/chart/ChartEditorChart.hpp"
#include "editors/chart/ChartWaveform.hpp"
#include "editors/chart/ChartingState.hpp"
#include "gfx/FlxCamera.hpp"
#include "gfx/FlxSprite.hpp"
#include "gfx/FlxText.hpp"
#include "input/FlxKey.hpp"
#include "input/FlxKeyboard.hpp"
#include "input/FlxMouse.hpp"
#include "play/Note.hpp"
#include "songdata/Conductor.hpp"
#include "songdata/Song.hpp"
#include "ui/FlxUICheckBox.hpp"
#include "ui/FlxUIInputText.hpp"
#include "ui/FlxUINumericStepper.hpp"
#include "ui/FlxUITabMenu.hpp"

namespace {
// W and S move the clock this many ms per second held; Control slows, Shift speeds it.
constexpr double HOLD_SCROLL_MS = 700;
// With 700 ms per second as the base, Control gives 175 and Shift gives 2800.
constexpr double HOLD_SLOW = 0.25;
constexpr double HOLD_FAST = 4;
// A wheel step moves the clock this fraction of a step.
constexpr double WHEEL_STEP = 0.4;
// The strum line above this y shows the previous section.
constexpr double SCROLL_BACK_Y = -10;
// Degrees per second of the selected note's pulse (one cycle in 2 s).
constexpr double PULSE_SPEED = 180;
// Given to notes at or behind the clock; hitSounds() sets alpha back to 1 first, so scrolling back
// restores them.
constexpr double PASSED_ALPHA = 0.4;

// Rounds to two places, so 83.456 becomes "83.46"; snprintf cuts text that would overrun the
// buffer.
std::string twoDecimals(double value) {
    char text[64];
    std::snprintf(text, sizeof text, "%.2f", value);
    return text;
}
}  // namespace

// The fallback covers a stepper that has not been built, so callers need no null check of their
// own.
double ChartingState::stepperValue(const std::shared_ptr<FlxUINumericStepper>& stepper, double fallback) {
    return stepper ? stepper->value() : fallback;
}

// Keeps the instrumental within its length and then publishes its time. Running past the end goes
// back to 0 and not to the last moment, and the section is refreshed to match; a time exactly
// equal to the length is left alone.
void ChartingState::clockBounds() {
    if (instTime() < 0) {
        pauseInst();
        setInstTime(0);
    } else if (instTime() > instLength()) {
        pauseInst();
        setInstTime(0);
        changeSection();
    }
    // The clock is overwritten here from the instrumental, so code that wants to move the editor
    // has to call setInstTime(); a value written straight to songPosition would be lost.
    Conductor::songPosition = instTime();
}

// Puts the strum line at the clock's distance into the current section. With no section record, 16
// steps are assumed. The fmod leaves a zoom smaller than the section's length in ms as it is: at
// 120 BPM a step is 125 ms, 16 steps are 2000 ms, and a zoom of 2 stays 2.
void ChartingState::placeStrumLine() {
    const Json::Value* section = currentSection();
    const int steps = ChartEditorChart::usableSteps(section ? Json::getInt(*section, "lengthInSteps") : 16);
    // The zoom is divided out again: getYfromStrum multiplies it in a second time.
    strumLine->y = getYfromStrum((Conductor::songPosition - sectionStartTime()) /
                                 std::fmod(zoom(), Conductor::stepCrochet * steps));
    // The camera target shares the strum line's height, so the view scrolls with the clock.
    camPos->y = strumLine->y;
}

// The order matters: section changes come before the mouse so that clicks act on the section now
// shown, and the sounds come before lastConductorPos is replaced.
void ChartingState::update(double elapsed) {
    // Decodes finishing on the worker land here, once per frame.
    if (waveform->poll()) updateWaveform();
    tickSilentClock(elapsed);

    curStep = recalculateSteps();
    clockBounds();
    if (UI_songTitle) _song->setSong(UI_songTitle->text());
    placeStrumLine();

    // Crossing half the grid's height moves on to the next section, at most one section per frame.
    // Ticking the box leaves the shown section alone while the clock runs.
    if (!ticked(disableAutoScrolling)) {
        if (strumLine->y > gridHeight_ / 2.0) {
            // Past the last section, playing or paused, the chart grows by one.
            if (!sectionRecord(curSection + 1)) addSection();
            changeSection(curSection + 1, false);
        } else if (strumLine->y < SCROLL_BACK_Y && curSection > 0) {
            changeSection(curSection - 1, false);
        }
    }

    // While the question about unsaved edits shows, it takes the keys and the grid's clicks.
    const bool asking = prompt->update();
    // The mouse comes before the typing guard: a click edits even while a field has focus.
    if (!asking) handleMouse();

    // When the prompt is asking, the short circuit also skips the typing check for that frame.
    bool blocked = asking || EditorTyping::update(blockPressWhileTypingOn, false);
    // An open drop-down holds back the keys but not the mouse, which was handled above.
    if (!blocked)
        for (const auto& dropDown : blockPressWhileScrolling)
            if (dropDown && dropDown->isOpen()) blocked = true;
    if (!blocked) handleKeys(elapsed);

    // tempBpm is written into the song each frame, so a tempo set on the song alone lasts no
    // longer than this line.
    _song->setBpm(tempBpm);
    // A wheel step or a held key may have pushed the time below 0 or past the end. Bounding it
    // again keeps this frame's text and sounds within the song.
    clockBounds();
    placeStrumLine();

    bpmTxt->setText(twoDecimals(Conductor::songPosition / 1000) + " / " + twoDecimals(instLength() / 1000) +
                    "\nSection: " + std::to_string(curSection) + "\n\nBeat: " + std::to_string(curBeat) +
                    "\n\nStep: " + std::to_string(curStep));
    // This and the metronome compare the clock with lastConductorPos, so both must run before it
    // is updated; otherwise the interval would be empty and neither would sound.
    hitSounds(elapsed);
    metronomeTick();
    lastConductorPos = Conductor::songPosition;
    files_->update(elapsed);
    MusicBeatState::update(elapsed);
}

// Turns the pointer into grid edits: a press on a note selects or deletes it, and a press on an
// empty cell adds one. A note under the pointer takes precedence over adding.
void ChartingState::handleMouse() {
    const Json::Value* section = currentSection();
    const int steps = section ? Json::getInt(*section, "lengthInSteps") : 16;
    // The active height is one section at the current zoom, and the edges themselves do not count
    // as inside.
    const bool inGrid = gridBG && FlxG::mouse.x > gridBG->x && FlxG::mouse.x < gridBG->x + gridBG->width &&
                        FlxG::mouse.y > 0 && FlxG::mouse.y < GRID_SIZE * steps * zoom();
    // The hover cell follows the pointer before a click is read: a pointer that moved and pressed
    // in one frame adds its note at the row it pressed, not the row it came from.
    if (inGrid) {
        // Snaps to the cell's left and top edge: with a GRID_SIZE of 40, x = 95 becomes 80.
        // Holding Shift leaves y unsnapped, for placing between rows.
        dummyArrow->x = std::floor(FlxG::mouse.x / GRID_SIZE) * GRID_SIZE;
        dummyArrow->y = FlxG::keys.pressed(FlxKey::SHIFT) ? FlxG::mouse.y
                                                          : std::floor(FlxG::mouse.y / GRID_SIZE) * GRID_SIZE;
    }
    if (FlxG::mouse.justPressed()) {
        const auto view = FlxMouse::viewOf(*FlxG::camera);
        if (FlxG::mouse.overlaps(*curRenderedNotes, view)) {
            // The handlers redraw the grid: work on a snapshot of the notes.
            const auto notes = curRenderedNotes->members;
            for (const auto& note : notes) {
                // Tested for each note in turn, so a press over stacked notes reaches each one
                // that is still alive and not just the first.
                if (!note || !note->alive || !FlxG::mouse.overlaps(*note, view)) continue;
                if (FlxG::keys.pressed(FlxKey::CONTROL)) {
                    selectNote(*note);
                } else {
                    Log::trace("tryin to delete note...");
                    deleteNote(*note);
                }
            }
        } else if (inGrid) {
            addNote();
        }
    }
}

// Runs when neither the prompt, a text field nor an open drop-down holds the keyboard. The two
// keys that leave the editor come first and return, so no edit follows in the same call.
void ChartingState::handleKeys(double elapsed) {
    auto& keys = FlxG::keys;
    if (keys.justPressed(FlxKey::ESCAPE)) {
        leaveForTestPlay();
        return;
    }
    if (keys.justPressed(FlxKey::ENTER)) {
        leaveForPlay();
        return;
    }
    // Sustain keys need a selected entry whose second value is a number above -1; other entries
    // are left untouched.
    const Json::Value* selected = selectedEntry();
    const Json::Value* selectedLane = selected ? Json::at(*selected, 1) : nullptr;
    const bool noteSelected = selectedLane && selectedLane->is_number() && selectedLane->get<double>() > -1;
    // E and Q lengthen and shorten the hold by one step, 125 ms at 120 BPM.
    if (keys.justPressed(FlxKey::E) && noteSelected) changeNoteSustain(Conductor::stepCrochet);
    if (keys.justPressed(FlxKey::Q) && noteSelected) changeNoteSustain(-Conductor::stepCrochet);
    if (keys.justPressed(FlxKey::Z) && curZoom > 0) {
        --curZoom;
        updateZoom();
    }
    // The size is cast before subtracting, so an empty list gives -1 and the test fails, where an
    // unsigned size would wrap round.
    if (keys.justPressed(FlxKey::X) && curZoom < static_cast<int>(zoomList.size()) - 1) {
        ++curZoom;
        updateZoom();
    }
    if (keys.justPressed(FlxKey::TAB)) {
        // Tabs in name order: Charting, Events, Note, Section, Song. TAB cycles the first three;
        // from Song it wraps to the first tab.
        int index = UI_box->selectedTab();
        if (keys.pressed(FlxKey::SHIFT)) {
            index -= 1;
            if (index < 0) index = 2;
        } else {
            // From index 3 or 4 a plain TAB lands on 0, while Shift walks down through the tabs, 4
            // to 3.
            index += 1;
            if (index >= 3) index = 0;
        }
        UI_box->setSelectedTab(index);
    }
    if (keys.justPressed(FlxKey::SPACE)) {
        if (instPlaying()) {
            pauseInst();
            if (vocals) vocals->pause();
        } else {
            // The vocals are moved to the instrumental's time before the instrumental starts, so
            // both resume from the same point. Vocals that are not loaded are skipped.
            if (vocals && vocals->loaded()) {
                vocals->play();
                vocals->pause();
                vocals->setTime(instTime());
                vocals->play();
            }
            playInst();
        }
    }
    if (keys.justPressed(FlxKey::R)) resetSection(keys.pressed(FlxKey::SHIFT));

    // Leaves the vocals paused at the instrumental's new time; call it after setInstTime(), or
    // they would take the old position.
    auto syncVocals = [&] {
        if (vocals) {
            vocals->pause();
            vocals->setTime(instTime());
        }
    };
    if (FlxG::mouse.wheel != 0) {
        pauseInst();
        // A positive wheel value moves back in time. At 120 BPM one unit is 125 * 0.4 = 50 ms.
        setInstTime(instTime() - FlxG::mouse.wheel * Conductor::stepCrochet * WHEEL_STEP);
        syncVocals();
    }
    if (keys.pressed(FlxKey::W) || keys.pressed(FlxKey::S)) {
        pauseInst();
        // Control wins when both modifiers are held.
        const double factor = keys.pressed(FlxKey::CONTROL) ? HOLD_SLOW
                              : keys.pressed(FlxKey::SHIFT) ? HOLD_FAST
                                                            : 1;
        // Scaling by elapsed keeps the speed independent of the frame rate: a 0.01 s frame moves 7
        // ms unmodified.
        const double amount = HOLD_SCROLL_MS * elapsed * factor;
        setInstTime(instTime() + (keys.pressed(FlxKey::W) ? -amount : amount));
        syncVocals();
    }
    const int shiftThing = keys.pressed(FlxKey::SHIFT) ? 4 : 1;
    if (keys.justPressed(FlxKey::RIGHT) || keys.justPressed(FlxKey::D))
        changeSection(curSection + shiftThing);
    if (keys.justPressed(FlxKey::LEFT) || keys.justPressed(FlxKey::A)) {
        // Going left from the first section wraps round to the last one.
        if (curSection <= 0)
            changeSection(static_cast<int>(_song->sectionCount()) - 1);
        else
            changeSection(curSection - shiftThing);
    }
}

// Restyles the live notes from the clock and plays a tick for those it has just passed. It needs
// lastConductorPos to still hold the previous frame's position.
void ChartingState::hitSounds(double elapsed) {
    // At most one sound per direction in a frame, so a chord of lanes 1 and 5, both direction 1,
    // ticks once for the two when both boxes are ticked.
    bool played[4] = {false, false, false, false};
    const Json::Value* selected = selectedEntry();
    const Json::Value* section = currentSection();
    const bool mustHit = section && Json::getBool(*section, "mustHitSection");
    curRenderedNotes->forEachAlive([&](const std::shared_ptr<Note>& note) {
        note->alpha = 1;
        if (selected) {
            // The drawn note's lane is converted to the chart's numbering, which depends on
            // mustHitSection, before it is compared with the stored entry.
            const int lane = ChartEditorChart::laneOf(note->noteData, note->mustPress, mustHit);
            if (ChartEditorChart::entryMatches(*selected, note->strumTime, lane)) {
                colorSine += PULSE_SPEED * elapsed;
                // Swings between 0.4 and 1.0, so the grey level runs from 102 to 255; at 90
                // degrees it is full white.
                const double v = 0.7 + std::sin(M_PI * colorSine / 180) * 0.3;
                const auto c = static_cast<uint32_t>(std::lround(v * 255));
                note->color = 0xFF000000 | (c << 16) | (c << 8) | c;
            }
        }
        if (note->strumTime > Conductor::songPosition) return;
        note->alpha = PASSED_ALPHA;
        // Sounds for times after lastConductorPos up to and including the clock: moving from 1000
        // to 1016, a note at 1000 stays quiet and one at 1010 ticks. The negative check also keeps
        // the index into played[] valid.
        if (note->strumTime <= lastConductorPos || !instPlaying() || note->noteData < 0) return;
        const bool boxTicked = note->mustPress ? ticked(playSoundBf) : ticked(playSoundDad);
        const int direction = note->noteData % 4;
        if (!boxTicked || played[direction]) return;
        const std::string sound =
            _song->player1() == "gf" ? "GF_" + std::to_string(direction + 1) : std::string("ChartingTick");
        FlxG::sound.play(Paths::sound(sound), 1);
        played[direction] = true;
    });
}

// Ticks when the clock enters a different beat in either direction, so scrolling is heard too. A
// clock that stands still returns early.
void ChartingState::metronomeTick() {
    if (!ticked(metronome) || Conductor::songPosition == lastConductorPos) return;
    // Seconds per beat, from the metronome's own stepper or else the song's tempo: 120 gives 0.5.
    const double interval = 60 / stepperValue(metronomeStepper, _song->bpm());
    const double offset = stepperValue(metronomeOffsetStepper, 0);
    // The offset is in ms, and a positive one makes the tick earlier. At 0.5 s per beat and offset
    // 0, moving from 1490 to 1510 goes from beat 2 to 3 and ticks; an offset of 20 moves that
    // boundary to 1480.
    const auto beat = std::floor((Conductor::songPosition + offset) / interval / 1000);
    const auto previous = std::floor((lastConductorPos + offset) / interval / 1000);
    if (beat != previous) FlxG::sound.play(Paths::sound("Metronome_Tick"));
}
