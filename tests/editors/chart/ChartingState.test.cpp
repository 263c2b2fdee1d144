#include "editors/chart/ChartingState.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>
#include <thread>

#include "app/ClientPrefs.hpp"
#include "app/Paths.hpp"
#include "assets/Assets.hpp"
#include "assets/FileSystem.hpp"
#include "audio/FlxSound.hpp"
#include "audio/FlxSoundFrontEnd.hpp"
#include "characters/HealthIcon.hpp"
#include "core/DurableFile.hpp"
#include "core/FlxG.hpp"
#include "core/Log.hpp"
#include "core/MainThreadQueue.hpp"
#include "editors/EditorUnsavedPrompt.hpp"
#include "editors/FlxUIDropDownMenuCustom.hpp"
#include "editors/chart/AttachedFlxText.hpp"
#include "editors/chart/ChartEditorChart.hpp"
#include "editors/chart/ChartEditorTabs.hpp"
#include "editors/chart/EditorPlayState.hpp"
#include "gfx/FlxBitmapFrontEnd.hpp"
#include "gfx/FlxCamera.hpp"
#include "gfx/FlxSprite.hpp"
#include "gfx/FlxText.hpp"
#include "harness/Harness.hpp"
#include "harness/ScriptedInput.hpp"
#include "input/FlxKey.hpp"
#include "platform/FileChooser.hpp"
#include "platform/InputEvent.hpp"
#include "play/Note.hpp"
#include "play/PlayState.hpp"
#include "save/FlxSave.hpp"
#include "screens/CustomFadeTransition.hpp"
#include "screens/FlxTransitionableState.hpp"
#include "songdata/Conductor.hpp"
#include "songdata/Song.hpp"
#include "startup/ApplicationMain.hpp"
#include "support/CrashAtEachStep.hpp"
#include "support/GameStatics.hpp"
#include "support/SavingChooser.hpp"
#include "support/TempDir.hpp"
#include "tween/FlxTimer.hpp"
#include "tween/FlxTween.hpp"
#include "ui/FlxUI.hpp"
#include "ui/FlxUIButton.hpp"
#include "ui/FlxUICheckBox.hpp"
#include "ui/FlxUIInputText.hpp"
#include "ui/FlxUINumericStepper.hpp"
#include "ui/FlxUITabMenu.hpp"
#include "ui/FlxUIText.hpp"
#include "ui/NoticeBar.hpp"

namespace {

// Holds a save until the test answers it, as a chooser the user takes a while with.
class HeldChooser : public FileChooser {
public:
    void saveFile(const std::string&, Done done) override { pending_ = std::move(done); }
    void openFile(const std::vector<FileFilter>&, Done done) override { pending_ = std::move(done); }
    std::string name() const override { return "held"; }
    bool waiting() const { return static_cast<bool>(pending_); }
    void choose(const std::filesystem::path& path) {
        FileChooserResult result;
        result.kind = FileChooserResult::Kind::Chosen;
        result.path = path.string();
        MainThreadQueue::post([done = std::move(pending_), result] { done(result); });
        pending_ = nullptr;
    }

private:
    Done pending_;
};

// A chart of `sections` sections at 100 BPM (150 ms steps), all on the player's side.
std::shared_ptr<SongFile> fixtureChart(int sections, const std::string& name = "Fixture Song") {
    Json::Value song = Json::Value::object();
    song["song"] = name;
    song["bpm"] = 100;
    song["speed"] = 1;
    song["needsVoices"] = false;
    song["player1"] = "bf";
    song["player2"] = "dad";
    song["notes"] = Json::Value::array();
    for (int i = 0; i < sections; ++i) {
        Json::Value section = Json::Value::object();
        section["sectionNotes"] = Json::Value::array();
        section["lengthInSteps"] = 16;
        section["mustHitSection"] = true;
        song["notes"].push_back(section);
    }
    return std::make_shared<SongFile>(song);
}

class ChartingStateTest : public ::testing::Test {
protected:
    static constexpr double FRAME = 1.0 / 60.0;

    void SetUp() override {
        previousBase_ = FileSystem::baseDir();
        FileSystem::setBaseDir(VSQ_RUNTIME_DIR);
        Assets::reset();
        ASSERT_TRUE(Assets::init());
        Paths::currentModDirectory = "";
        Paths::setCurrentLevel("shared");
        FlxSave::setBaseDir(dir_.path() / "save");
        ApplicationMain::registerClasses();
        resetGameStatics();
        ChartingState::curSection = 0;
        ChartingState::lastSong.clear();
        ChartingState::testPlayFactory = nullptr;
        ChartingState::playFactory = [] { return std::make_shared<FlxState>(); };
        CustomFadeTransition::finishCallback = nullptr;
        ScriptedInput::clearDevices();
        ClientPrefs::mainSave() = FlxSave();
        chooser_ = std::make_shared<SavingChooser>();
        chooser_->folder = dir_.path();
        FileChooser::setOverride(chooser_);
    }

    void TearDown() override {
        Log::setSink(nullptr);
        state.reset();
        harness_.reset();
        while (MainThreadQueue::drain() > 0) {
        }
        FileChooser::setOverride(nullptr);
        FlxTween::globalManager.clear();
        FlxTimer::globalManager.clear();
        ScriptedInput::clearDevices();
        ChartingState::testPlayFactory = nullptr;
        ChartingState::playFactory = nullptr;
        resetGameStatics();
        FlxG::bitmap.reset();
        Paths::destroyLoadedImages(true);
        Assets::reset();
        ClientPrefs::mainSave() = FlxSave();
        FileSystem::setBaseDir(previousBase_);
    }

    // Boots the game on a new editor (no fade), on PlayState::SONG as it is.
    void open() {
        Harness::Options options;
        options.width = 1280;
        options.height = 720;
        options.pullAudio = true;
        harness_ = std::make_unique<Harness>(options);
        FlxTransitionableState::skipNextTransOut = true;
        state = std::make_shared<ChartingState>();
        ASSERT_TRUE(harness_->boot(state));
        frame();
    }
    void frame(int n = 1) { harness_->step(n, FRAME); }

    // Sends the pointer to where the main camera shows the world point.
    void moveTo(double worldX, double worldY) {
        mouseX_ = static_cast<int>(worldX - FlxG::camera->scroll.x);
        mouseY_ = static_cast<int>(worldY - FlxG::camera->scroll.y);
        ScriptedInput::sendMouseMove(mouseX_, mouseY_);
    }
    void button(bool down) { ScriptedInput::sendMouseButton(down, mouseX_, mouseY_); }
    // Hovers a frame, then clicks, as a hand does.
    void clickAt(double worldX, double worldY) {
        moveTo(worldX, worldY);
        frame();
        button(true);
        frame();
        button(false);
        frame();
    }
    void key(int code, bool down) { ScriptedInput::sendKey(code, down); }
    void tap(int code) { harness_->tapKey(code, FRAME); }
    // Types `text` as a keyboard does: each character's key goes down with its text, then up.
    void typeKeys(const std::string& text) {
        for (char c : text) {
            const int code = std::toupper(static_cast<unsigned char>(c));
            key(code, true);
            InputEvent e;
            e.type = InputEvent::Type::TextInput;
            e.text = std::string(1, c);
            ScriptedInput::send(e);
            frame();
            key(code, false);
            frame();
        }
    }
    void wheel(int steps) {
        InputEvent e;
        e.type = InputEvent::Type::MouseWheel;
        e.y = steps;
        ScriptedInput::send(e);
        frame();
    }
    // World centre of the grid cell of `lane` (-1: events) `step` steps into the shown section.
    static double cellX(int lane) { return 40 + 40 * lane + 20; }
    static double cellY(double step) { return 40 * step + 20; }

    Json::Value& notesOf(int section) { return state->_song->json()["notes"][section]["sectionNotes"]; }

    TempDir dir_;
    std::shared_ptr<SavingChooser> chooser_;
    std::unique_ptr<Harness> harness_;
    std::shared_ptr<ChartingState> state;
    std::filesystem::path previousBase_;
    int mouseX_ = 0;
    int mouseY_ = 0;
};

}  // namespace

