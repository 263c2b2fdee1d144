/*
 * Builds the chart editor screen, moves it between sections and hands the chart over to the play
 * screens. create() settles the chart, its tempo and its sections first, then the tracks and grid,
 * then the widgets, since later steps read what earlier ones set. The chart stays one shared JSON
 * document: sectionRecord and selectedEntry return pointers into it, so edits through them need no
 * copying back. The current section, the last song and the unsaved-edits flag are static and
 * outlive the screen, which is how a return from test play resumes where it left off.
 */
#include "editors/chart/ChartingState.hpp"

#include <algorithm>

#include "app/ClientPrefs.hpp"
#include "app/DiscordClient.hpp"
#include "app/Paths.hpp"
#include "assets/FileSystem.hpp"
#include "audio/FlxSound.hpp"
#include "audio/FlxSoundFrontEnd.hpp"
#include "characters/Character.hpp"
#include "characters/HealthIcon.hpp"
#include "core/FlxG.hpp"
#include "core/FlxStringUtil.hpp"
#include "core/Log.hpp"
#include "core/Std.hpp"
#include "core/StringTools.hpp"
#include "editors/EditorFileDialog.hpp"
#include "editors/EditorUnsavedPrompt.hpp"
#include "editors/chart/AttachedFlxText.hpp"
#include "editors/chart/ChartEditorCatalogues.hpp"
#include "editors/chart/ChartEditorChart.hpp"
#include "editors/chart/ChartEditorTabs.hpp"
#include "editors/chart/ChartWaveform.hpp"
#include "editors/chart/EditorPlayState.hpp"
#include "gfx/FlxCamera.hpp"
#include "gfx/FlxSprite.hpp"
#include "gfx/FlxText.hpp"
#include "input/FlxMouse.hpp"
#include "play/Note.hpp"
#include "play/PlayState.hpp"
#include "save/FlxSave.hpp"
#include "screens/LoadingState.hpp"
#include "songdata/Conductor.hpp"
#include "songdata/Song.hpp"
#include "songdata/StageData.hpp"
#include "ui/FlxUI.hpp"
#include "ui/FlxUICheckBox.hpp"
#include "ui/FlxUITabMenu.hpp"
#include "ui/NoticeBar.hpp"

namespace {
constexpr uint32_t BACKGROUND_TINT = 0xFF222222;
// Health icons over the grid are this tall; the event column's arrow this square.
constexpr int ICON_HEIGHT = 45;
constexpr int EVENT_ICON_SIDE = 30;
constexpr int HELP_LINE_SPACING = 14;
}  // namespace

// The waveform and the dialog exist from construction because create() adds the waveform's layer
// and the dialog's status text to the scene.
ChartingState::ChartingState()
    : waveform(std::make_unique<ChartWaveform>()), files_(std::make_unique<EditorFileDialog>()) {
    eventStuff = ChartEditorCatalogues::builtInEvents();
}

// Defined here rather than in the header, which only forward-declares the types its unique_ptr
// members own; destroying them needs the full definitions.
ChartingState::~ChartingState() = default;

