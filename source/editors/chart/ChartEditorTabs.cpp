/*
 * Builds the five tab pages and turns button clicks and list choices into edits of the chart
 * record. Each build() fills its widgets from the editor's state at that moment, stores the ones
 * other code needs on ChartingState, and hands the finished page to UI_box as its last step. The
 * handlers then change the JSON in place and ask the editor to redraw what depends on it. They
 * hold plain references to the editor and the tab object, so both must outlive the widgets.
 * UI_box, _song and noteTypeIntMap have to be ready before the pages are built.
 */
#include "editors/chart/ChartEditorTabs.hpp"

#include "app/Paths.hpp"
#include "audio/FlxSound.hpp"
#include "core/Log.hpp"
#include "core/Std.hpp"
#include "editors/FlxUIDropDownMenuCustom.hpp"
#include "editors/chart/ChartEditorCatalogues.hpp"
#include "editors/chart/ChartEditorChart.hpp"
#include "editors/chart/ChartingState.hpp"
#include "songdata/Conductor.hpp"
#include "songdata/Song.hpp"
#include "ui/FlxUI.hpp"
#include "ui/FlxUIButton.hpp"
#include "ui/FlxUICheckBox.hpp"
#include "ui/FlxUIInputText.hpp"
#include "ui/FlxUINumericStepper.hpp"
#include "ui/FlxUITabMenu.hpp"
#include "ui/FlxUIText.hpp"

namespace {

// Makes an empty page for the editor's UI_box, which must already exist. The caller fills the page
// and passes it to addGroup.
std::shared_ptr<FlxUI> newPage(ChartingState& editor, const std::string& name) {
    auto page = std::make_shared<FlxUI>(editor.UI_box.get());
    page->name = name;
    return page;
}

std::shared_ptr<FlxUIText> label(double x, double y, const std::string& text) {
    return std::make_shared<FlxUIText>(x, y, 0, text);
}

// A drop-down entry's id read back as its index; 0 when it is no number.
int indexOf(const std::string& id) {
    return Std::parseInt(id).value_or(0);
}

// Turns a drop-down id into the name at that position. With three names, "2" gives the last one,
// while "3" or "-1" gives the empty string; an id that is no number reads as 0 and so gives the
// first name. The result is a reference, which is why the empty string is static, and it holds
// only while the list is left unchanged.
const std::string& nameAt(const std::vector<std::string>& list, const std::string& id) {
    static const std::string none;
    const int i = indexOf(id);
    return i >= 0 && i < static_cast<int>(list.size()) ? list[static_cast<size_t>(i)] : none;
}

}  // namespace

