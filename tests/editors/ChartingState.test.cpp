/*
 * Drives the chart editor from outside, as a user would, and checks the chart, the clock and the
 * messages that result. Each test puts a chart in PlayState::SONG, boots the editor in a harness,
 * sends scripted pointer and key events, and steps frames so that the editor handles them. Results
 * are read from the editor's own fields, from the JSON it edits in place, or from files and saves
 * written to a temporary folder. The fixture resets the global state these runs share, before and
 * after each test, so their order does not matter.
 */
#include "editors/ChartingState.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "ApplicationMain.hpp"
#include "ClientPrefs.hpp"
#include "Conductor.hpp"
#include "CustomFadeTransition.hpp"
#include "FlxTransitionableState.hpp"
#include "Note.hpp"
#include "Paths.hpp"
#include "PlayState.hpp"
#include "Song.hpp"
#include "assets/Assets.hpp"
#include "assets/FileSystem.hpp"
#include "audio/FlxSound.hpp"
#include "audio/FlxSoundFrontEnd.hpp"
#include "core/FlxG.hpp"
#include "core/Log.hpp"
#include "core/MainThreadQueue.hpp"
#include "editors/AttachedFlxText.hpp"
#include "gfx/FlxBitmapFrontEnd.hpp"
#include "gfx/FlxCamera.hpp"
#include "gfx/FlxSprite.hpp"
#include "gfx/FlxText.hpp"
#include "harness/Harness.hpp"
#include "harness/ScriptedInput.hpp"
#include "input/FlxKey.hpp"
#include "platform/FileChooser.hpp"
#include "platform/InputEvent.hpp"
#include "save/FlxSave.hpp"
#include "support/GameStatics.hpp"
#include "support/TempDir.hpp"
#include "tween/FlxTimer.hpp"
#include "tween/FlxTween.hpp"
#include "ui/FlxUIInputText.hpp"
#include "ui/FlxUITabMenu.hpp"

namespace {

// Answers every save with a file in the test's folder.
class SavingChooser : public FileChooser {
public:
    std::filesystem::path folder;
    std::vector<std::string> asked;
    // Only names a path; it writes nothing itself. The reply is posted to the main-thread queue,
    // not called here, so it arrives after saveFile() has returned. The lambda copies done and
    // result because both locals are gone by then.
    void saveFile(const std::string& suggestedName, Done done) override {
        asked.push_back(suggestedName);
        FileChooserResult result;
        result.kind = FileChooserResult::Kind::Chosen;
        result.path = (folder / suggestedName).string();
        MainThreadQueue::post([done, result] { done(result); });
    }
    // Answers as if the user had closed the dialog, so no test can load a file through it.
    void openFile(const std::vector<FileFilter>&, Done done) override {
        FileChooserResult result;
        result.kind = FileChooserResult::Kind::Cancelled;
        MainThreadQueue::post([done, result] { done(result); });
    }
    std::string name() const override { return "saving"; }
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
    // 100 BPM gives 60000 / 100 / 4 = 150 ms a step, so a section of 16 steps lasts 2400 ms.
    for (int i = 0; i < sections; ++i) {
        Json::Value section = Json::Value::object();
        section["sectionNotes"] = Json::Value::array();
        section["lengthInSteps"] = 16;
        section["mustHitSection"] = true;
        song["notes"].push_back(section);
    }
    return std::make_shared<SongFile>(song);
}

// Owns the harness, the editor and the temporary folder of one test. The input helpers only queue
// events unless they step frames themselves, which lets a test put several events into the same
// frame.
class ChartingStateTest : public ::testing::Test {
protected:
    static constexpr double FRAME = 1.0 / 60.0;

    void SetUp() override {
        previousBase_ = FileSystem::baseDir();
        // The base folder has to be set before Assets::init(), which fails the test at once if it
        // cannot start.
        FileSystem::setBaseDir(VSQ_RUNTIME_DIR);
        Assets::reset();
        ASSERT_TRUE(Assets::init());
        Paths::currentModDirectory = "";
        Paths::setCurrentLevel("shared");
        // Saves go to the temporary folder, so a test neither reads nor overwrites real ones.
        FlxSave::setBaseDir(dir_.path() / "save");
        ApplicationMain::registerClasses();
        resetGameStatics();
        ChartingState::curSection = 0;
        ChartingState::lastSong.clear();
        ChartingState::testPlayFactory = nullptr;
        // An empty state takes the place of the play screen, so leaving the editor does not start
        // a song.
        ChartingState::playFactory = [] { return std::make_shared<FlxState>(); };
        CustomFadeTransition::finishCallback = nullptr;
        ScriptedInput::clearDevices();
        ClientPrefs::mainSave() = FlxSave();
        chooser_ = std::make_shared<SavingChooser>();
        chooser_->folder = dir_.path();
        FileChooser::setOverride(chooser_);
    }