TEST_F(ChartingStateTest, EveryOpeningKeepsTheChartAndAppendsAnEmptySection) {
    PlayState::SONG = fixtureChart(3);
    open();
    EXPECT_EQ(state->_song, PlayState::SONG) << "the chart is edited in place";
    ASSERT_EQ(state->_song->sectionCount(), 4u);
    EXPECT_EQ(Json::stringify(state->_song->json()["notes"][3]),
              R"({"lengthInSteps":16,"altAnim":false,"typeOfSection":0,"sectionNotes":[],"bpm":100,)"
              R"("changeBPM":false,"mustHitSection":true})");
    EXPECT_EQ(state->UI_box->selectedTabId(), "Charting");
    EXPECT_EQ(state->UI_box->numTabs(), 5);
    harness_.reset();
    open();
    EXPECT_EQ(state->_song->sectionCount(), 5u) << "reopened on the same chart";
    harness_.reset();

    PlayState::SONG = fixtureChart(0);
    open();
    EXPECT_EQ(state->_song->sectionCount(), 1u);
    harness_.reset();

    // No chart: a new one, kept out of PlayState::SONG until the editor leaves.
    PlayState::SONG = nullptr;
    open();
    EXPECT_EQ(state->_song->song(), "Test");
    EXPECT_EQ(state->_song->sectionCount(), 1u);
    EXPECT_EQ(PlayState::SONG, nullptr);
    EXPECT_EQ(state->fileMessage(), "");
}

TEST_F(ChartingStateTest, NotesStandAtTheirTimeOnTheGridAtEveryZoom) {
    PlayState::SONG = fixtureChart(3);
    // 150 ms steps: 4 steps into section 0, and the first step of section 1 (2400 ms).
    PlayState::SONG->json()["notes"][0]["sectionNotes"] =
        *Json::parse(R"([[600, 1, 0], [1000, 5, 0, 2], [1100, 2, 0, ""], [300, 3, 0, "Mystery"],
                                  [0, -1, "Hey!", "bf", "0.6"], [1500, 0, 10]])");
    (*PlayState::SONG).json()["notes"][1]["sectionNotes"] = *Json::parse("[[2400, 1, 0]]");
    (*PlayState::SONG).json()["notes"][1]["mustHitSection"] = false;
    open();

    struct Case {
        int zoomIndex;
        double noteY;
        double nextY;
    };
    for (const Case& c : {Case{1, 160, 640}, Case{2, 320, 1280}}) {
        state->curZoom = c.zoomIndex;
        state->updateZoom();
        auto& notes = state->curRenderedNotes->members;
        ASSERT_EQ(notes.size(), 6u);
        EXPECT_DOUBLE_EQ(notes[0]->y, c.noteY) << "zoom index " << c.zoomIndex;
        EXPECT_DOUBLE_EQ(notes[0]->x, 80);
        ASSERT_EQ(state->nextRenderedNotes->members.size(), 1u);
        EXPECT_DOUBLE_EQ(state->nextRenderedNotes->members[0]->y, c.nextY);
        // The next section's side differs: its lane 1 moves to the other half.
        EXPECT_DOUBLE_EQ(state->nextRenderedNotes->members[0]->x, 80 + 160);
        EXPECT_DOUBLE_EQ(state->nextRenderedNotes->members[0]->alpha, 0.6);
    }
    EXPECT_EQ(state->zoomTxt->text(), "Zoom: 2x");
    EXPECT_EQ(state->gridHeight(), 2560);

    // Shown entries are normalised in the chart itself.
    EXPECT_EQ(Json::stringify(notesOf(0)[1]), R"([1000,5,0,"Alt Animation"])");
    EXPECT_EQ(Json::stringify(notesOf(0)[2]), R"([1100,2,0])");
    std::vector<std::string> labels;
    for (const auto& label : state->curRenderedNoteType->members) labels.push_back(label->text());
    EXPECT_EQ(labels, (std::vector<std::string>{"2", "?", "Event: Hey! (0 ms)\nValue 1: bf\nValue 2: 0.6"}));
    // A short sustain still shows a tail of half a cell plus half a step: 30 at zoom 0.5, where
    // its own length would give 1 pixel.
    state->curZoom = 0;
    state->updateZoom();
    ASSERT_EQ(state->curRenderedSustains->members.size(), 1u);
    EXPECT_EQ(state->curRenderedSustains->members[0]->height, 20 + 10);
}

TEST_F(ChartingStateTest, TheLargestZoomDrawsTheGridInTiles) {
    PlayState::SONG = fixtureChart(2);
    open();
    state->curZoom = static_cast<int>(ChartingState::zoomList.size()) - 1;
    state->updateZoom();
    EXPECT_EQ(state->gridHeight(), 30720);
    double grid = 0, cover = 0, bars = 0;
    for (const auto& sprite : state->gridLayer->members) {
        EXPECT_LE(sprite->frameHeight, ChartingState::GRID_TILE_HEIGHT);
        if (sprite->frameWidth == 360) (sprite->alpha < 1 ? cover : grid) += sprite->height;
        if (sprite->frameWidth == 2) bars += sprite->height;
    }
    EXPECT_DOUBLE_EQ(grid, 30720);
    EXPECT_DOUBLE_EQ(cover, 15360);
    EXPECT_DOUBLE_EQ(bars, 2 * 30720);
}

TEST_F(ChartingStateTest, APointerThatMovesAndPressesInOneFrameAddsWhereItPressed) {
    PlayState::SONG = fixtureChart(2);
    open();
    moveTo(cellX(0), cellY(0));
    frame();
    // A jump to another row and the press arrive together, as from a tablet or a fast hand.
    moveTo(cellX(3), cellY(9));
    button(true);
    frame();
    button(false);
    frame();
    ASSERT_EQ(notesOf(0).size(), 1u);
    EXPECT_EQ(Json::stringify(notesOf(0)[0]),
              Json::stringify(Json::Value::array({9 * Conductor::stepCrochet, 3, 0})));
}

TEST_F(ChartingStateTest, ClicksAddSelectAndDeleteEntries) {
    PlayState::SONG = fixtureChart(2);
    open();
    const double step = Conductor::stepCrochet;  // 150 ms

    // A click on an empty cell adds a plain note and selects it.
    clickAt(cellX(2), cellY(4));
    ASSERT_EQ(notesOf(0).size(), 1u);
    EXPECT_EQ(Json::stringify(notesOf(0)[0]), Json::stringify(Json::Value::array({4 * step, 2, 0})));
    EXPECT_EQ(state->curSelectedNote.index, 0u);

    // With Control: the same direction on the other side as well; the first one is selected.
    key(FlxKey::CONTROL, true);
    clickAt(cellX(1), cellY(8));
    key(FlxKey::CONTROL, false);
    frame();
    ASSERT_EQ(notesOf(0).size(), 3u);
    EXPECT_EQ(Json::stringify(notesOf(0)[1]), Json::stringify(Json::Value::array({8 * step, 1, 0})));
    EXPECT_EQ(Json::stringify(notesOf(0)[2]), Json::stringify(Json::Value::array({8 * step, 5, 0})));
    EXPECT_EQ(state->curSelectedNote.index, 1u);

    // The event column gives a single event, even with Control.
    key(FlxKey::CONTROL, true);
    clickAt(cellX(-1), cellY(2));
    key(FlxKey::CONTROL, false);
    frame();
    ASSERT_EQ(notesOf(0).size(), 4u);
    EXPECT_EQ(Json::stringify(notesOf(0)[3]),
              Json::stringify(Json::Value::array({2 * step, -1, "", "", ""})));

    // Control-click on a note selects it; E and Q lengthen and shorten it, never below 0.
    key(FlxKey::CONTROL, true);
    clickAt(cellX(2), cellY(4));
    key(FlxKey::CONTROL, false);
    frame();
    EXPECT_EQ(state->curSelectedNote.index, 0u);
    tap(FlxKey::E);
    EXPECT_DOUBLE_EQ(notesOf(0)[0][2].get<double>(), step);
    notesOf(0)[0][2] = 100;
    tap(FlxKey::Q);
    EXPECT_DOUBLE_EQ(notesOf(0)[0][2].get<double>(), 0);

    // A plain click on it deletes it and the selection goes with it.
    clickAt(cellX(2), cellY(4));
    ASSERT_EQ(notesOf(0).size(), 3u);
    EXPECT_EQ(state->selectedEntry(), nullptr);
    // The twin on lane 5 (drawn on the right half) is deleted by its own click.
    clickAt(cellX(5), cellY(8));
    ASSERT_EQ(notesOf(0).size(), 2u);
    EXPECT_EQ(Json::stringify(notesOf(0)[0]), Json::stringify(Json::Value::array({8 * step, 1, 0})));
}