// Positions are chained from widget to widget, so moving one moves those derived from it: the
// tempo stepper at y 70 puts speed at 105, boyfriend at 150, girlfriend at 190 and opponent at
// 230. The local song reference serves only to fill in the starting values. The handlers go
// through ed._song when they run, so they act on the record the editor holds at that time.
void ChartSongTab::build() {
    ChartingState& ed = editor_;
    SongFile& song = *ed._song;
    page = newPage(ed, "Song");

    ed.UI_songTitle = std::make_shared<FlxUIInputText>(10, 10, 70, song.song(), 8);
    // Every text field made on these pages is entered in blockPressWhileTypingOn, and every
    // drop-down in blockPressWhileScrolling. A new field or list needs the same registration.
    ed.blockPressWhileTypingOn.push_back(ed.UI_songTitle);

    voices = std::make_shared<FlxUICheckBox>(10, 25, "", "", "Has voice track", 100);
    voices->setChecked(song.needsVoices());
    // Captures the raw pointer because the box owns this callback: a captured shared_ptr would
    // make the box own itself and it would never be freed.
    voices->callback = [&ed, box = voices.get()] {
        ed._song->json()["needsVoices"] = box->checked();
        Log::trace("CHECKED!");
    };

    auto clearEvents = std::make_shared<FlxUIButton>(320, 310, "Clear events", [&ed] { ed.clearEvents(); });
    // The selection is dropped before the redraw because the note it refers to may just have been
    // removed. A selected event is deselected too, although its entry stays in the chart.
    auto clearNotes = std::make_shared<FlxUIButton>(320, clearEvents->y + 30, "Clear notes", [&ed] {
        ChartEditorChart::clearNotes(*ed._song);
        ed.curSelectedNote = {};
        ed.updateGrid();
    });
    auto save = std::make_shared<FlxUIButton>(110, 8, "Save", [&ed] { ed.saveLevel(); });
    auto reloadAudio =
        std::make_shared<FlxUIButton>(save->x + 90, save->y, "Reload Audio", [&ed] { ed.reloadAudio(); });
    // The title is read from the record at the click, so a song renamed in the record is looked up
    // under its new name.
    auto reloadJson = std::make_shared<FlxUIButton>(save->x + 90, save->y + 30, "Reload JSON",
                                                    [&ed] { ed.loadJson(ed._song->song()); });
    auto saveEvents =
        std::make_shared<FlxUIButton>(save->x, reloadJson->y, "Save Events", [&ed] { ed.saveEvents(); });
    auto loadAutosave = std::make_shared<FlxUIButton>(reloadJson->x, reloadJson->y + 30, "Load Autosave",
                                                      [&ed] { ed.loadAutosave(); });
    auto loadEvents = std::make_shared<FlxUIButton>(loadAutosave->x, loadAutosave->y + 30, "Load Events",
                                                    [&ed] { ed.loadEvents(); });

    // After the position come step, starting value, minimum, maximum and decimals. The value then
    // set is the Conductor's current tempo, not the one stored in the record. The steppers get a
    // name and no callback, since their changes arrive through the editor's event hook.
    bpm = std::make_shared<FlxUINumericStepper>(10, 70, 1, 1, 1, 339, 1);
    bpm->setValue(Conductor::bpm);
    bpm->name = "song_bpm";
    speed = std::make_shared<FlxUINumericStepper>(10, bpm->y + 35, 0.1, 1, 0.1, 10, 1);
    speed->setValue(song.speed());
    speed->name = "song_speed";

    // Kept as a member because the ids of the three character lists are positions in exactly this
    // vector: id "2" writes characters[2]. Changing it without rebuilding the lists would make a
    // choice store a different name from the one shown.
    characters = ChartEditorCatalogues::characters();
    boyfriend = std::make_shared<FlxUIDropDownMenuCustom>(
        10, speed->y + 45, FlxUIDropDownMenuCustom::makeStrIdLabelArray(characters, true),
        [&ed, this](const std::string& id) {
            ed._song->json()["player1"] = nameAt(characters, id);
            ed.updateHeads();
        });
    boyfriend->setSelectedLabel(song.player1());
    // The record's keys do not follow the order of the lists on the page: boyfriend is player1,
    // girlfriend is player3 and opponent is player2.
    girlfriend = std::make_shared<FlxUIDropDownMenuCustom>(
        boyfriend->x, boyfriend->y + 40, FlxUIDropDownMenuCustom::makeStrIdLabelArray(characters, true),
        [&ed, this](const std::string& id) {
            ed._song->json()["player3"] = nameAt(characters, id);
            ed.updateHeads();
        });
    girlfriend->setSelectedLabel(Json::getStringOr(song.json(), "player3"));
    opponent = std::make_shared<FlxUIDropDownMenuCustom>(
        boyfriend->x, girlfriend->y + 40, FlxUIDropDownMenuCustom::makeStrIdLabelArray(characters, true),
        [&ed, this](const std::string& id) {
            ed._song->json()["player2"] = nameAt(characters, id);
            ed.updateHeads();
        });
    opponent->setSelectedLabel(song.player2());

    // The same pairing of ids and positions as for the characters. A stage choice only changes the
    // record, with no redraw after it.
    stages = ChartEditorCatalogues::stages();
    ed.stageDropDown = std::make_shared<FlxUIDropDownMenuCustom>(
        boyfriend->x + 140, boyfriend->y, FlxUIDropDownMenuCustom::makeStrIdLabelArray(stages, true),
        [&ed, this](const std::string& id) { ed._song->json()["stage"] = nameAt(stages, id); });
    ed.stageDropDown->setSelectedLabel(Json::getStringOr(song.json(), "stage"));

    ed.noteSkinInputText = std::make_shared<FlxUIInputText>(10, opponent->y + 50, 150,
                                                            Json::getStringOr(song.json(), "arrowSkin"), 8);
    ed.noteSplashesInputText =
        std::make_shared<FlxUIInputText>(ed.noteSkinInputText->x, ed.noteSkinInputText->y + 35, 150,
                                         Json::getStringOr(song.json(), "splashSkin"), 8);
    auto changeNotes = std::make_shared<FlxUIButton>(
        ed.noteSplashesInputText->x + 5, ed.noteSplashesInputText->y + 20, "Change Notes", [&ed] {
            // The note texture reaches the record through this button, and the grid is redrawn
            // afterwards so that it is built from the new value. The splash texture is not written
            // by this handler.
            ed._song->json()["arrowSkin"] = ed.noteSkinInputText->text();
            ed.updateGrid();
        });
    ed.blockPressWhileTypingOn.push_back(ed.noteSkinInputText);
    ed.blockPressWhileTypingOn.push_back(ed.noteSplashesInputText);
    for (const auto& list : {boyfriend, girlfriend, opponent, ed.stageDropDown})
        ed.blockPressWhileScrolling.push_back(list);

    page->add(ed.UI_songTitle);
    page->add(voices);
    for (const auto& button :
         {clearEvents, clearNotes, save, saveEvents, reloadAudio, reloadJson, loadAutosave, loadEvents})
        page->add(button);
    page->add(bpm);
    page->add(speed);
    page->add(changeNotes);
    page->add(ed.noteSkinInputText);
    page->add(ed.noteSplashesInputText);
    page->add(label(10, bpm->y - 15, "Song BPM:"));
    page->add(label(10, speed->y - 15, "Song Speed:"));
    page->add(label(opponent->x, opponent->y - 15, "Opponent:"));
    page->add(label(girlfriend->x, girlfriend->y - 15, "Girlfriend:"));
    page->add(label(boyfriend->x, boyfriend->y - 15, "Boyfriend:"));
    page->add(label(ed.stageDropDown->x, ed.stageDropDown->y - 15, "Stage:"));
    page->add(label(ed.noteSkinInputText->x, ed.noteSkinInputText->y - 15, "Note Texture:"));
    page->add(label(ed.noteSplashesInputText->x, ed.noteSplashesInputText->y - 15, "Note Splashes Texture:"));
    // The lists last, so an open one covers the widgets under it.
    page->add(opponent);
    // The order runs from the bottom of the page upwards: opponent, girlfriend, boyfriend. Each
    // list opens over the ones below it, so the higher one has to be added later.
    page->add(girlfriend);
    page->add(boyfriend);
    page->add(ed.stageDropDown);
    ed.UI_box->addGroup(page);
}

