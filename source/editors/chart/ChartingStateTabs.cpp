/*
 * Connects the editor's tabs and input widgets to the chart. Widget events arrive in getEvent,
 * which walks a table of rules; a rule checks the event name and the sender, then writes the new
 * value into the chart's JSON, the Conductor or the audio. Rules that change what the grid shows
 * also redraw it. The rest builds the tabs, tells notes from events, reloads the song's audio and
 * keeps the instrumental's volume.
 */
#include <cmath>
#include <functional>

#include "app/Paths.hpp"
#include "audio/FlxSound.hpp"
#include "audio/FlxSoundFrontEnd.hpp"
#include "core/FlxG.hpp"
#include "core/Log.hpp"
#include "core/Std.hpp"
#include "editors/EditorFileDialog.hpp"
#include "editors/chart/ChartEditorChart.hpp"
#include "editors/chart/ChartEditorTabs.hpp"
#include "editors/chart/ChartingState.hpp"
#include "gfx/FlxCamera.hpp"
#include "songdata/Conductor.hpp"
#include "songdata/Song.hpp"
#include "ui/FlxUI.hpp"
#include "ui/FlxUICheckBox.hpp"
#include "ui/FlxUIInputText.hpp"
#include "ui/FlxUINumericStepper.hpp"
#include "ui/FlxUITabMenu.hpp"
#include "ui/FlxUIText.hpp"