TEST_F(ChartingStateTest, KeysMoveTheClockSectionsZoomAndTabs) {
    PlayState::SONG = fixtureChart(3);  // and the one opening adds
    open();
    ASSERT_DOUBLE_EQ(Conductor::stepCrochet, 150);

    state->setInstTime(3000);
    frame();
    wheel(1);
    EXPECT_NEAR(state->instTime(), 3000 - 60, 1e-6) << "a wheel step moves back 0.4 of a step";
    EXPECT_FALSE(state->instPlaying());

    struct Hold {
        int modifier;
        double moved;
    };
    // One second of S at 60 frames per second.
    for (const Hold& h : {Hold{FlxKey::CONTROL, 175}, Hold{FlxKey::SHIFT, 2800}, Hold{0, 700}}) {
        state->setInstTime(1000);
        frame();
        if (h.modifier) key(h.modifier, true);
        key(FlxKey::S, true);
        frame(60);
        key(FlxKey::S, false);
        if (h.modifier) key(h.modifier, false);
        frame();
        EXPECT_NEAR(state->instTime(), 1000 + h.moved, 1e-6) << h.modifier;
    }

    struct Nav {
        int key;
        bool shift;
        int from;
        int to;
    };
    const Nav navs[] = {{FlxKey::LEFT, false, 0, 3}, {FlxKey::D, false, 1, 2},    {FlxKey::A, false, 2, 1},
                        {FlxKey::RIGHT, true, 3, 0}, {FlxKey::RIGHT, true, 0, 0}, {FlxKey::LEFT, true, 1, 0}};
    for (const Nav& n : navs) {
        state->changeSection(n.from);
        frame();
        if (n.shift) key(FlxKey::SHIFT, true);
        tap(n.key);
        if (n.shift) key(FlxKey::SHIFT, false);
        frame();
        EXPECT_EQ(ChartingState::curSection, n.to) << n.key << " from " << n.from;
        EXPECT_NEAR(state->instTime(), state->sectionStartTime(), 1e-6) << "the music moves with the section";
    }

    tap(FlxKey::Z);
    EXPECT_EQ(state->zoomTxt->text(), "Zoom: 0.5x");
    tap(FlxKey::Z);
    EXPECT_EQ(state->curZoom, 0);
    tap(FlxKey::X);
    EXPECT_EQ(state->zoomTxt->text(), "Zoom: 1x");

    // Tabs in name order: Charting 0, Events 1, Note 2, Section 3, Song 4.
    struct Tab {
        const char* from;
        bool shift;
        const char* to;
    };
    const Tab tabs[] = {{"Charting", false, "Events"},  {"Note", false, "Charting"},
                        {"Section", false, "Charting"}, {"Song", false, "Charting"},
                        {"Note", true, "Events"},       {"Charting", true, "Note"},
                        {"Song", true, "Section"}};
    for (const Tab& t : tabs) {
        state->UI_box->setSelectedTabId(t.from);
        if (t.shift) key(FlxKey::SHIFT, true);
        tap(FlxKey::TAB);
        if (t.shift) key(FlxKey::SHIFT, false);
        frame();
        EXPECT_EQ(state->UI_box->selectedTabId(), t.to) << t.from << (t.shift ? " shift" : "");
    }
}

TEST_F(ChartingStateTest, ATitleFieldWithTheFocusKeepsTheKeysFromActing) {
    PlayState::SONG = fixtureChart(2);
    open();
    state->setInstTime(1000);
    state->UI_songTitle->setHasFocus(true);
    frame();
    key(FlxKey::S, true);
    frame(30);
    key(FlxKey::S, false);
    frame();
    EXPECT_DOUBLE_EQ(state->instTime(), 1000);
    EXPECT_TRUE(FlxG::sound.volumeUpKeys.empty());
    EXPECT_TRUE(FlxG::sound.muteKeys.empty());
    // A click on the grid still edits.
    clickAt(cellX(0), cellY(1));
    EXPECT_EQ(notesOf(0).size(), 1u);
    // Enter only takes the focus away; then the keys and volume keys work again.
    state->UI_songTitle->setHasFocus(true);
    frame();
    tap(FlxKey::ENTER);
    EXPECT_FALSE(state->UI_songTitle->hasFocus());
    EXPECT_EQ(FlxG::game->state(), state.get()) << "Enter did not leave the editor";
    frame();
    EXPECT_FALSE(FlxG::sound.volumeUpKeys.empty());
}

TEST_F(ChartingStateTest, ASongWithoutInstrumentalPlaysSilentlyForTheChartsLength) {
    PlayState::SONG = fixtureChart(2, "No Such Song");
    open();
    EXPECT_DOUBLE_EQ(state->instLength(), 7200) << "the two sections and the one opening added";
    tap(FlxKey::SPACE);
    EXPECT_TRUE(state->instPlaying());
    const double before = state->instTime();
    frame(30);
    EXPECT_NEAR(state->instTime() - before, 500, 1e-6);
    tap(FlxKey::SPACE);
    EXPECT_FALSE(state->instPlaying());
    // The silent song ends with the chart: playing on past it goes back to the start.
    state->changeSection(2);
    state->setInstTime(7000);
    tap(FlxKey::SPACE);
    frame(30);
    EXPECT_EQ(ChartingState::curSection, 0);
    EXPECT_EQ(state->_song->sectionCount(), 3u);
}

TEST_F(ChartingStateTest, PlayingPastTheLastSectionAppendsOne) {
    PlayState::SONG = fixtureChart(2, "Tutorial");
    open();
    ASSERT_EQ(state->_song->sectionCount(), 3u);
    state->changeSection(2);
    state->setInstTime(7000);
    tap(FlxKey::SPACE);
    ASSERT_TRUE(state->instPlaying());
    frame(60);
    EXPECT_EQ(state->_song->sectionCount(), 4u) << "appended as the strum line crossed into it";
    EXPECT_EQ(ChartingState::curSection, 3);
}

TEST_F(ChartingStateTest, LeavingAutosavesAndHandsTheChartOn) {
    PlayState::SONG = nullptr;
    double testPlayStart = -1;
    ChartingState::testPlayFactory = [&](double start) {
        testPlayStart = start;
        return std::make_shared<FlxState>();
    };
    open();
    state->changeSection(0);
    clickAt(cellX(3), cellY(2));
    tap(FlxKey::ESCAPE);
    // Test play reads PlayState::SONG: it must be the chart on screen, also a new one.
    EXPECT_NE(PlayState::SONG, nullptr);
    EXPECT_EQ(testPlayStart, 0);
    auto autosave = ClientPrefs::mainSave().getString("autosave");
    ASSERT_TRUE(autosave);
    EXPECT_EQ(autosave->find('\n'), std::string::npos);
    auto reread = Song::parseJSONshit(*autosave);
    ASSERT_TRUE(reread);
    EXPECT_EQ(Json::stringify(reread->json()["notes"][0]["sectionNotes"]), R"([[200,3,0]])");
    // Flushed: a fresh slot reads it back.
    FlxSave fresh;
    ASSERT_TRUE(fresh.bind("stompin", "quillhound"));
    EXPECT_EQ(fresh.getString("autosave"), autosave);
}

TEST_F(ChartingStateTest, LoadAutosaveBringsBackTheChartAndKeepsTheOneItReplaced) {
    PlayState::SONG = fixtureChart(1);
    open();
    state->loadAutosave();
    EXPECT_EQ(state->fileMessage(), "There is no autosave yet");
    EXPECT_EQ(state->_song->song(), "Fixture Song");

    ClientPrefs::mainSave().set("autosave", "{not json");
    state->loadAutosave();
    EXPECT_EQ(state->fileMessage(), "The autosave cannot be read; nothing changed");

    auto saved = fixtureChart(2, "Foo");
    saved->setValidScore(false);
    ClientPrefs::mainSave().set("autosave", R"({"song":)" + Json::stringify(saved->json()) + "}");
    state->loadAutosave();
    frame(60);  // the fade-out, then the new screen
    auto* now = dynamic_cast<ChartingState*>(FlxG::game->state());
    ASSERT_NE(now, nullptr);
    ASSERT_NE(now, state.get()) << "the editor restarted";
    EXPECT_EQ(now->_song->song(), "Foo");
    EXPECT_TRUE(now->_song->validScore());
    EXPECT_EQ(now->fileMessage(), "Loaded the autosave of \"Foo\"");
    // Only leaving writes the autosave: loading it twice loads the same chart.
    auto kept = Song::parseJSONshit(*ClientPrefs::mainSave().getString("autosave"));
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->song(), "Foo");
}