// Works without a current section too: the boxes start unticked, the length shows 16 and the tempo
// is the Conductor's. The section pointer is used only while building; the buttons look the
// section up again when clicked.
void ChartSectionTab::build() {
    ChartingState& ed = editor_;
    page = newPage(ed, "Section");
    const Json::Value* section = ed.currentSection();
    // Tests the pointer first, so a true result also proves that there is a section. The tempo
    // line below relies on this when it dereferences section.
    auto flag = [&](const char* key) { return section && Json::getBool(*section, key); };

    ed.stepperLength = std::make_shared<FlxUINumericStepper>(10, 10, 4, 0, 0, 999, 0);
    ed.stepperLength->setValue(section ? Json::getInt(*section, "lengthInSteps") : 16);
    ed.stepperLength->name = "section_length";
    ed.stepperSectionBPM = std::make_shared<FlxUINumericStepper>(10, 110, 1, 0, 0, 999, 1);
    ed.stepperSectionBPM->setValue(flag("changeBPM") ? Json::getNumber(*section, "bpm") : Conductor::bpm);
    ed.stepperSectionBPM->name = "section_bpm";
    ed.check_mustHitSection = std::make_shared<FlxUICheckBox>(10, 30, "", "", "Must hit section", 100);
    ed.check_mustHitSection->name = "check_mustHit";
    ed.check_mustHitSection->setChecked(flag("mustHitSection"));
    ed.check_altAnim = std::make_shared<FlxUICheckBox>(10, 60, "", "", "Alt Animation", 100);
    ed.check_altAnim->name = "check_altAnim";
    ed.check_altAnim->setChecked(flag("altAnim"));
    ed.check_changeBPM = std::make_shared<FlxUICheckBox>(10, 90, "", "", "Change BPM", 100);
    ed.check_changeBPM->name = "check_changeBPM";
    ed.check_changeBPM->setChecked(flag("changeBPM"));

    auto copy = std::make_shared<FlxUIButton>(10, 150, "Copy Section", [this] { copySection(); });
    auto paste = std::make_shared<FlxUIButton>(10, 180, "Paste Section", [this] { pasteSection(); });
    auto clear = std::make_shared<FlxUIButton>(10, 210, "Clear", [this] { clearSection(); });
    auto swap = std::make_shared<FlxUIButton>(10, 240, "Swap section", [this] { swapSection(); });
    // Negative counts are allowed and make the copy take a later section instead of an earlier
    // one.
    countStepper = std::make_shared<FlxUINumericStepper>(110, 276, 1, 1, -999, 999, 0);
    auto copyLast =
        std::make_shared<FlxUIButton>(10, 270, "Copy last section", [this] { copyLastSection(); });
    copyLast->resize(80, 30);

    page->add(ed.stepperLength);
    page->add(ed.stepperSectionBPM);
    page->add(ed.check_mustHitSection);
    page->add(ed.check_altAnim);
    page->add(ed.check_changeBPM);
    for (const auto& button : {copy, paste, clear, swap}) page->add(button);
    page->add(countStepper);
    page->add(copyLast);
    ed.UI_box->addGroup(page);
}

