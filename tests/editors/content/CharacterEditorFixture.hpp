#pragma once

// The game's own assets on a 1280 x 720 game, with player 1's controls, scripted keys and the
// screen's deferred switches stepped through.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "app/ClientPrefs.hpp"
#include "app/Paths.hpp"
#include "assets/Assets.hpp"
#include "assets/FileSystem.hpp"
#include "audio/FlxSoundFrontEnd.hpp"
#include "controls/PlayerSettings.hpp"
#include "core/FlxG.hpp"
#include "core/Log.hpp"
#include "gfx/FlxBitmapFrontEnd.hpp"
#include "harness/Harness.hpp"
#include "harness/ScriptedInput.hpp"
#include "input/FlxKey.hpp"
#include "platform/InputEvent.hpp"
#include "startup/ApplicationMain.hpp"
#include "startup/ManifestResources.hpp"
#include "support/GameStatics.hpp"

class EditorScreenTest : public ::testing::Test {
protected:
    virtual bool windowed() const { return false; }

    void SetUp() override {
        if (windowed() && !Harness::displayAvailable()) GTEST_SKIP() << "no display (run under xvfb-run)";
        previousBase_ = FileSystem::baseDir();
        FileSystem::setBaseDir(VSQ_RUNTIME_DIR);
        Assets::reset();
        ManifestResources::init();
        ManifestResources::loadLibraries();
        // The routes between the screens, as start-up installs them.
        ApplicationMain::registerClasses();
        resetGameStatics();
        Paths::currentModDirectory = "";
        Log::setSink([this](const std::string& line) { log.push_back(line); });
        harness = std::make_unique<Harness>(Harness::Options{windowed(), 1280, 720});
        ASSERT_TRUE(harness->boot());
        ClientPrefs::keyBinds.clear();
        ClientPrefs::startControls();
        PlayerSettings::reset();
        PlayerSettings::init();
    }

    void TearDown() override {
        if (!harness) return;
        harness.reset();
        ScriptedInput::clearDevices();
        PlayerSettings::reset();
        FlxG::sound.music = nullptr;
        Paths::destroyLoadedImages(true);
        FlxG::bitmap.reset();
        Log::setSink(nullptr);
        Assets::reset();
        FileSystem::setBaseDir(previousBase_);
    }

    // Opens the screen and waits out its fade-in, during which it takes no input.
    template <typename T>
    std::shared_ptr<T> open(std::shared_ptr<T> state) {
        harness->pushState(state);
        frame(FADE_IN_FRAMES);
        return state;
    }
    static constexpr int FADE_IN_FRAMES = 65;

    void frame(int count = 1) { harness->step(count); }
    void key(int code, bool down) { ScriptedInput::sendKey(code, down); }
    // Down for one frame, then up.
    void tap(int code) { harness->tapKey(code); }
    // Held with Shift for one frame.
    void shiftTap(int code) {
        key(FlxKey::SHIFT, true);
        tap(code);
        key(FlxKey::SHIFT, false);
        frame();
    }
    // Frames until the current screen is a T (the fade-out of a switch takes 0.7 s).
    template <typename T>
    T* waitFor(int maxFrames = 120) {
        T* found = nullptr;
        harness->runUntil([&] { return (found = dynamic_cast<T*>(FlxG::state())) != nullptr; }, maxFrames);
        return found;
    }
    bool logged(const std::string& part) const {
        for (const auto& line : log)
            if (line.find(part) != std::string::npos) return true;
        return false;
    }

    std::unique_ptr<Harness> harness;
    std::vector<std::string> log;

private:
    std::filesystem::path previousBase_;
};
