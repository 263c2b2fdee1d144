/*
 * Edits the note data of the chart's current section and keeps the selection, the drawn grid and
 * the input widgets in step with it. The data are JSON arrays that start with a time and a lane,
 * where a negative lane marks an event. The selection is a section number plus an index into that
 * section's sectionNotes, so adding or removing entries has to mind the index. After an entry is
 * added, removed or changed, updateGrid rebuilds the sprites from the JSON; updateNoteUI copies
 * the selected entry into the widgets.
 */
#include <cmath>

#include "core/FlxG.hpp"
#include "core/Log.hpp"
#include "core/Std.hpp"
#include "editors/FlxUIDropDownMenuCustom.hpp"
#include "editors/chart/ChartEditorChart.hpp"
#include "editors/chart/ChartingState.hpp"
#include "gfx/FlxSprite.hpp"
#include "input/FlxKeyboard.hpp"
#include "input/FlxMouse.hpp"
#include "play/Note.hpp"
#include "songdata/Conductor.hpp"
#include "songdata/Song.hpp"
#include "ui/FlxUIInputText.hpp"
#include "ui/FlxUINumericStepper.hpp"

namespace {
// A time stored as a string is returned without JSON quotes; other kinds are stringified, and an
// entry with no first element gives "null".
std::string timeText(const Json::Value& entry) {
    const Json::Value* time = Json::at(entry, 0);
    return time ? (time->is_string() ? time->get<std::string>() : Json::stringify(*time)) : "null";
}
}  // namespace

void ChartingState::addNote() {
    Json::Value* section = currentSection();
    if (!section) return;
    // getStrumTime gives a time counted from the top of the grid, so the section's start is added
    // to get the song time that entries store.
    const double time = getStrumTime(dummyArrow->y, false) + sectionStartTime();
    // The first column is the event column: an x from 0 up to GRID_SIZE gives lane -1, and the
    // next column gives lane 0. setupNoteData places sprites by the reverse formula, so the two
    // must change together.
    const int lane = Std::toInt(std::floor((FlxG::mouse.x - GRID_SIZE) / GRID_SIZE));
    Json::Value& notes = (*section)["sectionNotes"];
    if (!notes.is_array()) notes = Json::Value::array();

    if (lane < 0) {
        std::string name;
        // An id that is not a number counts as row 0; a row outside eventStuff leaves the event
        // name empty.
        int row = eventDropDown ? Std::parseInt(eventDropDown->selectedId()).value_or(0) : 0;
        if (row >= 0 && row < static_cast<int>(eventStuff.size()))
            name = eventStuff[static_cast<size_t>(row)].first;
        notes.push_back(Json::Value::array({time, lane, name, value1InputText ? value1InputText->text() : "",
                                            value2InputText ? value2InputText->text() : ""}));
    } else {
        auto type = noteTypeIntMap.find(currentType);
        const std::string typeName = type != noteTypeIntMap.end() ? type->second : "";
        notes.push_back(Json::Value::array({time, lane, 0, typeName}));
    }
    // Taken before the CONTROL copy is appended, so the selection stays on the note under the
    // mouse and not on its twin.
    curSelectedNote = {curSection, notes.size() - 1};
    if (FlxG::keys.pressed(FlxKey::CONTROL) && lane >= 0) {
        auto type = noteTypeIntMap.find(currentType);
        // The copy goes to the same direction on the other side: lane 1 gives 5, and lane 6 gives
        // (6 + 4) % 8 = 2.
        notes.push_back(Json::Value::array(
            {time, (lane + 4) % 8, 0, type != noteTypeIntMap.end() ? type->second : std::string()}));
    }
    Log::trace(std::to_string(lane) + ", " + Json::stringify(time) + ", " + std::to_string(curSection));
    if (strumTimeInputText) strumTimeInputText->setText(Json::stringify(time));
    updateGrid();
    updateNoteUI();
}

// The sprite does not know its index, so its lane is rebuilt from noteData, mustPress and the
// section's side and then looked up in the JSON. Without a match the old selection stays.
void ChartingState::selectNote(const Note& note) {
    Json::Value* section = currentSection();
    if (!section) return;
    const int lane =
        ChartEditorChart::laneOf(note.noteData, note.mustPress, Json::getBool(*section, "mustHitSection"));
    const Json::Value& notes = (*section)["sectionNotes"];
    if (auto found = ChartEditorChart::findEntry(notes, note.strumTime, lane, selectedEntry()))
        curSelectedNote = {curSection, *found};
    updateGrid();
    updateNoteUI();
}