// Brings the widgets in line with the current section. stepperLength stands for all five widgets,
// because build() creates them together; before that, or without a section, their values are left
// alone. The heads are updated in every case.
void ChartSectionTab::refresh() {
    ChartingState& ed = editor_;
    const Json::Value* section = ed.currentSection();
    if (section && ed.stepperLength) {
        ed.stepperLength->setValue(Json::getInt(*section, "lengthInSteps"));
        ed.check_mustHitSection->setChecked(Json::getBool(*section, "mustHitSection"));
        ed.check_altAnim->setChecked(Json::getBool(*section, "altAnim"));
        ed.check_changeBPM->setChecked(Json::getBool(*section, "changeBPM"));
        // Shows the section's stored tempo even while its change flag is off, whereas build()
        // shows the Conductor's tempo in that case.
        ed.stepperSectionBPM->setValue(Json::getNumber(*section, "bpm"));
    }
    ed.updateHeads();
}

void ChartSectionTab::copySection() {
    const Json::Value* section = editor_.currentSection();
    // Emptied first, so copying a section without entries leaves nothing to paste rather than the
    // entries of an earlier copy.
    notesCopied = Json::Value::array();
    sectionToCopy = ChartingState::curSection;
    if (const Json::Value* notes = section ? Json::getArray(*section, "sectionNotes") : nullptr)
        notesCopied = *notes;
}

// Adds the copied entries to those already there, so pasting twice adds them twice. The shift is
// the distance in sections times the current section's length and the current step time: copied
// from section 2 and pasted into 5, with 16 steps of 100 ms, entries move by 100 * 16 * 3 = 4800
// ms. Pasting into an earlier section gives a negative shift. The sum treats every section in
// between as having this same length and tempo.
void ChartSectionTab::pasteSection() {
    Json::Value* section = editor_.currentSection();
    if (!section) return;
    const double shift = Conductor::stepCrochet * (Json::getInt(*section, "lengthInSteps") *
                                                   (ChartingState::curSection - sectionToCopy));
    Log::trace("Time to add: " + Json::stringify(shift));
    ChartEditorChart::appendShifted(*section, notesCopied, shift);
    editor_.updateGrid();
}

void ChartSectionTab::clearSection() {
    // Events share this array with the notes, so they are removed as well.
    if (Json::Value* section = editor_.currentSection()) (*section)["sectionNotes"] = Json::Value::array();
    // Only a selection inside this section has lost its entry; one in another section stays valid
    // and is kept.
    if (editor_.curSelectedNote.section == ChartingState::curSection) editor_.curSelectedNote = {};
    editor_.updateGrid();
}

void ChartSectionTab::swapSection() {
    if (Json::Value* section = editor_.currentSection()) ChartEditorChart::swapSides(*section);
    editor_.updateGrid();
}

// The target is the larger of the current section and n, which keeps the source at 0 or above for
// a positive n. From section 4 with n 1, section 3 is copied into 4; from section 0 with n 1,
// section 0 is copied into 1. With n -2 in section 3, the source is section 5 and its entries move
// back by two section lengths.
void ChartSectionTab::copyLastSection() {
    const int n = Std::toInt(countStepper->value());
    ChartEditorChart::copyFromSectionsBack(*editor_._song, ChartingState::curSection, n,
                                           Conductor::stepCrochet);
    editor_.updateGrid();
}

