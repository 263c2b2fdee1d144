/*
 * Boots a headless game around each test, opens editor screens on it and drives them with scripted
 * keys, frame by frame. SetUp points the file system at the built assets, puts the test's chooser
 * in place and boots the harness, and TearDown undoes this. A save or load parks its callback in
 * the chooser until the test calls choose, which posts the answer to the main-thread queue, so a
 * test has to let that queue run before it looks at the result.
 */
#pragma once
// A content editor on a real game (headless, 1280 x 720, the built assets), with scripted keys
// and a file chooser the test answers by hand.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/ClientPrefs.hpp"
#include "assets/Assets.hpp"
#include "assets/FileSystem.hpp"
#include "controls/PlayerSettings.hpp"
#include "core/FlxG.hpp"
#include "core/Log.hpp"
#include "core/MainThreadQueue.hpp"
#include "gfx/FlxBitmapFrontEnd.hpp"
#include "harness/Harness.hpp"
#include "harness/ScriptedInput.hpp"
#include "platform/FileChooser.hpp"
#include "platform/InputEvent.hpp"
#include "screens/FlxTransitionableState.hpp"
#include "support/TempDir.hpp"
#include "ui/FlxUI.hpp"
#include "ui/FlxUIInputText.hpp"

class AnsweredChooser : public FileChooser {
public:
    std::vector<std::string> asked;
    void saveFile(const std::string& suggestedName, Done done) override {
        asked.push_back("save " + suggestedName);
        // One request is held at a time: a second one before choose replaces the callback of the
        // first.
        pending_ = std::move(done);
    }
    void openFile(const std::vector<FileFilter>&, Done done) override {
        asked.push_back("open");
        pending_ = std::move(done);
    }
    std::string name() const override { return "answered"; }
    bool waiting() const { return static_cast<bool>(pending_); }
    void choose(const std::string& path) {
        FileChooserResult result;
        result.kind = FileChooserResult::Kind::Chosen;
        result.path = path;
        // Moving need not empty the callback, so the slot is cleared by hand; waiting() is then
        // false at once, and a callback that asks for another file can park a new request. Call
        // choose only while waiting() is true.
        auto done = std::move(pending_);
        pending_ = nullptr;
        MainThreadQueue::post([done, result] { done(result); });
    }

private:
    Done pending_;
};

class EditorFixture : public ::testing::Test {
protected:
    void SetUp() override {
        previousBase_ = FileSystem::baseDir();
        FileSystem::setBaseDir(VSQ_RUNTIME_DIR);
        // The libraries, so that presence checks (week-title images, icons) see the built assets.
        Assets::reset();
        ASSERT_TRUE(Assets::init());
        chooser = std::make_shared<AnsweredChooser>();
        FileChooser::setOverride(chooser);
        FlxTransitionableState::skipNextTransIn = true;
        FlxTransitionableState::skipNextTransOut = true;
        harness = std::make_unique<Harness>(Harness::Options{false, 1280, 720});
        ASSERT_TRUE(harness->boot());
        ClientPrefs::keyBinds.clear();
        ClientPrefs::startControls();
        PlayerSettings::reset();
        PlayerSettings::init();
        Log::setSink([this](const std::string& line) { logged.push_back(line); });
    }
    void TearDown() override {
        // The sink holds a pointer to this fixture, so it has to go before the fixture does.
        Log::setSink(nullptr);
        harness.reset();
        ScriptedInput::clearDevices();
        FlxG::bitmap.reset();
        FileChooser::setOverride(nullptr);
        Assets::reset();
        FileSystem::setBaseDir(previousBase_);
    }

    // Pushes the screen with both transitions skipped, runs a frame, then steps until the screen
    // has no substate. After 300 frames it stops waiting without a failure and still returns the
    // screen.
    template <typename State>
    std::shared_ptr<State> open(std::shared_ptr<State> state) {
        FlxTransitionableState::skipNextTransIn = true;
        FlxTransitionableState::skipNextTransOut = true;
        harness->pushState(state);
        frame();
        // A fade still running from the screen before holds the editor's keys back.
        for (int i = 0; i < 300 && state->subState; ++i) frame();
        return state;
    }

    void frame(int count = 1) { harness->step(count); }
    void key(int code, bool down) { ScriptedInput::sendKey(code, down); }
    void tap(int code) { harness->tapKey(code); }
    // Holds `held` while `code` is tapped.
    void chord(int held, int code) {
        key(held, true);
        tap(code);
        key(held, false);
        frame();
    }
    // What typing does to a field: its text changes and the change event is raised.
    static void typeInto(FlxUIInputText& field, const std::string& text) {
        field.setText(text);
        FlxUI::event(FlxUIInputText::CHANGE_EVENT, &field);
    }
    // Looks for the text inside each line logged since SetUp, so a test can give just a part of
    // the line.
    bool loggedLine(const std::string& line) const {
        for (const auto& l : logged)
            if (l.find(line) != std::string::npos) return true;
        return false;
    }

    std::unique_ptr<Harness> harness;
    std::shared_ptr<AnsweredChooser> chooser;
    std::vector<std::string> logged;
    TempDir dir;

private:
    std::filesystem::path previousBase_;
};