namespace {

// A typed time: the number the text starts with, 0 when it starts with none (or with one no
// chart file can hold).
double typedTime(const std::string& text) {
    // isfinite turns away NaN as well as both infinities, so the time written to the entry is an
    // ordinary number.
    const double value = Std::parseFloat(text);
    return std::isfinite(value) ? value : 0;
}

// Writes the log line and nothing more; putting the old tempo back into a widget is the caller's
// work, as in the "section_bpm" rule.
void logRefusedTempo(int section, double bpm) {
    Log::trace("Section " + std::to_string(section) + ": tempo " + Std::string(bpm) +
               " refused; the tempo before it stays");
}

// One widget event the editor reacts to: the event's name, which sender it is for, and the
// change it makes. Senders the table does not name are ignored.
struct UiRule {
    // Borrowed from the widget class's own event string, so that string must outlive the table.
    // getEvent compares it with a std::string, by content and not by address.
    const char* event;
    // Has to prove the sender's type as well as its identity, because apply casts without a check.
    std::function<bool(ChartingState&, FlxBasic*)> from;
    std::function<void(ChartingState&, FlxBasic*)> apply;
};

// Finds a checkbox by its visible label, so changing that label in a tab disconnects the rule
// without any error. The text is captured by value because the rule outlives the call that made
// it.
std::function<bool(ChartingState&, FlxBasic*)> boxLabelled(const std::string& text) {
    return [text](ChartingState&, FlxBasic* sender) {
        auto* box = dynamic_cast<FlxUICheckBox*>(sender);
        return box && box->getLabel() && box->getLabel()->text() == text;
    };
}

// A null sender or another kind of widget fails the dynamic_cast and simply does not match.
std::function<bool(ChartingState&, FlxBasic*)> stepperNamed(const std::string& name) {
    return [name](ChartingState&, FlxBasic* sender) {
        auto* stepper = dynamic_cast<FlxUINumericStepper*>(sender);
        return stepper && stepper->name == name;
    };
}

// The member is read at each event and not when the table is built, so a field created or replaced
// later still matches. The null test keeps a missing field from matching a null sender.
std::function<bool(ChartingState&, FlxBasic*)> field(std::shared_ptr<FlxUIInputText> ChartingState::*member) {
    return [member](ChartingState& ed, FlxBasic* sender) {
        return (ed.*member).get() == sender && sender != nullptr;
    };
}

// This and the two readers below use static_cast, which is valid only once the rule's matcher has
// accepted the sender. Do not call them from a rule whose matcher allows another widget type.
bool checked(FlxBasic* sender) {
    return static_cast<FlxUICheckBox*>(sender)->checked();
}
double value(FlxBasic* sender) {
    return static_cast<FlxUINumericStepper*>(sender)->value();
}
std::string text(FlxBasic* sender) {
    return static_cast<FlxUIInputText*>(sender)->text();
}

// Writes `v` at position `index` of the selected entry when `kind` accepts it, then redraws.
void setSelected(ChartingState& ed, size_t index, const Json::Value& v, bool (*kind)(const Json::Value&)) {
    // The kind test comes first because notes and events use the same positions differently: index
    // 3 is a note's type but an event's first value. A short entry is padded with nulls, so
    // writing index 4 of a three-element entry adds elements 3 and 4 and then fills the last.
    Json::Value* entry = ed.selectedEntry();
    if (!entry || !kind(*entry)) return;
    while (entry->size() <= index) entry->push_back(Json::Value());
    (*entry)[index] = v;
    ed.updateGrid();
}

// Built once, on the first call, and shared from then on. The rules hold no editor pointer; the
// editor is passed in with each event, so the table also serves an editor created after a state
// reset.
const std::vector<UiRule>& uiRules() {
    static const std::vector<UiRule> rules = {
        {FlxUICheckBox::CLICK_EVENT.c_str(), boxLabelled("Alt Animation"),
         [](ChartingState& ed, FlxBasic* s) {
             if (auto* section = ed.currentSection()) (*section)["altAnim"] = checked(s);
         }},
        {FlxUICheckBox::CLICK_EVENT.c_str(), boxLabelled("Change BPM"),
         [](ChartingState& ed, FlxBasic* s) {
             auto* section = ed.currentSection();
             if (!section) return;
             (*section)["changeBPM"] = checked(s);
             // The flag is stored before tempoChange looks at the section. A refused tempo is only
             // logged here: the box stays ticked and the section keeps its bpm value.
             if (checked(s) && !ChartEditorChart::tempoChange(*section))
                 logRefusedTempo(ChartingState::curSection, Json::getNumber(*section, "bpm"));
         }},
        {FlxUICheckBox::CLICK_EVENT.c_str(), boxLabelled("Must hit section"),
         [](ChartingState& ed, FlxBasic* s) {
             // The side decides both which notes are mustPress and what updateHeads shows, so both
             // are refreshed.
             if (auto* section = ed.currentSection()) (*section)["mustHitSection"] = checked(s);
             ed.updateGrid();
             ed.updateHeads();
         }},
        {FlxUINumericStepper::CHANGE_EVENT.c_str(), stepperNamed("section_length"),
         [](ChartingState& ed, FlxBasic* s) {
             // The fraction is cut off, so 15.7 is stored as 15.
             if (auto* section = ed.currentSection()) (*section)["lengthInSteps"] = std::trunc(value(s));
             ed.updateGrid();
         }},
        {FlxUINumericStepper::CHANGE_EVENT.c_str(), stepperNamed("song_speed"),
         [](ChartingState& ed, FlxBasic* s) { ed._song->json()["speed"] = value(s); }},
        {FlxUINumericStepper::CHANGE_EVENT.c_str(), stepperNamed("song_bpm"),
         [](ChartingState& ed, FlxBasic* s) {
             // The chart takes the tempo in the next frame; the map is built from the old one.
             ed.tempBpm = value(s);
             Conductor::mapBPMChanges(*ed._song);
             Conductor::changeBPM(value(s));
         }},
        {FlxUINumericStepper::CHANGE_EVENT.c_str(), stepperNamed("note_susLength"),
         [](ChartingState& ed, FlxBasic* s) {
             Json::Value* entry = ed.selectedEntry();
             // Index 2 holds the sustain of a note but the name of an event, so a length must not
             // be written to an event. With no note selected the stepper goes back to 0.
             if (!entry || !ChartingState::isNote(*entry)) {
                 static_cast<FlxUINumericStepper*>(s)->setValue(0);
                 return;
             }
             setSelected(ed, 2, value(s), ChartingState::isNote);
         }},
        {FlxUINumericStepper::CHANGE_EVENT.c_str(), stepperNamed("section_bpm"),
         [](ChartingState& ed, FlxBasic* s) {
             auto* section = ed.currentSection();
             if (!section) return;
             // A tempo the clock refuses is not taken: the section and the grid stay as they are.
             if (!Conductor::isValidBpm(value(s))) {
                 logRefusedTempo(ChartingState::curSection, value(s));
                 // The stepper returns to the tempo the section still has, so the widget does not
                 // show a value that was not stored.
                 static_cast<FlxUINumericStepper*>(s)->setValue(Json::getNumber(*section, "bpm"));
                 return;
             }
             (*section)["bpm"] = value(s);
             ed.updateGrid();
         }},
        {FlxUINumericStepper::CHANGE_EVENT.c_str(), stepperNamed("inst_volume"),
         [](ChartingState& ed, FlxBasic* s) { ed.setInstVolume(value(s)); }},
        {FlxUINumericStepper::CHANGE_EVENT.c_str(), stepperNamed("voices_volume"),
         [](ChartingState& ed, FlxBasic* s) {
             // vocals may be absent, and then the change has no effect.
             if (ed.vocals) ed.vocals->setVolume(value(s));
         }},
        {FlxUIInputText::CHANGE_EVENT.c_str(), field(&ChartingState::noteSplashesInputText),
         [](ChartingState& ed, FlxBasic* s) { ed._song->json()["splashSkin"] = text(s); }},
        {FlxUIInputText::CHANGE_EVENT.c_str(), field(&ChartingState::value1InputText),
         [](ChartingState& ed, FlxBasic* s) { setSelected(ed, 3, text(s), ChartingState::isEvent); }},
        {FlxUIInputText::CHANGE_EVENT.c_str(), field(&ChartingState::value2InputText),
         [](ChartingState& ed, FlxBasic* s) { setSelected(ed, 4, text(s), ChartingState::isEvent); }},
        {FlxUIInputText::CHANGE_EVENT.c_str(), field(&ChartingState::strumTimeInputText),
         [](ChartingState& ed, FlxBasic* s) { ed.setSelectedTime(typedTime(text(s))); }},
    };
    return rules;
}

}  // namespace