TEST_F(ChartingStateTest, FileOperationsRefuseWhatTheyCannotDoAndSay) {
    PlayState::SONG = fixtureChart(1, "../../etc");
    open();
    state->loadJson(state->_song->song());
    EXPECT_EQ(state->fileMessage(), "Cannot load \"../../etc\": the name must stay inside data/");
    state->_song->setSong("No Such Song");
    notesOf(0) = *Json::parse(R"([[10, -1, "Keep", "", ""]])");
    state->loadEvents();
    EXPECT_EQ(state->fileMessage(),
              "No events file data/no-such-song/events.json; the events stay as they were");
    state->loadJson("No Such Song");
    EXPECT_EQ(state->fileMessage(), "No readable chart data/no-such-song/no-such-song.json; nothing changed");
    EXPECT_EQ(Json::stringify(notesOf(0)), R"([[10,-1,"Keep","",""]])");
    EXPECT_EQ(FlxG::game->state(), state.get());
}

TEST_F(ChartingStateTest, SaveHandsTheChartTextToTheSaveDialog) {
    PlayState::SONG = fixtureChart(2, "Tutorial Remix");
    open();
    state->addSection();
    notesOf(0) = *Json::parse(R"([[10, -1, "Hey!", "bf", ""], [300, 1, 0]])");
    state->saveLevel();
    frame(2);
    state->saveEvents();
    frame(2);
    ASSERT_EQ(chooser_->asked, (std::vector<std::string>{"tutorial-remix.json", "events.json"}));
    auto chart = Song::parseJSONshit(readFile(dir_.path() / "tutorial-remix.json"));
    ASSERT_TRUE(chart);
    EXPECT_EQ(chart->sectionCount(), 4u) << "every section there is: the two, the opening's, the one added";
    auto events = Song::parseJSONshit(readFile(dir_.path() / "events.json"));
    ASSERT_TRUE(events);
    EXPECT_EQ(Json::stringify(events->json()["notes"][0]["sectionNotes"]), R"([[10,-1,"Hey!","bf",""]])");
}

// A chart the game's reader would refuse is still written (it is the user's work) and the user is
// told it will not load.
TEST_F(ChartingStateTest, SavingAChartTooLargeToPlayWritesItAndSaysItWillNotLoad) {
    PlayState::SONG = fixtureChart(2, "Big Song");
    open();
    NoticeBar::clear();
    state->saveLevel();
    frame(2);
    EXPECT_TRUE(NoticeBar::lines().empty()) << "a chart of normal size saves quietly";
    notesOf(1) = Json::Value::array({Json::Value::array({0, 1, 0, std::string(Json::MAX_TEXT_BYTES, 'x')})});
    state->saveLevel();
    frame(2);
    EXPECT_EQ(NoticeBar::lines(),
              (std::vector<std::string>{"This chart is larger than the game reads (16 MB): it is saved, "
                                        "but the game cannot load it"}));
    EXPECT_GT(std::filesystem::file_size(dir_.path() / "big-song.json"), Json::MAX_TEXT_BYTES);
    NoticeBar::clear();
}