    void TearDown() override {
        // The editor and the game go first, while the globals they use are still in place; those
        // are cleared below.
        state.reset();
        harness_.reset();
        // Repeats until a drain runs nothing, because a queued task may post another. A reply left
        // here would otherwise run in the next test.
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
        // One frame is stepped before the test's first input or check.
        frame();
    }
    void frame(int n = 1) { harness_->step(n, FRAME); }

    // Sends the pointer to where the main camera shows the world point.
    void moveTo(double worldX, double worldY) {
        // The world point minus the camera scroll gives the screen position: world y 500 with
        // scroll 200 is sent as 300. The result is kept because button() has to repeat it.
        mouseX_ = static_cast<int>(worldX - FlxG::camera->scroll.x);
        mouseY_ = static_cast<int>(worldY - FlxG::camera->scroll.y);
        InputEvent e;
        e.type = InputEvent::Type::MouseMove;
        e.x = mouseX_;
        e.y = mouseY_;
        ScriptedInput::send(e);
    }
    // Presses or releases at the last position given to moveTo(). No frame is stepped, so a move
    // and a press can arrive together.
    void button(bool down) {
        InputEvent e;
        e.type = down ? InputEvent::Type::MouseDown : InputEvent::Type::MouseUp;
        e.button = InputEvent::MOUSE_LEFT;
        e.x = mouseX_;
        e.y = mouseY_;
        ScriptedInput::send(e);
    }
    // Hovers a frame, then clicks, as a hand does.
    void clickAt(double worldX, double worldY) {
        moveTo(worldX, worldY);
        frame();
        button(true);
        frame();
        button(false);
        frame();
    }
    void key(int code, bool down) {
        InputEvent e;
        e.type = down ? InputEvent::Type::KeyDown : InputEvent::Type::KeyUp;
        e.key = code;
        ScriptedInput::send(e);
    }
    void tap(int code) {
        // Press and release get a frame each; sent together, both would fall into one frame.
        key(code, true);
        frame();
        key(code, false);
        frame();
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
    // Cells are 40 by 40 at 1x zoom and lane 0 starts at x 40. The event lane -1 is centred at x
    // 20 and lane 3 at x 180; step 4 is centred at y 180.
    static double cellY(double step) { return 40 * step + 20; }

    // Returns a reference into the live chart, so assigning to it edits what the editor holds. The
    // section must exist.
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

TEST_F(ChartingStateTest, OpeningKeepsTheChartAndAddsASectionOnlyToAnEmptyOne) {
    PlayState::SONG = fixtureChart(3);
    open();
    EXPECT_EQ(state->_song, PlayState::SONG) << "the chart is edited in place";
    EXPECT_EQ(state->_song->sectionCount(), 3u);
    EXPECT_EQ(state->UI_box->selectedTabId(), "Charting");
    EXPECT_EQ(state->UI_box->numTabs(), 5);
    // Ends the running game before the next chart is put in place; open() then replaces the old
    // editor.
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
    // At index 1 a step is 40 high: 600 ms / 150 = 4 steps gives y 160, and the next section
    // starts after 16 steps at 640. Index 2 doubles both.
    for (const Case& c : {Case{1, 160, 640}, Case{2, 320, 1280}}) {
        state->curZoom = c.zoomIndex;
        state->updateZoom();
        auto& notes = state->curRenderedNotes->members;
        // The five notes and the one event of section 0 share this list, in chart order.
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
    // The grid shows two sections, the current and the next: 2 * 16 steps * 80 = 2560 at 2x.
    EXPECT_EQ(state->gridHeight(), 2560);

    // Shown entries are normalised in the chart itself.
    EXPECT_EQ(Json::stringify(notesOf(0)[1]), R"([1000,5,0,"Alt Animation"])");
    EXPECT_EQ(Json::stringify(notesOf(0)[2]), R"([1100,2,0])");
    std::vector<std::string> labels;
    for (const auto& label : state->curRenderedNoteType->members) labels.push_back(label->text());
    // Plain notes get no label. The type "Alt Animation" shows its number 2, the unknown "Mystery"
    // shows a question mark, and the event is spelled out with its time and values.
    EXPECT_EQ(labels, (std::vector<std::string>{"2", "?", "Event: Hey! (0 ms)\nValue 1: bf\nValue 2: 0.6"}));
    // A short sustain still shows a tail of half a cell plus half a step: 30 at zoom 0.5, where
    // its own length would give 1 pixel.
    state->curZoom = 0;
    state->updateZoom();
    ASSERT_EQ(state->curRenderedSustains->members.size(), 1u);
    // The 20 is half of a 40-wide cell, which zoom does not change; the 10 is half of a step, 20
    // high at zoom 0.5. The sustain of 10 ms alone would be 10 / 150 * 20, about 1.3.
    EXPECT_EQ(state->curRenderedSustains->members[0]->height, 20 + 10);
}

TEST_F(ChartingStateTest, TheLargestZoomDrawsTheGridInTiles) {
    PlayState::SONG = fixtureChart(2);
    open();
    state->curZoom = static_cast<int>(ChartingState::zoomList.size()) - 1;
    state->updateZoom();
    // Two sections are 1280 high at 1x, so 30720 means a zoom of 24.
    EXPECT_EQ(state->gridHeight(), 30720);
    // Heights are summed by kind, so the test does not depend on how many tiles there are, only
    // that together they fill the grid without gaps or overlap in total height.
    double grid = 0, cover = 0, bars = 0;
    for (const auto& sprite : state->gridLayer->members) {
        EXPECT_LE(sprite->frameHeight, ChartingState::GRID_TILE_HEIGHT);
        // 360 is nine columns of 40: the event lane and eight note lanes. Tiles of that width with
        // alpha below 1 belong to the cover, the others to the grid.
        if (sprite->frameWidth == 360) (sprite->alpha < 1 ? cover : grid) += sprite->height;
        if (sprite->frameWidth == 2) bars += sprite->height;
    }
    EXPECT_DOUBLE_EQ(grid, 30720);
    // The cover lies over one of the two sections, so it is half the grid's height; the two bars
    // run the full height.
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
    // No frame between the move and the press: the editor last saw the pointer over lane 0, step
    // 0, and must not use that cell.
    button(true);
    frame();
    button(false);
    frame();
    ASSERT_EQ(notesOf(0).size(), 1u);
    // Step 9 is 9 * 150 = 1350 ms, in lane 3, with no sustain.
    EXPECT_EQ(Json::stringify(notesOf(0)[0]), Json::stringify(Json::Value::array({9 * Conductor::stepCrochet, 3, 0})));
}

TEST_F(ChartingStateTest, ClicksAddSelectAndDeleteEntries) {
    PlayState::SONG = fixtureChart(2);
    open();
    const double step = Conductor::stepCrochet;  // 150 ms

    // A click on an empty cell adds a plain note and selects it.
    clickAt(cellX(2), cellY(4));
    ASSERT_EQ(notesOf(0).size(), 1u);
    // Step 4 at 150 ms is 600, lane 2, sustain 0.
    EXPECT_EQ(Json::stringify(notesOf(0)[0]), Json::stringify(Json::Value::array({4 * step, 2, 0})));
    EXPECT_EQ(state->curSelectedNote.index, 0u);

    // With Control: the same direction on the other side as well; the first one is selected.
    key(FlxKey::CONTROL, true);
    clickAt(cellX(1), cellY(8));
    key(FlxKey::CONTROL, false);
    frame();
    ASSERT_EQ(notesOf(0).size(), 3u);
    EXPECT_EQ(Json::stringify(notesOf(0)[1]), Json::stringify(Json::Value::array({8 * step, 1, 0})));
    // The twin is four lanes on: 1 + 4 = 5. The note that was clicked keeps the selection.
    EXPECT_EQ(Json::stringify(notesOf(0)[2]), Json::stringify(Json::Value::array({8 * step, 5, 0})));
    EXPECT_EQ(state->curSelectedNote.index, 1u);

    // The event column gives a single event, even with Control.
    key(FlxKey::CONTROL, true);
    clickAt(cellX(-1), cellY(2));
    key(FlxKey::CONTROL, false);
    frame();
    ASSERT_EQ(notesOf(0).size(), 4u);
    // An event has the time, lane -1, and then three empty strings for its name and two values,
    // where a note has its sustain.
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
    // Shorter than one step, so that Q would reach 100 - 150 = -50 and has to stop at 0.
    notesOf(0)[0][2] = 100;
    tap(FlxKey::Q);
    EXPECT_DOUBLE_EQ(notesOf(0)[0][2].get<double>(), 0);

    // A plain click on it deletes it and the selection goes with it.
    clickAt(cellX(2), cellY(4));
    // Four entries less the deleted one: the two notes at step 8 and the event remain.
    ASSERT_EQ(notesOf(0).size(), 3u);
    EXPECT_EQ(state->selectedEntry(), nullptr);
    // The twin on lane 5 (drawn on the right half) is deleted by its own click.
    clickAt(cellX(5), cellY(8));
    ASSERT_EQ(notesOf(0).size(), 2u);
    EXPECT_EQ(Json::stringify(notesOf(0)[0]), Json::stringify(Json::Value::array({8 * step, 1, 0})));
}

TEST_F(ChartingStateTest, KeysMoveTheClockSectionsZoomAndTabs) {
    PlayState::SONG = fixtureChart(4);
    open();
    ASSERT_DOUBLE_EQ(Conductor::stepCrochet, 150);

    state->setInstTime(3000);
    frame();
    wheel(1);
    // 0.4 * 150 = 60 ms for one wheel step.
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
        // The modifier goes down before S and no frame is stepped between them, so S never acts at
        // the plain rate in a modified case.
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
    // Plain Left from section 0 wraps to the last one, 3. The three Shift cases end at section 0,
    // so Shift with Left does not wrap.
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
        // Clock and section have to agree after each jump, or the editor would show one section
        // and play another.
        EXPECT_NEAR(state->instTime(), state->sectionStartTime(), 1e-6) << "the music moves with the section";
    }

    tap(FlxKey::Z);
    EXPECT_EQ(state->zoomTxt->text(), "Zoom: 0.5x");
    tap(FlxKey::Z);
    // The second Z is already at the lowest zoom and changes nothing, so a single X is enough to
    // get back to 1x.
    EXPECT_EQ(state->curZoom, 0);
    tap(FlxKey::X);
    EXPECT_EQ(state->zoomTxt->text(), "Zoom: 1x");

    // Tabs in name order: Charting 0, Events 1, Note 2, Section 3, Song 4.
    struct Tab {
        const char* from;
        bool shift;
        const char* to;
    };
    // Plain Tab goes from Charting to Events, but from Note, Section and Song it returns to
    // Charting. Shift goes one tab back, except from Charting, where it lands on Note and not on
    // the last tab.
    const Tab tabs[] = {{"Charting", false, "Events"},  {"Note", false, "Charting"},
                        {"Section", false, "Charting"}, {"Song", false, "Charting"},
                        {"Note", true, "Events"},       {"Charting", true, "Note"},
                        {"Song", true, "Section"}};
    for (const Tab& t : tabs) {
        // Each row sets its own starting tab, so one row's result does not affect the next.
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
    // Lets the editor notice the focus before S goes down.
    frame();
    key(FlxKey::S, true);
    // Half a second of S, which would move the clock by 350 ms if the field did not hold the
    // focus.
    frame(30);
    key(FlxKey::S, false);
    frame();
    EXPECT_DOUBLE_EQ(state->instTime(), 1000);
    // The volume keys are emptied while a field has the focus, so that typing cannot change or
    // mute the sound.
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
    // The same key would act on the editor if it were not spent on the text field.
    EXPECT_EQ(FlxG::game->state(), state.get()) << "Enter did not leave the editor";
    // The volume keys come back during an update, so a frame is needed before they are checked.
    frame();
    EXPECT_FALSE(FlxG::sound.volumeUpKeys.empty());
}

TEST_F(ChartingStateTest, ASongWithoutInstrumentalPlaysSilentlyForTheChartsLength) {
    PlayState::SONG = fixtureChart(2, "No Such Song");
    open();
    // With no music file the length comes from the chart: 2 sections * 2400 ms.
    EXPECT_DOUBLE_EQ(state->instLength(), 4800);
    tap(FlxKey::SPACE);
    EXPECT_TRUE(state->instPlaying());
    const double before = state->instTime();
    frame(30);
    // 30 frames of 1/60 s are 500 ms, so the silent clock keeps real time.
    EXPECT_NEAR(state->instTime() - before, 500, 1e-6);
    tap(FlxKey::SPACE);
    EXPECT_FALSE(state->instPlaying());
    // Playing on past the last section: the chart does not grow.
    state->setInstTime(4300);
    tap(FlxKey::SPACE);
    // One more second from 4300 reaches 5300, past the chart's end at 4800, where a third section
    // would begin.
    frame(60);
    EXPECT_EQ(state->_song->sectionCount(), 2u);
}

TEST_F(ChartingStateTest, LeavingAutosavesAndHandsTheChartOn) {
    PlayState::SONG = nullptr;
    // Starts at a value that no test play would pass, so the 0 expected below proves that the
    // factory was called.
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
    // The autosave is stored as compact JSON on a single line.
    EXPECT_EQ(autosave->find('\n'), std::string::npos);
    auto reread = Song::parseJSONshit(*autosave);
    ASSERT_TRUE(reread);
    // The new chart runs at 100 ms a step, not the fixture's 150, so step 2 is 200 ms; lane 3 is
    // the cell that was clicked.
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

    // Text that is present but does not parse gets its own message, different from the one for a
    // missing autosave.
    ClientPrefs::mainSave().set("autosave", "{not json");
    state->loadAutosave();
    EXPECT_EQ(state->fileMessage(), "The autosave cannot be read; nothing changed");

    auto saved = fixtureChart(2, "Foo");
    // The saved chart carries false, so the true expected after loading has to come from the load
    // itself.
    saved->setValidScore(false);
    // Song text is wrapped in an outer object under the key "song", the form the parser is given
    // here.
    ClientPrefs::mainSave().set("autosave", R"({"song":)" + Json::stringify(saved->json()) + "}");
    state->loadAutosave();
    frame(60);  // the fade-out, then the new screen
    auto* now = dynamic_cast<ChartingState*>(FlxG::game->state());
    ASSERT_NE(now, nullptr);
    // The fixture still holds the old editor, so its address cannot have been reused and a
    // different pointer means a new object.
    ASSERT_NE(now, state.get()) << "the editor restarted";
    EXPECT_EQ(now->_song->song(), "Foo");
    EXPECT_TRUE(now->_song->validScore());
    EXPECT_EQ(now->fileMessage(), "Loaded the autosave of \"Foo\"; the chart it replaced is the autosave now");
    // The two charts change places: the one that was open is now the autosave, so a mistaken load
    // can be undone by another.
    auto replaced = Song::parseJSONshit(*ClientPrefs::mainSave().getString("autosave"));
    ASSERT_TRUE(replaced);
    EXPECT_EQ(replaced->song(), "Fixture Song");
}

TEST_F(ChartingStateTest, FileOperationsRefuseWhatTheyCannotDoAndSay) {
    PlayState::SONG = fixtureChart(1, "../../etc");
    open();
    // The title is also the path of the chart, so a name with ".." would lead out of data/ and is
    // refused before any file is read.
    state->loadJson(state->_song->song());
    EXPECT_EQ(state->fileMessage(), "Cannot load \"../../etc\": the name must stay inside data/");
    state->_song->setSong("No Such Song");
    // An entry to recognise the chart by: each failed load below has to leave it exactly as it is.
    notesOf(0) = *Json::parse(R"([[10, -1, "Keep", "", ""]])");
    state->loadEvents();
    // The title becomes a folder name in lower case with hyphens: "No Such Song" is looked up as
    // no-such-song.
    EXPECT_EQ(state->fileMessage(),
              "No events file data/no-such-song/events.json; the events stay as they were");
    state->loadJson("No Such Song");
    EXPECT_EQ(state->fileMessage(), "No readable chart data/no-such-song/no-such-song.json; nothing changed");
    EXPECT_EQ(Json::stringify(notesOf(0)), R"([[10,-1,"Keep","",""]])");
    // A failed load must not restart the editor either.
    EXPECT_EQ(FlxG::game->state(), state.get());
}

TEST_F(ChartingStateTest, SaveHandsTheChartTextToTheSaveDialog) {
    PlayState::SONG = fixtureChart(2, "Tutorial Remix");
    open();
    // Grows the chart from 2 to 3 sections. The fixture's own two also start out empty, so the
    // save cannot tell the new one apart just by its lack of notes.
    state->addSection();
    // One event and one note, so that the second file shows whether notes are left out of an
    // events save.
    notesOf(0) = *Json::parse(R"([[10, -1, "Hey!", "bf", ""], [300, 1, 0]])");
    state->saveLevel();
    // The chooser's answer is posted and not immediate, so frames have to pass before the next
    // save and before the files are read.
    frame(2);
    state->saveEvents();
    frame(2);
    ASSERT_EQ(chooser_->asked, (std::vector<std::string>{"tutorial-remix.json", "events.json"}));
    auto chart = Song::parseJSONshit(readFile(dir_.path() / "tutorial-remix.json"));
    ASSERT_TRUE(chart);
    EXPECT_EQ(chart->sectionCount(), 2u)
        << "the chart's own sections are written, the unused one it grew is not";
    auto events = Song::parseJSONshit(readFile(dir_.path() / "events.json"));
    ASSERT_TRUE(events);
    // Only the entry in lane -1 reaches events.json; the note at 300 ms stays in the chart file.
    EXPECT_EQ(Json::stringify(events->json()["notes"][0]["sectionNotes"]), R"([[10,-1,"Hey!","bf",""]])");
}