// The tab is kept in a member, so it lives as long as the editor or until this is called again.
// The camera follows camPos from here on.
void ChartingState::addSongUI() {
    songTab = std::make_unique<ChartSongTab>(*this);
    songTab->build();
    FlxG::camera->follow(camPos);
}

void ChartingState::addSectionUI() {
    sectionTab = std::make_unique<ChartSectionTab>(*this);
    sectionTab->build();
}

void ChartingState::addNoteUI() {
    noteTab = std::make_unique<ChartNoteTab>(*this);
    noteTab->build();
}

void ChartingState::addEventsUI() {
    eventsTab = std::make_unique<ChartEventsTab>(*this);
    eventsTab->build();
}

void ChartingState::addChartingUI() {
    chartingTab = std::make_unique<ChartingTab>(*this);
    chartingTab->build();
}

// Does nothing until addSectionUI has made the tab, so it can be called while the interface is
// still being built.
void ChartingState::updateSectionUI() {
    if (sectionTab) sectionTab->refresh();
}

void ChartingState::getEvent(const std::string& name, FlxBasic* sender, const std::any&,
                             const std::vector<std::any>&) {
    // The first rule that matches both name and sender handles the event, and the search ends
    // there, so a second rule for the same widget and event would not run. An event without a
    // matching rule has no effect.
    for (const UiRule& rule : uiRules()) {
        if (name != rule.event || !rule.from(*this, sender)) continue;
        rule.apply(*this, sender);
        return;
    }
}

void ChartingState::clearEvents() {
    ChartEditorChart::clearEvents(*_song);
    // The remaining entries moved up: the selection would point at another one.
    curSelectedNote = {};
    updateGrid();
}

// Works for notes and events alike, since both keep their time in element 0. The value is a song
// time, not an offset into the section; if it lies past the section's end, setupNoteData wraps it
// back into view.
void ChartingState::setSelectedTime(double ms) {
    Json::Value* entry = selectedEntry();
    if (!entry || !entry->is_array() || entry->empty()) return;
    // The entry stays in its section whatever time it is given.
    (*entry)[0] = ms;
    updateGrid();
}

// An entry that is not an array, or whose lane is missing or not a number, is neither a note nor
// an event. Lane 0 and up is a note, lane -1 and below an event.
bool ChartingState::isNote(const Json::Value& entry) {
    const Json::Value* lane = entry.is_array() ? Json::at(entry, 1) : nullptr;
    return lane && lane->is_number() && lane->get<double>() > -1;
}

bool ChartingState::isEvent(const Json::Value& entry) {
    const Json::Value* lane = entry.is_array() ? Json::at(entry, 1) : nullptr;
    return lane && lane->is_number() && lane->get<double>() < 0;
}

void ChartingState::reloadAudio() {
    // The typed title wins over the chart's own name when the title field exists.
    const std::string title = UI_songTitle ? UI_songTitle->text() : _song->song();
    const std::string name = Paths::formatToSongPath(title);
    // The tracks would not load and the silent stand-in would take their place: the loaded ones stay.
    if (!Paths::isSafeKey(name)) {
        files_->showMessage("Cannot load the audio of \"" + title + "\": the name must stay inside songs/");
        return;
    }
    // Changed only after the name has passed the check, so a refused title leaves the current song
    // name and its tracks alone. The waveform is redrawn last, once the new buffer is loaded.
    currentSongName = name;
    loadSong();
    loadAudioBuffer();
    updateWaveform();
}

double ChartingState::instVolumeLevel() const {
    if (silentInst_ || !FlxG::sound.music) return silentVolume_;
    return FlxG::sound.music->volume();
}

void ChartingState::setInstVolume(double volume) {
    silentVolume_ = volume;
    if (!silentInst_ && FlxG::sound.music) FlxG::sound.music->setVolume(volume);
}
