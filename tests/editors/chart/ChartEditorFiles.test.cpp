// Charts and events files as a mod ships them, opened in the chart editor the way the game opens
// it (the chart read by the menus' loader, the events by the editor's own button), run a few
// frames and saved once: whatever a value holds, the editor stays up with usable numbers.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>

#include "app/ClientPrefs.hpp"
#include "app/Paths.hpp"
#include "assets/Assets.hpp"
#include "assets/FileSystem.hpp"
#include "core/FlxG.hpp"
#include "core/Json.hpp"
#include "core/MainThreadQueue.hpp"
#include "editors/chart/ChartEditorTabs.hpp"
#include "editors/chart/ChartingState.hpp"
#include "gfx/FlxBitmapFrontEnd.hpp"
#include "harness/Harness.hpp"
#include "harness/ScriptedInput.hpp"
#include "platform/FileChooser.hpp"
#include "play/PlayState.hpp"
#include "save/FlxSave.hpp"
#include "screens/CustomFadeTransition.hpp"
#include "screens/FlxTransitionableState.hpp"
#include "songdata/Conductor.hpp"
#include "songdata/Song.hpp"
#include "startup/ApplicationMain.hpp"
#include "support/GameStatics.hpp"
#include "support/JsonKinds.hpp"
#include "support/SavingChooser.hpp"
#include "support/TempDir.hpp"
#include "tween/FlxTimer.hpp"
#include "tween/FlxTween.hpp"
#include "ui/FlxUIInputText.hpp"
#include "ui/FlxUINumericStepper.hpp"
#include "ui/NoticeBar.hpp"

namespace fs = std::filesystem;

namespace {

const char* const CHART = R"({"song": {
    "song": "Kinds", "bpm": 150, "speed": 2, "needsVoices": false,
    "player1": "bf", "player2": "dad", "gfVersion": "gf", "stage": "stage",
    "arrowSkin": "", "splashSkin": "",
    "notes": [
        {"sectionNotes": [[0, 1, 0], [400, 5, 300, "Hurt Note"], [800, -1, "Hey!", "BF", "0.6"]],
         "lengthInSteps": 16, "mustHitSection": true, "gfSection": false, "altAnim": false},
        {"sectionNotes": [[1700, 2, 0, 1]], "lengthInSteps": 16, "mustHitSection": false,
         "changeBPM": true, "bpm": 120, "altAnim": true}
    ],
    "events": [[500, [["Hey!", "BF", "0.6"], ["Change Scroll Speed", "1.5", "1"]]]]}})";

const char* const EVENTS = R"({"song": {"notes": [
    {"sectionNotes": [[800, -1, "Hey!", "GF", "1"]], "lengthInSteps": 16}],
    "events": [[500, [["Hey!", "BF", "0.6"], ["Change Scroll Speed", "1.5", "1"]]],
               [900, [["Play Animation", "hey", "dad"]]]]}})";

class ChartEditorFilesTest : public ::testing::Test {
protected:
    static constexpr double FRAME = 1.0 / 60.0;

    void SetUp() override {
        previousBase_ = FileSystem::baseDir();
        // The built assets with a mods folder of the test's own.
        fs::create_directory_symlink(fs::path(VSQ_RUNTIME_DIR) / "assets", game_.path() / "assets");
        fs::create_directory_symlink(fs::path(VSQ_RUNTIME_DIR) / "manifest", game_.path() / "manifest");
        game_.write("mods/data/kinds/events.json", EVENTS);
        FileSystem::setBaseDir(game_.path());
        Assets::reset();
        ASSERT_TRUE(Assets::init());
        Paths::currentModDirectory = "";
        Paths::setCurrentLevel("shared");
        FlxSave::setBaseDir(saves_.path() / "save");
        ApplicationMain::registerClasses();
        resetGameStatics();
        ChartingState::playFactory = [] { return std::make_shared<FlxState>(); };
        CustomFadeTransition::finishCallback = nullptr;
        ClientPrefs::mainSave() = FlxSave();
        chooser_ = std::make_shared<SavingChooser>();
        chooser_->folder = saves_.path();
        FileChooser::setOverride(chooser_);
    }