void ChartingState::deleteNote(const Note& note) {
    Json::Value* section = currentSection();
    if (section) {
        const int lane = ChartEditorChart::laneOf(note.noteData, note.mustPress,
                                                  Json::getBool(*section, "mustHitSection"));
        Json::Value& notes = (*section)["sectionNotes"];
        // Only the first matching entry goes. Entries behind it move up by one, so a selected
        // index of 5 becomes 4 when entry 2 is erased; if the selected entry itself goes, the
        // selection is cleared.
        for (size_t i = 0; notes.is_array() && i < notes.size(); ++i) {
            if (!ChartEditorChart::entryMatches(notes[i], note.strumTime, lane)) continue;
            if (curSelectedNote.section == curSection) {
                if (curSelectedNote.index == i)
                    curSelectedNote = {};
                else if (curSelectedNote.index > i)
                    --curSelectedNote.index;
            }
            notes.erase(i);
            break;
        }
    }
    updateGrid();
}

// Adds value to the stored length and stops at zero: 100 with -150 gives 0. An entry whose third
// element is missing or null is left alone.
void ChartingState::changeNoteSustain(double value) {
    if (Json::Value* entry = selectedEntry(); entry && entry->size() > 2 && !(*entry)[2].is_null()) {
        const double sustain = Json::asNumber(&(*entry)[2]).value_or(0) + value;
        // NaN stays NaN (max would hide it).
        (*entry)[2] = std::isnan(sustain) ? sustain : std::max(sustain, 0.0);
    }
    updateNoteUI();
    updateGrid();
}

void ChartingState::addSection(int lengthInSteps) {
    ChartEditorChart::addSection(*_song, lengthInSteps);
}

// The result has one item per section, in section order, so it is a list of note lists and not one
// flat list.
Json::Value ChartingState::getNotes() const {
    Json::Value all = Json::Value::array();
    for (size_t i = 0; i < _song->sectionCount(); ++i) all.push_back(_song->section(i).sectionNotes());
    return all;
}

void ChartingState::updateNoteUI() {
    const Json::Value* entry = selectedEntry();
    if (!entry) return;
    const Json::Value* lane = Json::at(*entry, 1);
    if (lane && lane->is_number() && lane->get<double>() > -1) {
        if (stepperSusLength) stepperSusLength->setValue(Json::asNumber(Json::at(*entry, 2)).value_or(0));
        if (const Json::Value* type = Json::at(*entry, 3); type && !type->is_null()) {
            auto found =
                noteTypeMap.find(type->is_string() ? type->get<std::string>() : Json::stringify(*type));
            // This also sets the type that addNote gives to the next note. An unknown type name
            // counts as 0 and shows an empty label; a note without a type leaves currentType as it
            // was.
            currentType = found != noteTypeMap.end() ? found->second : 0;
            if (noteTypeDropDown)
                noteTypeDropDown->setSelectedLabel(
                    currentType > 0 ? std::to_string(currentType) + ". " + noteTypeIntMap[currentType] : "");
        }
    } else {
        const Json::Value* name = Json::at(*entry, 2);
        if (eventDropDown) {
            eventDropDown->setSelectedLabel(name && name->is_string() ? name->get<std::string>() : "");
            // The row is read back after the label is set, because the dropdown turns the event's
            // name into an id. Row 0 leaves the description text unchanged.
            const int row = Std::parseInt(eventDropDown->selectedId()).value_or(0);
            if (descText && row > 0 && row < static_cast<int>(eventStuff.size()))
                descText->setText(eventStuff[static_cast<size_t>(row)].second);
        }
        auto text = [&](size_t i) {
            const Json::Value* v = Json::at(*entry, i);
            return v && v->is_string() ? v->get<std::string>() : (v ? Json::stringify(*v) : "");
        };
        if (value1InputText) value1InputText->setText(text(3));
        if (value2InputText) value2InputText->setText(text(4));
    }
    if (strumTimeInputText) strumTimeInputText->setText(timeText(*entry));
}