// The sustain stepper moves by half a step and ends at 32 steps: with a step of 100 ms it counts
// in 50 ms up to 3200 ms.
void ChartNoteTab::build() {
    ChartingState& ed = editor_;
    page = newPage(ed, "Note");
    ed.strumTimeInputText = std::make_shared<FlxUIInputText>(10, 65, 180, "0");
    ed.blockPressWhileTypingOn.push_back(ed.strumTimeInputText);
    // Fixed from the tempo in force when the page is built.
    ed.stepperSusLength = std::make_shared<FlxUINumericStepper>(10, 25, Conductor::stepCrochet / 2, 0, 0,
                                                                Conductor::stepCrochet * 32, 0);
    ed.stepperSusLength->name = "note_susLength";

    // The type table the editor built before its first drawing, in index order.
    std::vector<std::string> types;
    // Only the names go into the list, so an entry's id is its position, yet chooseType uses that
    // id as a key of noteTypeIntMap. The two agree as long as the keys run from 0 without gaps and
    // noteTypeLabels keeps the order.
    for (const auto& [index, name] : ed.noteTypeIntMap) types.push_back(name);
    ed.noteTypeDropDown = std::make_shared<FlxUIDropDownMenuCustom>(
        10, 105,
        FlxUIDropDownMenuCustom::makeStrIdLabelArray(ChartEditorCatalogues::noteTypeLabels(types), true),
        [this](const std::string& id) { chooseType(id); });
    ed.blockPressWhileScrolling.push_back(ed.noteTypeDropDown);

    page->add(ed.strumTimeInputText);
    page->add(label(10, 10, "Sustain length:"));
    page->add(label(10, 50, "Strum time (in miliseconds):"));
    page->add(label(10, 90, "Note type:"));
    page->add(ed.stepperSusLength);
    page->add(ed.noteTypeDropDown);
    ed.UI_box->addGroup(page);
}

void ChartNoteTab::chooseType(const std::string& id) {
    ChartingState& ed = editor_;
    // Stored before the checks below, so the choice is remembered even when no note is selected.
    ed.currentType = indexOf(id);
    Json::Value* entry = ed.selectedEntry();
    // Events are left out because their entries are laid out differently: position 2 already holds
    // the event's name, and position 3 is not a note type.
    if (!entry || !ChartingState::isNote(*entry)) return;
    // An index without a name writes an empty type, which normalizeEntry removes when the section
    // is shown. The entry is first padded with nulls so that position 3 exists.
    auto type = ed.noteTypeIntMap.find(ed.currentType);
    while (entry->size() < 4) entry->push_back(Json::Value());
    (*entry)[3] = type != ed.noteTypeIntMap.end() ? type->second : std::string();
    ed.updateGrid();
}

void ChartEventsTab::build() {
    ChartingState& ed = editor_;
    page = newPage(ed, "Events");
    // Rows are pairs of name and description. The catalogue must have at least one row, as the
    // first description is shown straight away.
    ed.eventStuff = ChartEditorCatalogues::events();
    ed.descText = std::make_shared<FlxUIText>(20, 200, 0, ed.eventStuff[0].second);
    ed.value1InputText = std::make_shared<FlxUIInputText>(20, 110, 100, "");
    ed.value2InputText = std::make_shared<FlxUIInputText>(20, 150, 100, "");
    ed.blockPressWhileTypingOn.push_back(ed.value1InputText);
    ed.blockPressWhileTypingOn.push_back(ed.value2InputText);
    std::vector<std::string> names;
    // Built in row order, so the id a choice reports is also the row number in eventStuff, which
    // chooseEvent depends on.
    for (const auto& row : ed.eventStuff) names.push_back(row.first);
    ed.eventDropDown = std::make_shared<FlxUIDropDownMenuCustom>(
        20, 50, FlxUIDropDownMenuCustom::makeStrIdLabelArray(names, true),
        [this](const std::string& id) { chooseEvent(id); });
    ed.blockPressWhileScrolling.push_back(ed.eventDropDown);

    page->add(label(20, 30, "Event:"));
    page->add(label(20, 90, "Value 1:"));
    page->add(label(20, 130, "Value 2:"));
    page->add(ed.descText);
    page->add(ed.value1InputText);
    page->add(ed.value2InputText);
    page->add(ed.eventDropDown);
    ed.UI_box->addGroup(page);
}

// The description follows the choice whether or not anything is selected. The chart changes only
// when the selected entry is an event, whose name is written at position 2; its values are left as
// they are. An id outside the catalogue changes nothing.
void ChartEventsTab::chooseEvent(const std::string& id) {
    ChartingState& ed = editor_;
    const int row = indexOf(id);
    if (row < 0 || row >= static_cast<int>(ed.eventStuff.size())) return;
    ed.descText->setText(ed.eventStuff[static_cast<size_t>(row)].second);
    Json::Value* entry = ed.selectedEntry();
    if (!entry || !ChartingState::isEvent(*entry)) return;
    while (entry->size() < 3) entry->push_back(Json::Value());
    (*entry)[2] = ed.eventStuff[static_cast<size_t>(row)].first;
    ed.updateGrid();
}