namespace {

// What a widget does when the user changes it: its own callback, then its event to the screen.
void change(const std::shared_ptr<FlxUINumericStepper>& stepper, double value) {
    stepper->setValue(value);
    FlxUI::event(FlxUINumericStepper::CHANGE_EVENT, stepper.get(), stepper->value());
}
void click(const std::shared_ptr<FlxUICheckBox>& box) {
    box->setChecked(!box->checked());
    if (box->callback) box->callback();
    FlxUI::event(FlxUICheckBox::CLICK_EVENT, box.get(), box->checked());
}
void type(const std::shared_ptr<FlxUIInputText>& field, const std::string& text) {
    field->setText(text);
    FlxUI::event(FlxUIInputText::CHANGE_EVENT, field.get(), text);
}
void choose(const std::shared_ptr<FlxUIDropDownMenuCustom>& list, int index) {
    list->setSelectedId(std::to_string(index));
    if (list->callback) list->callback(std::to_string(index));
}

TEST_F(ChartingStateTest, TheTabsShowTheChartAndTheirCatalogues) {
    PlayState::SONG = fixtureChart(2);
    PlayState::SONG->json()["stage"] = "stage";
    PlayState::SONG->json()["player3"] = "gf";
    open();
    ChartSongTab& song = *state->songTab;
    EXPECT_DOUBLE_EQ(song.bpm->value(), 100);
    EXPECT_DOUBLE_EQ(song.speed->value(), 1);
    EXPECT_FALSE(song.voices->checked());
    EXPECT_EQ(song.boyfriend->selectedLabel(), "bf");
    EXPECT_EQ(song.opponent->selectedLabel(), "dad");
    EXPECT_EQ(song.girlfriend->selectedLabel(), "gf");
    EXPECT_EQ(state->stageDropDown->selectedLabel(), "stage");
    EXPECT_DOUBLE_EQ(state->stepperLength->value(), 16);
    EXPECT_TRUE(state->check_mustHitSection->checked());
    EXPECT_DOUBLE_EQ(state->stepperSusLength->stepSize, 75) << "half a step of the chart's tempo";
    EXPECT_DOUBLE_EQ(state->stepperSusLength->max, 150 * 32);
    EXPECT_EQ(state->noteTypeMap.at("Hurt Note"), 4);
    EXPECT_EQ(state->eventStuff.size(), 13u);
    EXPECT_EQ(state->descText->text(), "Nothing. Yep, that's right.");
    EXPECT_DOUBLE_EQ(state->metronomeStepper->value(), 100);
    // Every field blocks the keys while typing, every list while open.
    EXPECT_EQ(state->blockPressWhileTypingOn.size(), 6u);
    EXPECT_EQ(state->blockPressWhileScrolling.size(), 6u);

    // Another section shows its values; its own tempo whatever "changeBPM" holds.
    state->_song->json()["notes"][1]["lengthInSteps"] = 12;
    state->_song->json()["notes"][1]["mustHitSection"] = false;
    state->_song->json()["notes"][1]["bpm"] = 90;
    state->changeSection(1);
    EXPECT_DOUBLE_EQ(state->stepperLength->value(), 12);
    EXPECT_FALSE(state->check_mustHitSection->checked());
    EXPECT_DOUBLE_EQ(state->stepperSectionBPM->value(), 90);
}

TEST_F(ChartingStateTest, WidgetEventsChangeTheChartThroughOneTable) {
    PlayState::SONG = fixtureChart(3);
    open();
    ChartSongTab& song = *state->songTab;

    // The tempo: the clock at once, the chart in the next frame.
    change(song.bpm, 120);
    EXPECT_DOUBLE_EQ(Conductor::stepCrochet, 125);
    EXPECT_DOUBLE_EQ(state->_song->bpm(), 100);
    frame();
    EXPECT_DOUBLE_EQ(state->_song->bpm(), 120);

    change(song.speed, 2.5);
    EXPECT_DOUBLE_EQ(state->_song->speed(), 2.5);
    change(state->stepperLength, 12);
    EXPECT_EQ(Json::stringify(state->_song->json()["notes"][0]["lengthInSteps"]), "12");
    change(state->stepperSectionBPM, 90);
    EXPECT_DOUBLE_EQ(state->_song->json()["notes"][0]["bpm"].get<double>(), 90);

    // Section boxes: "Must hit section" redraws and swaps the icons, the others only write.
    const std::string leftBefore = state->leftIcon->getCharacter();
    click(state->check_mustHitSection);
    EXPECT_FALSE(state->_song->json()["notes"][0]["mustHitSection"].get<bool>());
    EXPECT_NE(state->leftIcon->getCharacter(), leftBefore);
    click(state->check_altAnim);
    EXPECT_TRUE(state->_song->json()["notes"][0]["altAnim"].get<bool>());
    click(state->check_changeBPM);
    EXPECT_TRUE(state->_song->json()["notes"][0]["changeBPM"].get<bool>());
    EXPECT_DOUBLE_EQ(state->stepperSectionBPM->value(), 90) << "the tempo stepper is not touched";
    click(song.voices);
    EXPECT_TRUE(state->_song->needsVoices());

    type(state->noteSplashesInputText, "sparkles");
    EXPECT_EQ(state->_song->json()["splashSkin"], "sparkles");
    type(state->noteSkinInputText, "shiny");
    EXPECT_FALSE(state->_song->json().contains("arrowSkin")) << "only Change Notes takes the texture";
    type(state->UI_songTitle, "Renamed");
    EXPECT_EQ(state->_song->song(), "Fixture Song") << "the title is taken by the frame, not the event";

    // The selected entry: notes take a sustain, events their values; the other kind is left alone.
    notesOf(0) = *Json::parse(R"([[300, 1, 0], [600, -1, "Hey!", "", ""]])");
    state->curSelectedNote = {0, 1};
    change(state->stepperSusLength, 300);
    EXPECT_DOUBLE_EQ(state->stepperSusLength->value(), 0) << "an event takes no sustain";
    type(state->value1InputText, "bf");
    type(state->value2InputText, "0.5");
    EXPECT_EQ(Json::stringify(notesOf(0)[1]), R"([600,-1,"Hey!","bf","0.5"])");
    state->curSelectedNote = {0, 0};
    change(state->stepperSusLength, 300);
    type(state->value1InputText, "gf");
    EXPECT_EQ(Json::stringify(notesOf(0)[0]), "[300,1,300]");
    state->curSelectedNote = {};
    change(state->stepperSusLength, 150);
    EXPECT_DOUBLE_EQ(state->stepperSusLength->value(), 0) << "nothing selected";
}

TEST_F(ChartingStateTest, TheTimeFieldGivesTheEntryEveryTypedTimeInItsOwnSection) {
    PlayState::SONG = fixtureChart(3);
    open();
    notesOf(0) = *Json::parse(R"([[300, 1, 0], [600, 2, 0]])");
    state->curSelectedNote = {0, 0};
    struct Case {
        const char* typed;
        const char* entry;
    };
    // Text that is no number moves the entry to 0; a number followed by more is that number.
    const Case cases[] = {
        {"abc", "[0,1,0]"},         {"", "[0,1,0]"},      {"-", "[0,1,0]"}, {"12abc", "[12,1,0]"},
        {"1234.5", "[1234.5,1,0]"}, {"1e999", "[0,1,0]"}, {"5", "[5,1,0]"}, {"50", "[50,1,0]"},
        {"5000", "[5000,1,0]"}};
    for (const Case& c : cases) {
        type(state->strumTimeInputText, c.typed);
        ASSERT_EQ(notesOf(0).size(), 2u) << c.typed << ": the entry stays in its section";
        EXPECT_EQ(Json::stringify(notesOf(0)[0]), c.entry) << c.typed;
    }
    EXPECT_TRUE(notesOf(2).empty());
    EXPECT_EQ(state->selectedEntry(), &notesOf(0)[0]);
}

TEST_F(ChartingStateTest, SectionButtonsCopyPasteSwapAndClear) {
    PlayState::SONG = fixtureChart(7);
    open();
    ChartSectionTab& tab = *state->sectionTab;
    notesOf(2) = *Json::parse(R"([[4900, 1, 0, "Hurt Note"], [5000, 6, 150], [5100, -1, "Hey!", "bf", ""]])");

    state->changeSection(2);
    tab.copySection();
    state->changeSection(5);
    tab.pasteSection();
    // 3 sections of 16 steps of 150 ms later; the redraw drops the null type again.
    EXPECT_EQ(Json::stringify(notesOf(5)),
              R"([[12100,1,0,"Hurt Note"],[12200,6,150],[12300,-1,"Hey!","bf",""]])");

    state->changeSection(2);
    tab.clearSection();
    EXPECT_TRUE(notesOf(2).empty());
    tab.pasteSection();
    EXPECT_EQ(notesOf(2).size(), 3u) << "the copy outlives a clear";

    tab.swapSection();
    EXPECT_EQ(notesOf(2)[0][1], 5);
    EXPECT_EQ(notesOf(2)[1][1], 2);
    EXPECT_EQ(notesOf(2)[2][1], -1);
    tab.swapSection();
    EXPECT_EQ(notesOf(2)[0][1], 1);

    struct CopyLast {
        int from;
        int n;
        int target;
        size_t added;
    };
    // n 1 in section 3 copies section 2; n 4 in section 2 reaches section 4 from section 0; n 0
    // doubles the section once; a count past the chart does nothing.
    for (const CopyLast& c :
         {CopyLast{3, 1, 3, 3}, CopyLast{2, 4, 4, 0}, CopyLast{6, 0, 6, 0}, CopyLast{1, 9, 1, 0}}) {
        state->changeSection(c.from);
        const size_t before = notesOf(c.target).size();
        tab.countStepper->setValue(c.n);
        tab.copyLastSection();
        EXPECT_EQ(notesOf(c.target).size(), before + c.added) << c.from << " " << c.n;
    }
    EXPECT_DOUBLE_EQ(notesOf(3)[0][0].get<double>(), 4900 + 2400);
    notesOf(6) = *Json::parse(R"([[14500, 0, 0]])");
    state->changeSection(6);
    tab.countStepper->setValue(0);
    tab.copyLastSection();
    EXPECT_EQ(notesOf(6).size(), 2u);
}

TEST_F(ChartingStateTest, SongNoteAndEventListsChangeWhatTheyName) {
    PlayState::SONG = fixtureChart(2);
    open();
    ChartSongTab& song = *state->songTab;
    ASSERT_GE(song.characters.size(), 3u);
    choose(song.girlfriend, 2);
    EXPECT_EQ(state->_song->json()["player3"], song.characters[2]);
    choose(song.opponent, 0);
    EXPECT_EQ(state->_song->player2(), song.characters[0]);
    choose(state->stageDropDown, static_cast<int>(song.stages.size()) - 1);
    EXPECT_EQ(state->_song->json()["stage"], song.stages.back());

    notesOf(0) = *Json::parse(R"([[300, 1, 0], [600, -1, "", "", ""]])");
    state->curSelectedNote = {0, 0};
    choose(state->noteTypeDropDown, 4);
    EXPECT_EQ(Json::stringify(notesOf(0)[0]), R"([300,1,0,"Hurt Note"])");
    choose(state->eventDropDown, 1);
    EXPECT_EQ(Json::stringify(notesOf(0)[0]), R"([300,1,0,"Hurt Note"])") << "a note has no event name";
    EXPECT_EQ(state->descText->text().substr(0, 14), "Plays the \"Hey");
    choose(state->noteTypeDropDown, 0);
    EXPECT_EQ(Json::stringify(notesOf(0)[0]), "[300,1,0]") << "the plain type is dropped by the redraw";
    EXPECT_EQ(state->currentType, 0);

    state->curSelectedNote = {0, 1};
    choose(state->eventDropDown, 12);
    EXPECT_EQ(notesOf(0)[1][2], "Change Character");
    choose(state->noteTypeDropDown, 3);
    EXPECT_EQ(notesOf(0)[1][2], "Change Character") << "an event has no note type";
    EXPECT_EQ(state->currentType, 3) << "new notes take the type chosen";

    // Clear notes leaves the events, Clear events the notes.
    ChartEditorChart::clearNotes(*state->_song);
    EXPECT_EQ(Json::stringify(notesOf(0)), R"([[600,-1,"Change Character","",""]])");
    notesOf(0).push_back(*Json::parse("[10, 2, 0]"));
    // Null entries and entries without a lane are neither.
    notesOf(0).push_back(nullptr);
    notesOf(0).push_back(*Json::parse("[20]"));
    notesOf(0).push_back(*Json::parse("[30, null, \"x\"]"));
    state->clearEvents();
    EXPECT_EQ(Json::stringify(notesOf(0)), R"([[10,2,0],null,[20],[30,null,"x"]])");
    ChartEditorChart::clearNotes(*state->_song);
    EXPECT_EQ(Json::stringify(notesOf(0)), R"([null,[20],[30,null,"x"]])");

    // Reload Audio reads the title field, not the chart.
    state->UI_songTitle->setText("My Song");
    state->reloadAudio();
    EXPECT_EQ(state->currentSongName, "my-song");
}

TEST_F(ChartingStateTest, MuteAndVolumeStepperShareTheInstrumentalsVolume) {
    PlayState::SONG = fixtureChart(1);
    open();
    EXPECT_DOUBLE_EQ(state->instVolume->value(), 0.6);
    click(state->check_mute_inst);
    EXPECT_DOUBLE_EQ(state->instVolumeLevel(), 0);
    change(state->instVolume, 0.5);
    EXPECT_DOUBLE_EQ(state->instVolumeLevel(), 0.5) << "the stepper makes it heard again";
    click(state->check_mute_inst);
    EXPECT_DOUBLE_EQ(state->instVolumeLevel(), 1) << "unmuting sets full volume";
    EXPECT_DOUBLE_EQ(state->instVolume->value(), 0.5) << "the stepper keeps showing its value";
    change(state->voicesVolume, 0.3);
    EXPECT_DOUBLE_EQ(state->vocals->volume(), 0.3);
    click(state->chartingTab->muteVocals);
    EXPECT_DOUBLE_EQ(state->vocals->volume(), 0);
}

}  // namespace

