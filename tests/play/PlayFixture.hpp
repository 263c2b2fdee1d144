#pragma once

// Shared set-up of the play-screen tests: a harness game of the real size on a fixed clock,
// audio mixed in step with it, the song clock as the harness's song clock, and a clean slate of
// statics. Content comes from a temp tree (fixture charts) or from the generated game content.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/ClientPrefs.hpp"
#include "app/Paths.hpp"
#include "assets/Assets.hpp"
#include "assets/FileSystem.hpp"
#include "controls/PlayerSettings.hpp"
#include "core/FlxG.hpp"
#include "core/Log.hpp"
#include "core/MainThreadQueue.hpp"
#include "gfx/FlxBitmapFrontEnd.hpp"
#include "harness/Harness.hpp"
#include "harness/ScriptedInput.hpp"
#include "play/PlayScriptHost.hpp"
#include "play/PlayState.hpp"
#include "save/FlxSave.hpp"
#include "screens/CustomFadeTransition.hpp"
#include "songdata/Conductor.hpp"
#include "songdata/Song.hpp"
#include "startup/ApplicationMain.hpp"
#include "support/GameStatics.hpp"
#include "support/TempDir.hpp"
#include "tween/FlxTimer.hpp"
#include "tween/FlxTween.hpp"

// A script stand-in: records every hook and global it receives, answers `answer` to hooks.
class RecordingScript : public PlayScriptHost {
public:
    struct Call {
        std::string name;
        std::vector<Value> args;
    };
    std::vector<Call> calls;
    std::vector<std::pair<std::string, Value>> globals;
    std::function<Value(const std::string&, const std::vector<Value>&)> answer;
    bool stopped = false;

    Value call(const std::string& name, const std::vector<Value>& args) override {
        calls.push_back({name, args});
        if (answer) return answer(name, args);
        return Function_Continue;
    }
    void set(const std::string& name, const Value& value) override { globals.emplace_back(name, value); }
    void stop() override { stopped = true; }
    bool closed() const override { return stopped; }

    int count(const std::string& name) const {
        int n = 0;
        for (const auto& c : calls) n += c.name == name;
        return n;
    }
};

class PlayFixture : public ::testing::Test {
protected:
    static constexpr double FRAME = 1.0 / 60.0;

    void SetUp() override {
        previousBase_ = FileSystem::baseDir();
        FlxSave::setBaseDir(dir_.path() / "save");
        ApplicationMain::registerClasses();
        resetGameStatics();
        CustomFadeTransition::finishCallback = nullptr;
        PlayState::scriptStarter = nullptr;
        // A finished song leaves to an empty screen, so the tests need no menus.
        PlayState::exitState = [] { return std::make_shared<FlxState>(); };
        ScriptedInput::clearDevices();
        Log::setSink([this](const std::string& line) { log_.push_back(line); });
    }

    void TearDown() override {
        harness_.reset();
        while (MainThreadQueue::drain() > 0) {
        }
        FlxTween::globalManager.clear();
        FlxTimer::globalManager.clear();
        ScriptedInput::clearDevices();
        Log::setSink(nullptr);
        PlayState::scriptStarter = nullptr;
        PlayState::exitState = nullptr;
        resetGameStatics();
        FlxG::bitmap.reset();
        Paths::destroyLoadedImages(true);
        Assets::reset();
        ClientPrefs::mainSave() = FlxSave();
        FileSystem::setBaseDir(previousBase_);
    }

    // The temp tree as the game folder (fixture charts and files written by the test).
    void useFixtureTree() {
        FileSystem::setBaseDir(dir_.path());
        Assets::reset();
        Paths::currentModDirectory = "";
        Paths::currentLevel.reset();
    }

    // The generated content of the build as the game folder.
    void useGameContent() {
        FileSystem::setBaseDir(VSQ_RUNTIME_DIR);
        Assets::reset();
        ASSERT_TRUE(Assets::init());
        Paths::currentModDirectory = "";
        Paths::setCurrentLevel("shared");
    }

    Harness& boot(bool window = false) {
        Harness::Options options;
        options.window = window;
        options.width = 1280;
        options.height = 720;
        options.pullAudio = true;
        options.songClock = [] { return Conductor::songPosition; };
        harness_ = std::make_unique<Harness>(options);
        EXPECT_TRUE(harness_->boot());
        ClientPrefs::startControls();
        PlayerSettings::init();
        ClientPrefs::reloadControls();
        return *harness_;
    }

    // Opens a play screen on `chart`; optional script stand-in attached right after create.
    std::shared_ptr<PlayState> play(std::shared_ptr<SongFile> chart) {
        PlayState::SONG = std::move(chart);
        auto state = std::make_shared<PlayState>();
        harness_->pushState(state);
        return state;
    }

    PlayState* current() const { return dynamic_cast<PlayState*>(FlxG::state()); }

    // A chart record: sections of (mustHit, entries); entries are raw JSON arrays.
    static std::shared_ptr<SongFile> chart(const std::string& name, Json::Value sections, double bpm = 100,
                                           double speed = 1, const std::string& stage = "stage") {
        Json::Value song = Json::Value::object();
        song["song"] = name;
        song["bpm"] = bpm;
        song["speed"] = speed;
        song["needsVoices"] = false;
        song["player1"] = "bf";
        song["player2"] = "dad";
        song["stage"] = stage;
        song["validScore"] = true;
        song["notes"] = std::move(sections);
        return std::make_shared<SongFile>(song);
    }

    static Json::Value section(bool mustHit, Json::Value entries) {
        Json::Value s = Json::Value::object();
        s["sectionNotes"] = std::move(entries);
        s["lengthInSteps"] = 16;
        s["mustHitSection"] = mustHit;
        return s;
    }

    bool logged(const std::string& part) const {
        for (const auto& line : log_)
            if (line.find(part) != std::string::npos) return true;
        return false;
    }

    TempDir dir_;
    std::unique_ptr<Harness> harness_;
    std::vector<std::string> log_;

private:
    std::filesystem::path previousBase_;
};