// These widgets write nothing to the chart record. The metronome tempo merely starts from the
// chart's own, and the volume steppers start from the current levels.
void ChartingTab::build() {
    ChartingState& ed = editor_;
    page = newPage(ed, "Charting");
    ed.metronome = std::make_shared<FlxUICheckBox>(10, 15, "", "", "Metronome Enabled", 100);
    ed.disableAutoScrolling = std::make_shared<FlxUICheckBox>(ed.metronome->x + 120, ed.metronome->y, "", "",
                                                              "Disable Autoscroll (Not Recommended)", 120);
    ed.metronomeStepper = std::make_shared<FlxUINumericStepper>(15, 55, 5, 1, 1, 1500, 1);
    ed.metronomeStepper->setValue(ed._song->bpm());
    ed.metronomeOffsetStepper =
        std::make_shared<FlxUINumericStepper>(ed.metronomeStepper->x + 100, 55, 25, 0, 0, 1000, 1);
    // Shared by both waveform boxes, since switching the waveform on or changing its source calls
    // for the same redraw.
    auto redraw = [&ed] { ed.updateWaveform(); };
    ed.waveformEnabled = std::make_shared<FlxUICheckBox>(10, 90, "", "", "Visible Waveform", 100);
    ed.waveformEnabled->callback = redraw;
    ed.waveformUseInstrumental = std::make_shared<FlxUICheckBox>(ed.waveformEnabled->x + 120, 90, "", "",
                                                                 "Waveform for Instrumental", 100);
    ed.waveformUseInstrumental->callback = redraw;
    ed.instVolume = std::make_shared<FlxUINumericStepper>(ed.metronomeStepper->x, 270, 0.1, 1, 0, 1, 1);
    ed.instVolume->setValue(ed.instVolumeLevel());
    ed.instVolume->name = "inst_volume";
    ed.voicesVolume = std::make_shared<FlxUINumericStepper>(ed.instVolume->x + 100, 270, 0.1, 1, 0, 1, 1);
    // There may be no vocals track; the stepper then shows full volume.
    ed.voicesVolume->setValue(ed.vocals ? ed.vocals->volume() : 1);
    ed.voicesVolume->name = "voices_volume";

    ed.check_mute_inst =
        std::make_shared<FlxUICheckBox>(10, 310, "", "", "Mute Instrumental (in editor)", 100);
    ed.check_mute_inst->callback = [&ed] { ed.setInstVolume(ed.check_mute_inst->checked() ? 0 : 1); };
    muteVocals = std::make_shared<FlxUICheckBox>(ed.check_mute_inst->x + 120, 310, "", "",
                                                 "Mute Vocals (in editor)", 100);
    muteVocals->callback = [&ed, this] {
        // Looked up at the click, so the box acts on the track loaded at that time and does
        // nothing when there is none.
        if (ed.vocals) ed.vocals->setVolume(muteVocals->checked() ? 0 : 1);
    };
    ed.playSoundBf = std::make_shared<FlxUICheckBox>(ed.check_mute_inst->x, muteVocals->y + 30, "", "",
                                                     "Play Sound (Boyfriend notes)", 100);
    ed.playSoundDad = std::make_shared<FlxUICheckBox>(ed.check_mute_inst->x + 120, ed.playSoundBf->y, "", "",
                                                      "Play Sound (Opponent notes)", 100);

    page->add(label(ed.metronomeStepper->x, ed.metronomeStepper->y - 15, "BPM:"));
    page->add(label(ed.metronomeOffsetStepper->x, ed.metronomeOffsetStepper->y - 15, "Offset (ms):"));
    page->add(label(ed.instVolume->x, ed.instVolume->y - 15, "Inst Volume"));
    page->add(label(ed.voicesVolume->x, ed.voicesVolume->y - 15, "Voices Volume"));
    for (const auto& widget : {ed.metronome, ed.disableAutoScrolling}) page->add(widget);
    page->add(ed.metronomeStepper);
    page->add(ed.metronomeOffsetStepper);
    page->add(ed.waveformEnabled);
    page->add(ed.waveformUseInstrumental);
    page->add(ed.instVolume);
    page->add(ed.voicesVolume);
    for (const auto& box : {ed.check_mute_inst, muteVocals, ed.playSoundBf, ed.playSoundDad}) page->add(box);
    ed.UI_box->addGroup(page);
}