TEST_F(ChartingStateTest, ASaveConfirmedAfterTheEditorIsGoneIsStillWritten) {
    auto held = std::make_shared<HeldChooser>();
    FileChooser::setOverride(held);
    PlayState::SONG = fixtureChart(2, "Tutorial");
    open();
    notesOf(0) = *Json::parse("[[300, 1, 0]]");
    state->saveLevel();
    frame();
    ASSERT_TRUE(held->waiting());
    // Escape goes to test play while the chooser is still open; nothing holds the editor then.
    tap(FlxKey::ESCAPE);
    frame(60);
    EXPECT_NE(dynamic_cast<EditorPlayState*>(FlxG::game->state()), nullptr);
    state.reset();
    held->choose(dir_.path() / "late.json");
    frame();
    auto written = Song::parseJSONshit(readFile(dir_.path() / "late.json"));
    ASSERT_TRUE(written) << "what the user chose is written";
    EXPECT_EQ(Json::stringify(written->json()["notes"][0]["sectionNotes"]), "[[300,1,0]]");

    // A write that fails after the editor is gone shows on the screen that is up.
    open();
    state->saveEvents();
    frame();
    tap(FlxKey::ENTER);
    frame(60);
    FlxState* play = FlxG::game->state();
    ASSERT_NE(play, state.get());
    state.reset();
    held->choose(dir_.path() / "no-such-folder" / "events.json");
    frame();
    bool shown = false;
    for (const auto& member : play->members)
        if (auto* text = dynamic_cast<FlxText*>(member.get()))
            shown = shown || (text->visible && text->text().find("Could not save the file") == 0);
    EXPECT_TRUE(shown);
}

TEST_F(ChartingStateTest, SectionTemposTheClockRefusesLeaveTheGridWhereItWas) {
    struct Case {
        double tempo;
        bool refused;
        int section;  // where the paused editor settles
        size_t sections;
    };
    // The second section changes tempo; the editor is paused at 10 s, past the chart's end
    // (2 sections of 2.4 s). A refused tempo counts as none, so the grid scrolls on at 100 BPM
    // and stops at the section holding 10 s; a tiny one makes that section last for ever.
    const Case cases[] = {{-5, true, 4, 5}, {0, true, 4, 5}, {std::nan(""), true, 4, 5}, {1e-9, false, 1, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tempo);
        std::vector<std::string> logged;
        Log::setSink([&](const std::string& line) { logged.push_back(line); });
        PlayState::SONG = fixtureChart(2, "Tutorial");
        PlayState::SONG->json()["notes"][1]["changeBPM"] = true;
        PlayState::SONG->json()["notes"][1]["bpm"] = c.tempo;
        ChartingState::lastSong.clear();
        open();
        state->setInstTime(10000);
        frame(60);
        const size_t settled = state->_song->sectionCount();
        frame(120);
        EXPECT_EQ(state->_song->sectionCount(), settled) << "no section is appended frame after frame";
        EXPECT_EQ(settled, c.sections);
        EXPECT_EQ(ChartingState::curSection, c.section);
        EXPECT_GE(state->strumLine->y, 0);
        EXPECT_LE(state->strumLine->y, state->gridHeight() / 2.0);
        EXPECT_TRUE(std::isfinite(Conductor::stepCrochet));
        int refusals = 0;
        for (const auto& line : logged)
            if (line.find("tempo") != std::string::npos &&
                (line.find("refused") != std::string::npos || line.find("not positive") != std::string::npos))
                ++refusals;
        EXPECT_EQ(refusals, c.refused ? 1 : 0);
        Log::setSink(nullptr);
        harness_.reset();
    }
}

TEST_F(ChartingStateTest, AModNoteTypeKeepsItsTypeWhenTheEditorOpens) {
    // A game folder of the built assets with a mods folder of its own.
    TempDir game;
    std::filesystem::create_directory_symlink(std::filesystem::path(VSQ_RUNTIME_DIR) / "assets",
                                              game.path() / "assets");
    std::filesystem::create_directory_symlink(std::filesystem::path(VSQ_RUNTIME_DIR) / "manifest",
                                              game.path() / "manifest");
    game.write("mods/custom_notetypes/Bomb Note.lua", "");
    FileSystem::setBaseDir(game.path());
    Assets::reset();
    ASSERT_TRUE(Assets::init());

    PlayState::SONG = fixtureChart(2);
    PlayState::SONG->json()["notes"][0]["sectionNotes"] = *Json::parse(R"([[600, 1, 0, 7], [900, 2, 0, 3]])");
    open();
    // The first drawing already knows the mod's type: the legacy number becomes its name.
    EXPECT_EQ(Json::stringify(notesOf(0)), R"([[600,1,0,"Bomb Note"],[900,2,0,"Hey!"]])");
    std::vector<std::string> labels;
    for (const auto& label : state->curRenderedNoteType->members) labels.push_back(label->text());
    EXPECT_EQ(labels, (std::vector<std::string>{"7", "3"}));
    EXPECT_EQ(state->noteTypeDropDown->selectedLabel(), "");
    state->curSelectedNote = {0, 0};
    state->updateNoteUI();
    EXPECT_EQ(state->noteTypeDropDown->selectedLabel(), "7. Bomb Note");
    tap(FlxKey::ESCAPE);
    auto autosave = Song::parseJSONshit(*ClientPrefs::mainSave().getString("autosave"));
    ASSERT_TRUE(autosave);
    EXPECT_EQ(autosave->json()["notes"][0]["sectionNotes"][0][3], "Bomb Note") << "the autosave keeps it";
}

TEST_F(ChartingStateTest, TypingIntoAStepperKeepsTheEditorsKeysOffAndTakesTheNumberWhenDone) {
    PlayState::SONG = fixtureChart(3);
    open();
    state->UI_box->setSelectedTabId("Section");
    frame();
    auto& field = *state->stepperSectionBPM->textField();
    ASSERT_DOUBLE_EQ(field.scrollFactor.x, 0);
    auto clickScreen = [&](double x, double y) {
        clickAt(x + FlxG::camera->scroll.x, y + FlxG::camera->scroll.y);
    };
    auto focusAndClear = [&] {
        clickScreen(field.x + field.width / 2, field.y + field.height / 2);
        ASSERT_TRUE(field.hasFocus());
        tap(FlxKey::END);
        while (!field.text().empty()) tap(FlxKey::BACKSPACE);
    };
    auto sectionBpm = [&] { return Json::getNumber(state->_song->json()["notes"][0], "bpm"); };
    ASSERT_DOUBLE_EQ(sectionBpm(), 0);
    state->_song->json()["notes"][0]["bpm"] = 120;
    state->updateSectionUI();

    // "abc" then Return: no key of the editor acts (A would change the section, Return leave
    // for the play screen), and text that is no number leaves the tempo as it was.
    focusAndClear();
    typeKeys("abc");
    EXPECT_TRUE(FlxG::sound.volumeUpKeys.empty()) << "typing keeps the volume keys off";
    tap(FlxKey::ENTER);
    EXPECT_FALSE(field.hasFocus()) << "Return confirms and leaves the field";
    EXPECT_EQ(FlxG::game->state(), state.get());
    EXPECT_EQ(ChartingState::curSection, 0);
    EXPECT_DOUBLE_EQ(sectionBpm(), 120);
    EXPECT_EQ(field.text(), "120");

    // A number is taken only when typing is done: "17" deleted again passes through "1".
    focusAndClear();
    typeKeys("17");
    EXPECT_DOUBLE_EQ(sectionBpm(), 120) << "nothing is taken while typing";
    tap(FlxKey::BACKSPACE);
    tap(FlxKey::BACKSPACE);
    clickScreen(1250, 700);  // leaving the field with nothing typed
    EXPECT_FALSE(field.hasFocus());
    EXPECT_DOUBLE_EQ(sectionBpm(), 120);

    focusAndClear();
    typeKeys("90");
    clickScreen(1250, 700);
    EXPECT_DOUBLE_EQ(sectionBpm(), 90) << "leaving the field takes the number";

    // A tempo the clock refuses is not taken either.
    std::vector<std::string> logged;
    Log::setSink([&](const std::string& line) { logged.push_back(line); });
    focusAndClear();
    typeKeys("0");
    tap(FlxKey::ENTER);
    Log::setSink(nullptr);
    EXPECT_DOUBLE_EQ(sectionBpm(), 90);
    EXPECT_EQ(field.text(), "90");
    ASSERT_EQ(logged.size() > 0, true);
    EXPECT_NE(
        std::find_if(logged.begin(), logged.end(),
                     [](const std::string& l) { return l.find("tempo 0 refused") != std::string::npos; }),
        logged.end());
    EXPECT_EQ(FlxG::game->state(), state.get());
}

