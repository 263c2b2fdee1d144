#pragma once

// Shared set-up of the start-up and screen tests: a harness game on a fixed clock with the frame
// services installed, saves and content in a temp folder, and a clean slate of statics.

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>

#include "app/ClientPrefs.hpp"
#include "assets/Assets.hpp"
#include "assets/FileSystem.hpp"
#include "controls/PlayerSettings.hpp"
#include "core/FlxG.hpp"
#include "core/MainThreadQueue.hpp"
#include "harness/Harness.hpp"
#include "harness/ScriptedInput.hpp"
#include "input/FlxKey.hpp"
#include "save/FlxSave.hpp"
#include "screens/CustomFadeTransition.hpp"
#include "screens/FlxTransitionableState.hpp"
#include "songdata/Conductor.hpp"
#include "startup/ApplicationMain.hpp"
#include "support/TempDir.hpp"
#include "tween/FlxTimer.hpp"
#include "tween/FlxTween.hpp"

// One frame of the game's 60-per-second clock.
inline constexpr double FRAME = 1.0 / 60.0;

class AppcoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        FileSystem::setBaseDir(dir.path());
        FlxSave::setBaseDir(dir.path() / "save");
        Assets::reset();
        ApplicationMain::registerClasses();
        FlxTransitionableState::skipNextTransIn = false;
        FlxTransitionableState::skipNextTransOut = false;
        CustomFadeTransition::finishCallback = nullptr;
        Conductor::changeBPM(100);
        Conductor::bpmChangeMap.clear();
        Conductor::songPosition = 0;
        ClientPrefs::noteOffset = 0;
        ScriptedInput::clearDevices();
    }
    void TearDown() override {
        harness.reset();
        while (MainThreadQueue::drain() > 0) {
        }
        FlxTween::globalManager.clear();
        FlxTimer::globalManager.clear();
        ScriptedInput::clearDevices();
        ClientPrefs::mainSave() = FlxSave();
    }

    Harness& boot(std::shared_ptr<FlxState> first, int width = 1280, int height = 720) {
        Harness::Options options;
        options.width = width;
        options.height = height;
        harness = std::make_unique<Harness>(options);
        EXPECT_TRUE(harness->boot(std::move(first)));
        return *harness;
    }

    // Player 1 with the default bindings: ENTER / SPACE accept, ESCAPE / BACKSPACE back.
    static void bindDefaultKeys() {
        ClientPrefs::startControls();
        PlayerSettings::init();
        ClientPrefs::reloadControls();
    }

    static void tap(int key) {
        InputEvent down;
        down.type = InputEvent::Type::KeyDown;
        down.key = key;
        ScriptedInput::send(down);
    }
    static void release(int key) {
        InputEvent up;
        up.type = InputEvent::Type::KeyUp;
        up.key = key;
        ScriptedInput::send(up);
    }

    // One frame with `keys` pressed in it, then one with them released.
    void press(std::initializer_list<int> keys) {
        for (int key : keys) tap(key);
        harness->step(1, FRAME);
        for (int key : keys) release(key);
        harness->step(1, FRAME);
    }
    void press(int key) { press({key}); }
    // Steps `seconds` of 60-per-second frames.
    void run(double seconds) { harness->step(static_cast<int>(seconds * 60 + 0.5), FRAME); }

    template <class T>
    static T* current() {
        return dynamic_cast<T*>(FlxG::state());
    }

    TempDir dir;
    std::unique_ptr<Harness> harness;
};