    void TearDown() override {
        close();
        FileChooser::setOverride(nullptr);
        ChartingState::playFactory = nullptr;
        resetGameStatics();
        FlxG::bitmap.reset();
        Paths::destroyLoadedImages(true);
        Assets::reset();
        ClientPrefs::mainSave() = FlxSave();
        NoticeBar::clear();
        FileSystem::setBaseDir(previousBase_);
    }

    void close() {
        state_.reset();
        harness_.reset();
        while (MainThreadQueue::drain() > 0) {
        }
        FlxTween::globalManager.clear();
        FlxTimer::globalManager.clear();
        ScriptedInput::clearDevices();
    }

    // The chart as the menus read it, the editor opened on it as the play screen's key does, a
    // few frames run, the events file loaded and both saved: the editor is up on a chart
    // whose numbers it can use.
    void openRunAndSave(const std::string& context) {
        ChartingState::curSection = 0;
        ChartingState::lastSong.clear();
        PlayState::SONG = Song::loadFromJson("kinds", "kinds");
        Harness::Options options;
        options.width = 1280;
        options.height = 720;
        options.pullAudio = true;
        harness_ = std::make_unique<Harness>(options);
        FlxTransitionableState::skipNextTransOut = true;
        state_ = std::make_shared<ChartingState>();
        ASSERT_TRUE(harness_->boot(state_)) << context;
        harness_->step(3, FRAME);
        state_->loadEvents();
        harness_->step(2, FRAME);
        state_->saveLevel();
        state_->saveEvents();
        while (MainThreadQueue::drain() > 0) {
        }
        harness_->step(2, FRAME);
        ASSERT_EQ(FlxG::state(), state_.get()) << context;
        ASSERT_NE(state_->_song, nullptr) << context;
        EXPECT_TRUE(std::isfinite(Conductor::bpm) && Conductor::bpm > 0) << context << ": " << Conductor::bpm;
        EXPECT_TRUE(std::isfinite(state_->songTab->bpm->value())) << context;
        EXPECT_TRUE(std::isfinite(state_->songTab->speed->value())) << context;
        EXPECT_TRUE(std::isfinite(state_->stepperLength->value())) << context;
        // What was saved (the chart, then the events beside it) reads back as a chart.
        int saved = 0;
        for (const auto& entry : fs::directory_iterator(saves_.path())) {
            if (entry.path().extension() != ".json") continue;
            ++saved;
            EXPECT_NE(Song::parseJSONshit(readFile(entry.path())), nullptr)
                << context << ": " << entry.path();
            fs::remove(entry.path());
        }
        EXPECT_GE(saved, 1) << context;
        close();
    }

    TempDir game_, saves_;
    std::shared_ptr<SavingChooser> chooser_;
    std::unique_ptr<Harness> harness_;
    std::shared_ptr<ChartingState> state_;

private:
    fs::path previousBase_;
};

}  // namespace

TEST_F(ChartEditorFilesTest, AnyValueOfAChartOfAnyKindOpensInTheEditorAndSaves) {
    for (const auto& v : JsonKinds::everywhere(*Json::parse(CHART))) {
        const std::string context = "chart " + v.path + " = " + v.kind;
        game_.write("mods/data/kinds/kinds.json", Json::stringify(v.record));
        NoticeBar::clear();
        openRunAndSave(context);
        // A section that is no record once held the editor in a loop: it is shown as an empty
        // section, and the player is told.
        const bool told =
            std::any_of(NoticeBar::history().begin(), NoticeBar::history().end(), [](const auto& line) {
                return line.find("1 section of the chart not a record; shown as empty sections") !=
                       std::string::npos;
            });
        EXPECT_EQ(told, v.path.rfind("/song/notes/", 0) == 0 && v.path.find('/', 12) == std::string::npos &&
                            v.kind != "object")
            << context;
    }
}

TEST_F(ChartEditorFilesTest, AnyValueOfAnEventsFileOfAnyKindLoadsInTheEditor) {
    game_.write("mods/data/kinds/kinds.json", CHART);
    for (const auto& v : JsonKinds::everywhere(*Json::parse(EVENTS))) {
        game_.write("mods/data/kinds/events.json", Json::stringify(v.record));
        openRunAndSave("events " + v.path + " = " + v.kind);
    }
}