namespace {
std::set<std::string> leftoversIn(const std::filesystem::path& folder) {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        if (name.ends_with(".tmp") || name.ends_with(".part")) names.insert(name);
    }
    return names;
}
}  // namespace

// The autosave and the two file saves, each killed before each of its disk steps in turn: the
// next start finds the old version or the new one and no temporary file.
TEST_F(ChartingStateTest, ACrashAtAnyStepOfTheAutosaveOrAChartSaveLeavesTheOldOrTheNew) {
    PlayState::SONG = fixtureChart(2, "Crash Song");
    open();
    DurableFile::setUnfinishedList(dir_.path() / "save" / "unfinished-writes.txt");
    auto drained = [](std::function<void()> write) {
        return [write] {
            write();
            while (MainThreadQueue::drain() > 0) {
            }
        };
    };
    struct Kind {
        const char* name;
        std::function<void()> write;
        std::filesystem::path file;
    };
    const Kind kinds[] = {
        {"autosave", [&] { state->autosaveSong(); }, dir_.path() / "save" / "quillhound" / "stompin.json"},
        {"chart", drained([&] { state->saveLevel(); }), dir_.path() / "crash-song.json"},
        {"events", drained([&] { state->saveEvents(); }), dir_.path() / "events.json"},
    };
    for (const Kind& kind : kinds) {
        SCOPED_TRACE(kind.name);
        notesOf(0) = *Json::parse(R"([[150, 1, 0], [300, -1, "Hey!", "bf", ""]])");
        kind.write();
        const std::string before = readFile(kind.file);
        ASSERT_FALSE(before.empty());
        notesOf(0) = *Json::parse(R"([[450, 2, 0], [600, -1, "Hey!", "gf", ""]])");
        const auto steps = CrashAtEachStep::stepsOf(kind.write);
        ASSERT_GE(steps.size(), 8u);
        std::set<std::string> seen;
        for (size_t n = 1; n <= steps.size(); ++n) {
            SCOPED_TRACE("killed before step " + std::to_string(n) + " (" + steps[n - 1] + ")");
            std::ofstream(kind.file, std::ios::binary | std::ios::trunc) << before;
            ASSERT_TRUE(CrashAtEachStep::diesBeforeStep(static_cast<int>(n), kind.write));
            // The next start: the slot bound, the unfinished writes cleared.
            FlxSave next;
            ASSERT_TRUE(next.bind("stompin", "quillhound"));
            DurableFile::removeLeftovers();
            EXPECT_EQ(leftoversIn(dir_.path()), std::set<std::string>{});
            EXPECT_TRUE(FlxSave::takeBindNotes().empty());
            seen.insert(readFile(kind.file));
            if (n == 1) {
                EXPECT_EQ(readFile(kind.file), before);
            }
        }
        std::ofstream(kind.file, std::ios::binary | std::ios::trunc) << before;
        kind.write();
        const std::string after = readFile(kind.file);
        EXPECT_NE(after, before);
        EXPECT_EQ(seen, (std::set<std::string>{before, after}));
    }
    DurableFile::setUnfinishedList({});
}

// A save beyond what the text reader takes from content files still reads back; an autosave the
// chart reader would refuse is not written, the previous one stays and the player is told.
TEST_F(ChartingStateTest, ALargeChartsAutosaveReadsBackAndOneTooLargeIsRefused) {
    PlayState::SONG = fixtureChart(4, "Big Song");
    open();
    ClientPrefs::mainSave().set("downScroll", true);
    // Notes with a type name: every quote is escaped once more inside the autosave text.
    Json::Value notes = Json::Value::array();
    const std::size_t perNote = std::string(R"([100000,1,0,"Hurt Note"],)").size();
    for (std::size_t i = 0; i < Json::MAX_TEXT_BYTES * 15 / 16 / perNote; ++i)
        notes.push_back(Json::Value::array({100000 + static_cast<int>(i % 1000), 1, 0, "Hurt Note"}));
    notesOf(3) = notes;
    state->autosaveSong();
    const auto file = dir_.path() / "save" / "quillhound" / "stompin.json";
    EXPECT_GT(std::filesystem::file_size(file), Json::MAX_TEXT_BYTES);
    {
        FlxSave next;
        ASSERT_TRUE(next.bind("stompin", "quillhound"));
        EXPECT_EQ(next.getBool("downScroll"), true);
        auto autosave = next.getString("autosave");
        ASSERT_TRUE(autosave);
        auto chart = Song::parseJSONshit(*autosave);
        ASSERT_TRUE(chart);
        EXPECT_EQ(chart->json()["notes"][3]["sectionNotes"].size(), notes.size());
        EXPECT_TRUE(FlxSave::takeBindNotes().empty());
    }
    const std::string previous = *ClientPrefs::mainSave().getString("autosave");

    NoticeBar::clear();
    notesOf(2) = Json::Value::array({Json::Value::array({0, 1, 0, std::string(Json::MAX_TEXT_BYTES, 'x')})});
    state->autosaveSong();
    EXPECT_EQ(NoticeBar::lines(),
              (std::vector<std::string>{
                  "The chart is too large for the autosave; the previous autosave is unchanged"}));
    EXPECT_EQ(ClientPrefs::mainSave().getString("autosave"), previous);
    // The save itself still takes the player's other records.
    ClientPrefs::mainSave().set("downScroll", false);
    EXPECT_TRUE(ClientPrefs::mainSave().flush());
    FlxSave next;
    ASSERT_TRUE(next.bind("stompin", "quillhound"));
    EXPECT_EQ(next.getBool("downScroll"), false);
    EXPECT_EQ(next.getString("autosave"), previous);
    NoticeBar::clear();
}

namespace {
// The Song tab's button with that label; null when there is none.
std::shared_ptr<FlxUIButton> songTabButton(ChartingState& editor, const std::string& label) {
    for (const auto& member : editor.songTab->page->members)
        if (auto button = std::dynamic_pointer_cast<FlxUIButton>(member))
            if (button->getLabel() && button->getLabel()->text() == label) return button;
    return nullptr;
}
}  // namespace

// Reload JSON and Load Autosave drop the chart in memory: with unsaved edits they ask first and
// only Y goes on; without any they load at once. Reload JSON reads the difficulty being played.
TEST_F(ChartingStateTest, BothLoadsAskBeforeDroppingUnsavedEditsAndOnlyThen) {
    struct Case {
        const char* load;
        bool edited;
        int answer;  // 0: none is asked for
        bool restarts;
    };
    const Case cases[] = {
        {"Reload JSON", false, 0, true},
        {"Reload JSON", true, FlxKey::N, false},
        {"Reload JSON", true, FlxKey::ESCAPE, false},
        {"Reload JSON", true, FlxKey::Y, true},
        {"Load Autosave", false, 0, true},
        {"Load Autosave", true, FlxKey::N, false},
        {"Load Autosave", true, FlxKey::Y, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.load) + (c.edited ? ", edited, answer " + std::to_string(c.answer) : ""));
        PlayState::storyDifficulty = 1;  // "-wretched"
        auto stored = fixtureChart(2, "Foo");
        ClientPrefs::mainSave().set("autosave", R"({"song":)" + Json::stringify(stored->json()) + "}");
        PlayState::SONG = fixtureChart(2, "Tutorial");
        open();
        ASSERT_NE(state->songTab, nullptr);
        state->UI_box->setSelectedTabId("Song");
        frame();
        if (c.edited) clickAt(cellX(2), cellY(3));
        EXPECT_EQ(state->hasUnsavedChanges(), c.edited);

        auto button = songTabButton(*state, c.load);
        ASSERT_NE(button, nullptr);
        // The tab box stays put on the screen: its point is the world point the camera shows there.
        clickAt(button->x + button->width / 2 + FlxG::camera->scroll.x,
                button->y + button->height / 2 + FlxG::camera->scroll.y);
        EXPECT_EQ(state->prompt->open(), c.edited);
        if (c.edited) {
            EXPECT_TRUE(state->prompt->view->visible);
            frame(120);
            EXPECT_EQ(FlxG::game->state(), state.get()) << "nothing loads while the question shows";
            // Keys go to the question alone: S would move the clock.
            const double clock = state->instTime();
            tap(FlxKey::S);
            EXPECT_EQ(state->instTime(), clock);
            tap(c.answer);
        }
        frame(60);  // the fade-out, then the new screen
        auto* now = dynamic_cast<ChartingState*>(FlxG::game->state());
        ASSERT_NE(now, nullptr);
        EXPECT_EQ(now != state.get(), c.restarts);
        EXPECT_FALSE(now->prompt->open());
        if (!c.restarts) {
            EXPECT_EQ(Json::stringify(notesOf(0)), R"([[450,2,0]])") << "the edit is still there";
            EXPECT_TRUE(now->hasUnsavedChanges());
        } else if (std::string(c.load) == "Reload JSON") {
            EXPECT_EQ(now->fileMessage(), "Reloaded tutorial-wretched.json");
            EXPECT_DOUBLE_EQ(now->_song->speed(), 2.0) << "the difficulty's own chart";
            EXPECT_FALSE(now->hasUnsavedChanges());
        } else {
            EXPECT_EQ(now->_song->song(), "Foo");
            EXPECT_FALSE(now->hasUnsavedChanges());
        }
        state.reset();
        harness_.reset();
        ScriptedInput::clearDevices();
    }
}