void ChartingState::create() {
    Paths::destroyLoadedImages();

    // The chart: the current one, else a new one that stays out of PlayState::SONG until the
    // editor leaves for a play screen.
    _song = PlayState::SONG ? PlayState::SONG : std::make_shared<SongFile>(ChartEditorChart::newSong());
    DiscordClient::changePresence("Chart Editor", StringTools::replace(_song->song(), "-", " "));

    auto bg = std::make_shared<FlxSprite>();
    bg->loadGraphic(Paths::image("menuDesat"));
    bg->scrollFactor.set(0, 0);
    bg->color = BACKGROUND_TINT;
    add(bg);

    gridLayer = std::make_shared<FlxTypedGroup<FlxSprite>>();
    add(gridLayer);
    // Groups draw in the order they are added: the waveform covers the grid but stays under the
    // icons, the strum line and the notes, which are added later.
    add(waveform->layer);

    auto eventIcon = std::make_shared<FlxSprite>(-GRID_SIZE - 5, -90);
    eventIcon->loadGraphic(Paths::image("eventArrow"));
    eventIcon->setGraphicSize(EVENT_ICON_SIDE, EVENT_ICON_SIDE);
    eventIcon->updateHitbox();
    leftIcon = std::make_shared<HealthIcon>("bf");
    rightIcon = std::make_shared<HealthIcon>("dad");
    for (auto& icon : {leftIcon, rightIcon}) {
        icon->scrollFactor.set(1, 1);
        // Width 0 keeps the icon's proportions while the height becomes 45; updateHitbox then
        // matches the hitbox to the scaled size.
        icon->setGraphicSize(0, ICON_HEIGHT);
        icon->updateHitbox();
    }
    add(eventIcon);
    add(leftIcon);
    add(rightIcon);
    leftIcon->setPosition(GRID_SIZE + 10, -100);
    rightIcon->setPosition(GRID_SIZE * 5.2, -100);

    curRenderedSustains = std::make_shared<FlxTypedGroup<FlxSprite>>();
    curRenderedNotes = std::make_shared<FlxTypedGroup<Note>>();
    curRenderedNoteType = std::make_shared<FlxTypedGroup<AttachedFlxText>>();
    nextRenderedSustains = std::make_shared<FlxTypedGroup<FlxSprite>>();
    nextRenderedNotes = std::make_shared<FlxTypedGroup<Note>>();

    // curSection is carried over from an earlier editor screen and may lie past the end of this
    // chart: 40 on a chart of 12 sections becomes 11. An empty chart gives 0, which the section
    // appended below makes valid.
    if (curSection >= static_cast<int>(_song->sectionCount()))
        curSection = std::max(0, static_cast<int>(_song->sectionCount()) - 1);
    FlxG::mouse.visible = true;
    if (!ClientPrefs::mainSave().isBound()) ClientPrefs::mainSave().bind("stompin", "quillhound");

    // A chart tempo the clock refuses would make every section time infinite or negative: the
    // chart takes the tempo the clock kept.
    if (!Conductor::isValidBpm(_song->bpm())) {
        Log::trace(_song->song() + ": chart tempo " + Std::string(_song->bpm()) + " refused; using " +
                   Std::string(Conductor::bpm));
        _song->setBpm(Conductor::bpm);
    }
    tempBpm = _song->bpm();
    if (const int replaced = ChartEditorChart::replaceNonSections(*_song); replaced > 0) {
        const std::string line = _song->song() + ": " + FlxStringUtil::formatCount(replaced, "section") +
                                 " of the chart not a record; shown as empty sections";
        Log::trace(line);
        NoticeBar::post(line);
    }
    // Guarantees at least one section record before anything looks up the current one. The
    // appended section is part of the chart from here on, which is why the copy for detecting
    // edits is taken only at the end of create().
    addSection();
    currentSongName = Paths::formatToSongPath(_song->song());

    // The whole type table before the grid is first drawn: drawing turns a legacy number into
    // its name through it, and a number it lacked would lose its type.
    const std::vector<std::string> types = ChartEditorCatalogues::noteTypes();
    for (size_t i = 0; i < types.size(); ++i) {
        // Two maps, one for each direction: number to name for legacy notes, name to number for
        // the reverse. If a name occurred twice, noteTypeMap would keep the later number.
        noteTypeIntMap[static_cast<int>(i)] = types[i];
        noteTypeMap[types[i]] = static_cast<int>(i);
    }

    // Needs currentSongName, set above. The decodes run on worker threads, so the screen goes on
    // building without waiting for them.
    loadAudioBuffer();
    reloadGridLayer();
    loadSong();
    Conductor::changeBPM(_song->bpm());
    Conductor::mapBPMChanges(*_song);

    bpmTxt = std::make_shared<FlxText>(1000, 50, 0, "", 16);
    bpmTxt->scrollFactor.set(0, 0);
    add(bpmTxt);

    strumLine = std::make_shared<FlxSprite>(0, 50);
    // Nine cells wide: the event column at the left plus the eight lanes.
    strumLine->makeGraphic(GRID_SIZE * 9, 4);
    add(strumLine);
    camPos = std::make_shared<FlxObject>(0, 0, 1, 1);
    camPos->setPosition(strumLine->x + CAM_OFFSET, strumLine->y);

    dummyArrow = std::make_shared<FlxSprite>();
    dummyArrow->makeGraphic(GRID_SIZE, GRID_SIZE);
    add(dummyArrow);

    // The widgets are null up to this call, so the audio set up above ran on default settings. The
    // heads and the waveform are refreshed after it, once the tabs exist.
    addTabs();

    updateHeads();
    updateWaveform();

    add(curRenderedSustains);
    add(curRenderedNotes);
    add(curRenderedNoteType);
    add(nextRenderedSustains);
    add(nextRenderedNotes);

    // A different song starts at its first section. For the same song, as after a test play,
    // curSection is kept and the view stays where it was.
    if (lastSong != currentSongName) changeSection();
    lastSong = currentSongName;

    zoomTxt = std::make_shared<FlxText>(10, 10, 0, "Zoom: 1x", 16);
    zoomTxt->scrollFactor.set(0, 0);
    add(zoomTxt);

    // The dialog's outlined message, kept left of the tab box and the help so it reads over
    // the grid and covers neither.
    files_->statusText->setFieldWidth(UI_box->x - 20);
    files_->statusText->x = 10;
    files_->statusText->y = FlxG::height - 44;
    add(files_->statusText);
    // The message was left by the previous editor screen when a load restarted it. It is static,
    // so it is cleared once shown or it would come back at the next opening.
    if (!restartMessage_.empty()) files_->showMessage(restartMessage_);
    restartMessage_.clear();

    prompt = std::make_unique<EditorUnsavedPrompt>();
    add(prompt->view);

    updateGrid();
    // After the opening's own changes (the appended section, the shown entries' forms).
    if (editedChart_.lock() != _song) unsavedEdits_ = false;
    editedChart_ = _song;
    // A copy, not a reference: later edits change the chart in place and are found by comparing
    // with this.
    savedChart_ = _song->json();
    MusicBeatState::create();
}

void ChartingState::addTabs() {
    UI_box = std::make_shared<FlxUITabMenu>(nullptr,
                                            std::vector<FlxUITabMenu::TabDef>{{"Song", "Song"},
                                                                              {"Section", "Section"},
                                                                              {"Note", "Note"},
                                                                              {"Events", "Events"},
                                                                              {"Charting", "Charting"}},
                                            true);
    UI_box->resize(UI_BOX_WIDTH, UI_BOX_HEIGHT);
    UI_box->x = FlxG::width / 2.0 + GRID_SIZE / 2.0;
    UI_box->y = 25;
    UI_box->scrollFactor.set(0, 0);

    const std::vector<std::string> lines = StringTools::split(HELP_TEXT, "\n");
    std::vector<std::shared_ptr<FlxText>> help;
    for (size_t i = 0; i < lines.size(); ++i) {
        // The spacer lines hold two tabs, which the font has no glyph for: they show blank.
        const bool spacer = lines[i].find_first_not_of('\t') == std::string::npos;
        // A line of tabs alone, or an empty one, counts as a spacer. It still gets a text object,
        // so each line keeps its 14 pixel step.
        auto line = std::make_shared<FlxText>(
            UI_box->x, UI_box->y + UI_box->height + 8 + HELP_LINE_SPACING * static_cast<double>(i), 0,
            spacer ? std::string() : lines[i], 16);
        line->setFormat(Paths::font("vcr.ttf"), 16, FlxColor::WHITE, FlxTextAlign::LEFT,
                        FlxTextBorderStyle::NONE);
        line->scrollFactor.set(0, 0);
        add(line);
        help.push_back(line);
    }
    // The box is taller than its size by the tab row, which pushes the last line off a 720 high
    // window; the lines move up into the gap under the box just enough to show it whole.
    if (!help.empty()) {
        // The first help line starts 8 pixels under the box, so room is 7 and the shift can't
        // exceed that: an overflow of 5 moves the lines up 5, an overflow of 12 only 7, and a
        // negative one leaves them in place. One pixel always remains between box and help.
        const double overflow = help.back()->y + help.back()->height - FlxG::height;
        const double room = help.front()->y - (UI_box->y + UI_box->height + 1);
        const double shift = std::clamp(overflow, 0.0, std::max(room, 0.0));
        for (const auto& line : help) line->y -= shift;
    }
    add(UI_box);

    addSongUI();
    addSectionUI();
    addNoteUI();
    addEventsUI();
    addChartingUI();
}