// Edits count until they are saved, also across a test play of the same chart; a song without a
// chart of the difficulty being played reloads its plain one.
TEST_F(ChartingStateTest, EditsStayUnsavedAcrossATestPlayUntilTheChartIsSaved) {
    PlayState::storyDifficulty = 0;  // "-hard"
    PlayState::SONG = fixtureChart(2, "Tutorial");
    ChartingState::testPlayFactory = [](double) { return std::make_shared<FlxState>(); };
    open();
    clickAt(cellX(1), cellY(2));
    tap(FlxKey::ESCAPE);
    frame(60);
    ASSERT_NE(FlxG::game->state(), state.get());
    // The test play returns to a new editor on the same chart.
    state = std::make_shared<ChartingState>();
    FlxTransitionableState::skipNextTransOut = true;
    harness_->pushState(state);
    frame();
    EXPECT_TRUE(state->hasUnsavedChanges());
    state->loadJson(state->_song->song());
    EXPECT_TRUE(state->prompt->open());
    tap(FlxKey::N);
    EXPECT_FALSE(state->prompt->open());

    state->saveLevel();
    frame(2);
    ASSERT_TRUE(std::filesystem::exists(dir_.path() / "tutorial.json"));
    EXPECT_FALSE(state->hasUnsavedChanges());
    clickAt(cellX(3), cellY(4));
    EXPECT_TRUE(state->hasUnsavedChanges()) << "an edit after the save";
    state->saveEvents();
    frame(2);
    EXPECT_TRUE(state->hasUnsavedChanges()) << "the events file is not the chart";
    state->saveLevel();
    frame(2);
    EXPECT_FALSE(state->hasUnsavedChanges());
    state->loadJson(state->_song->song());
    EXPECT_FALSE(state->prompt->open());
    frame(60);
    auto* now = dynamic_cast<ChartingState*>(FlxG::game->state());
    ASSERT_NE(now, state.get());
    EXPECT_EQ(now->fileMessage(), "Reloaded tutorial-hard.json");

    // A song without a chart of the difficulty reloads its plain chart.
    PlayState::storyDifficulty = 5;
    now->loadJson("Tutorial");
    frame(60);
    now = dynamic_cast<ChartingState*>(FlxG::game->state());
    ASSERT_NE(now, nullptr);
    EXPECT_EQ(now->fileMessage(), "Reloaded tutorial.json");
}

// The desktop's chooser as shipped (a stand-in zenity on PATH answers at once): the answer is
// taken and the file written while the game, without focus, holds still.
TEST_F(ChartingStateTest, ASaveAnsweredWhileTheWindowIsUnfocusedIsOnDiskBeforeFocusReturns) {
    const auto target = dir_.path() / "chosen.json";
    dir_.write("bin/zenity", "#!/bin/sh\necho '" + target.string() + "'\n");
    std::filesystem::permissions(dir_.path() / "bin" / "zenity", std::filesystem::perms::owner_all);
    struct PathGuard {
        std::string previous = std::getenv("PATH") ? std::getenv("PATH") : "";
        ~PathGuard() { setenv("PATH", previous.c_str(), 1); }
    } pathGuard;
    setenv("PATH", (dir_.path() / "bin").c_str(), 1);
    FileChooser::setOverride(nullptr);
    auto desktop = FileChooser::current();
    ASSERT_NE(desktop, nullptr);
    EXPECT_EQ(desktop->name(), "zenity");

    PlayState::SONG = fixtureChart(2, "Tutorial");
    open();
    clickAt(cellX(2), cellY(1));
    state->saveLevel();
    frame();
    // The chooser's window has the focus now.
    harness_->game().notifyFocus(false);
    for (int i = 0; i < 1000 && MainThreadQueue::pending() == 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_GT(MainThreadQueue::pending(), 0u) << "the chooser answered";
    frame();
    auto written = Song::parseJSONshit(readFile(target));
    ASSERT_TRUE(written) << "written without focus";
    EXPECT_EQ(Json::stringify(written->json()["notes"][0]["sectionNotes"]), "[[150,2,0]]");
    EXPECT_FALSE(state->hasUnsavedChanges());
    harness_->game().notifyFocus(true);
}

// A title the path check refuses names no track: the loaded ones keep playing, and the user is
// told why.
TEST_F(ChartingStateTest, ReloadAudioWithATitleThePathCheckRefusesKeepsTheLoadedTrack) {
    PlayState::SONG = fixtureChart(2, "Tutorial");
    open();
    const auto music = FlxG::sound.music;
    ASSERT_NE(music, nullptr);
    const double length = state->instLength();
    ASSERT_GT(length, ChartEditorChart::sectionStartTime(*state->_song, 3)) << "the song's own track";
    for (const char* title : {"../../../../etc/passwd", "..", "Tutorial/../../.."}) {
        SCOPED_TRACE(title);
        state->UI_songTitle->setText(title);
        state->reloadAudio();
        EXPECT_EQ(FlxG::sound.music, music);
        EXPECT_DOUBLE_EQ(state->instLength(), length);
        EXPECT_EQ(state->currentSongName, "tutorial");
        EXPECT_EQ(state->fileMessage(), std::string("Cannot load the audio of \"") + title +
                                            "\": the name must stay inside songs/");
    }
}

// An autosave that would make the save larger than it may hold is refused like any other record:
// the player is told, the previous autosave stays in memory and on disk, the next flush of other
// data works, and once there is room again the autosave is written.
TEST_F(ChartingStateTest, AnAutosaveTheSaveCannotHoldIsTakenBackAndTheNextSaveWorks) {
    PlayState::SONG = fixtureChart(4, "Roomy Song");
    open();
    FlxSave& save = ClientPrefs::mainSave();
    state->autosaveSong();
    const std::string previous = *save.getString("autosave");
    save.set("filler", std::string(FlxSave::MAX_FILE_BYTES - 512 * 1024, 'f'));
    ASSERT_TRUE(save.flush());

    NoticeBar::clear();
    notesOf(2) = Json::Value::array({Json::Value::array({0, 1, 0, std::string(1024 * 1024, 'x')})});
    state->autosaveSong();
    ASSERT_EQ(NoticeBar::lines().size(), 1u);
    EXPECT_EQ(NoticeBar::lines()[0].rfind("Autosave not saved: the save would be", 0), 0u)
        << NoticeBar::lines()[0];
    EXPECT_NE(NoticeBar::lines()[0].find("the previous save is unchanged"), std::string::npos);
    EXPECT_EQ(save.getString("autosave"), previous);

    save.set("downScroll", true);
    EXPECT_TRUE(save.flush());
    {
        FlxSave next;
        ASSERT_TRUE(next.bind("stompin", "quillhound"));
        EXPECT_EQ(next.getBool("downScroll"), true);
        EXPECT_EQ(next.getString("autosave"), previous);
    }

    save.remove("filler");
    NoticeBar::clear();
    state->autosaveSong();
    EXPECT_TRUE(NoticeBar::lines().empty());
    FlxSave next;
    ASSERT_TRUE(next.bind("stompin", "quillhound"));
    auto written = next.getString("autosave");
    ASSERT_TRUE(written);
    auto chart = Song::parseJSONshit(*written);
    ASSERT_TRUE(chart);
    EXPECT_EQ(chart->json()["notes"][2]["sectionNotes"][0][3].get<std::string>().size(), 1024u * 1024u);
    NoticeBar::clear();
}