// Shows section `sec`, and with updateMusic also pauses both tracks and moves them to its start.
// curSection changes before the grid, the start time and the section tab are worked out. An index
// with no record falls back to section 0, with the music moved whatever the caller asked for.
void ChartingState::changeSection(int sec, bool updateMusic) {
    Log::trace("changing section" + std::to_string(sec));
    if (sectionRecord(sec)) {
        curSection = sec;
        updateGrid();
        if (updateMusic) {
            pauseInst();
            setInstTime(sectionStartTime());
            // The voices take the time read back from the instrumental, so both tracks resume from
            // the same position.
            if (vocals) {
                vocals->pause();
                vocals->setTime(instTime());
            }
            Conductor::songPosition = instTime();
            updateCurStep();
        }
        updateGrid();
        updateSectionUI();
    } else {
        // Every section is a record once the editor opened, and there is always one.
        if (sec != 0) changeSection();
        return;
    }
    // Also reached when the music was not moved; the clock then simply follows the instrumental's
    // present time.
    Conductor::songPosition = instTime();
    updateWaveform();
}

// Rewinds to the start of the current section, or of the whole song when songBeginning is set. The
// voices are aligned after that choice, so they follow whichever time won, and both tracks end up
// paused.
void ChartingState::resetSection(bool songBeginning) {
    updateGrid();
    pauseInst();
    setInstTime(sectionStartTime());
    if (songBeginning) {
        setInstTime(0);
        curSection = 0;
    }
    if (vocals) {
        vocals->pause();
        vocals->setTime(instTime());
    }
    updateCurStep();
    updateGrid();
    updateSectionUI();
    updateWaveform();
}

int ChartingState::recalculateSteps(double add) {
    BPMChangeEvent lastChange;
    const double time = instTime();
    // The last match wins, so the map has to be in time order. The comparison is strict: at
    // exactly a change's own time the change before it still counts.
    for (const BPMChangeEvent& change : Conductor::bpmChangeMap)
        if (time > change.songTime) lastChange = change;
    // Steps up to the last tempo change plus whole steps since then. With a change at 2000 ms on
    // step 16 and 125 ms per step, a time of 2300 gives floor(300 / 125) = 2, so step 18. `add`
    // shifts the time in ms before rounding down.
    curStep = lastChange.stepTime +
              Std::toInt(std::floor((time - lastChange.songTime + add) / Conductor::stepCrochet));
    updateBeat();
    return curStep;
}

// The left icon shows player 1 in a mustHitSection and player 2 otherwise, the right icon the
// other one. A missing section counts as not mustHit.
void ChartingState::updateHeads() {
    const std::string iconP1 = loadHealthIconFromCharacter(_song->player1());
    const std::string iconP2 = loadHealthIconFromCharacter(_song->player2());
    const Json::Value* section = currentSection();
    const bool mustHit = section && Json::getBool(*section, "mustHitSection");
    leftIcon->changeIcon(mustHit ? iconP1 : iconP2);
    rightIcon->changeIcon(mustHit ? iconP2 : iconP1);
}

// Looks for the character file in the mod folders, then in assets, then takes the default
// character's. A name that fails isSafeKey skips straight to the default. Returns an empty name
// when no file could be read or the text does not parse.
std::string ChartingState::loadHealthIconFromCharacter(const std::string& character) {
    const std::string path = "characters/" + character + ".json";
    std::optional<std::string> text;
    if (Paths::isSafeKey(path)) {
        const std::string modPath = Paths::modFolders(path);
        if (FileSystem::exists(modPath)) text = FileSystem::getContent(modPath);
        if (!text && FileSystem::exists("assets/" + path)) text = FileSystem::getContent("assets/" + path);
    }
    if (!text) text = FileSystem::getContent("assets/characters/" + Character::DEFAULT_CHARACTER + ".json");
    if (!text) return "";
    // A file that does not parse shows the icon's own fallback.
    auto json = Json::parse(*text, path);
    return json ? Json::getStringOr(*json, "healthicon") : "";
}

void ChartingState::leaveForTestPlay() {
    autosaveSong();
    // Recorded in the static flag because the next editor screen takes a fresh copy of the chart
    // to compare with and could no longer see these edits.
    unsavedEdits_ = hasUnsavedChanges();
    // Test play reads PlayState::SONG: a new chart must be there before it starts.
    PlayState::SONG = _song;
    // Test play begins at the start of the section shown, not at the current playback position.
    const double start = sectionStartTime();
    auto next = testPlayFactory ? testPlayFactory(start) : std::make_shared<EditorPlayState>(start);
    MusicBeatState::switchState(LoadingState::getNextState(std::move(next)));
}

void ChartingState::leaveForPlay() {
    autosaveSong();
    unsavedEdits_ = hasUnsavedChanges();
    FlxG::mouse.visible = false;
    PlayState::SONG = _song;
    // The music belongs to FlxG::sound rather than to this screen, so it has to be stopped here or
    // it could play on after the switch.
    if (FlxG::sound.music) FlxG::sound.music->stop();
    if (vocals) vocals->stop();
    StageData::loadDirectory(*_song);
    auto next = playFactory ? playFactory() : std::make_shared<PlayState>();
    MusicBeatState::switchState(LoadingState::getNextState(std::move(next)));
}

void ChartingState::destroy() {
    // Blocks until running decodes finish, so no worker is still busy when the screen is torn
    // down.
    waveform->wait();
    files_->detach();
    MusicBeatState::destroy();
}

// Returns nullptr without a chart, for an index outside the section list (-1, the empty selection,
// included) and for an element that is not an object. Otherwise the pointer leads into the chart
// itself, so writing through it edits the chart even though the method is const.
Json::Value* ChartingState::sectionRecord(int index) const {
    if (!_song || index < 0 || index >= static_cast<int>(_song->sectionCount())) return nullptr;
    Json::Value& section = _song->json()["notes"][static_cast<size_t>(index)];
    return section.is_object() ? &section : nullptr;
}

Json::Value* ChartingState::currentSection() const {
    return sectionRecord(curSection);
}

// The selection is a position and is checked again on each call, so a stale index gives nullptr
// instead of reading past the array. After an earlier entry is removed, the same index names the
// entry that followed.
Json::Value* ChartingState::selectedEntry() const {
    Json::Value* section = sectionRecord(curSelectedNote.section);
    if (!section) return nullptr;
    auto notes = section->find("sectionNotes");
    if (notes == section->end() || !notes->is_array() || curSelectedNote.index >= notes->size())
        return nullptr;
    return &(*notes)[curSelectedNote.index];
}

// Lets settings be read before the tabs have made their boxes: a null box gives the fallback.
bool ChartingState::ticked(const std::shared_ptr<FlxUICheckBox>& box, bool fallback) {
    return box ? box->checked() : fallback;
}
