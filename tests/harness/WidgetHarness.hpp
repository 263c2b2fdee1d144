#pragma once

// Widgets on a real game, headless, with the default camera zoomed and scrolled, and scripted mouse
// and keyboard: a test points at world positions and the mouse is sent to where that camera
// shows them.

#include <gtest/gtest.h>

#include <any>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "assets/FileSystem.hpp"
#include "core/FlxG.hpp"
#include "gfx/FlxBitmapFrontEnd.hpp"
#include "gfx/FlxCamera.hpp"
#include "harness/Harness.hpp"
#include "harness/ScriptedInput.hpp"
#include "platform/InputEvent.hpp"
#include "ui/FlxUIState.hpp"

// A screen that keeps every widget event it hears.
class RecordingUIState : public FlxUIState {
public:
    struct Event {
        std::string name;
        FlxBasic* sender;
        std::any data;
    };
    std::vector<Event> events;
    // Something a widget's callback writes, to check it runs before the event.
    std::vector<std::string> order;

    void getEvent(const std::string& name, FlxBasic* sender, const std::any& data,
                  const std::vector<std::any>&) override {
        events.push_back({name, sender, data});
        order.push_back("event:" + name);
    }
};

class WidgetHarness : public ::testing::Test {
protected:
    static constexpr int WIDTH = 640;
    static constexpr int HEIGHT = 360;
    static constexpr double ZOOM = 2.0;
    static constexpr double SCROLL_X = 100;
    static constexpr double SCROLL_Y = 50;

    // A fixture that needs a real window (pixels, the clipboard) says so; it is skipped without
    // a display.
    virtual bool windowed() const { return false; }
    virtual std::shared_ptr<RecordingUIState> makeState() { return std::make_shared<RecordingUIState>(); }

    void SetUp() override {
        if (windowed() && !Harness::displayAvailable()) GTEST_SKIP() << "no display (run under xvfb-run)";
        previousBase_ = FileSystem::baseDir();
        FileSystem::setBaseDir(VSQ_RUNTIME_DIR);
        harness = std::make_unique<Harness>(Harness::Options{windowed(), WIDTH, HEIGHT});
        state = makeState();
        ASSERT_TRUE(harness->boot(state));
        FlxG::camera->zoom = ZOOM;
        FlxG::camera->scroll.set(SCROLL_X, SCROLL_Y);
        frame();
    }

    void TearDown() override {
        if (!harness) return;
        harness.reset();
        ScriptedInput::clearDevices();
        FlxG::bitmap.reset();
        FileSystem::setBaseDir(previousBase_);
    }

    // Where the default camera shows the world point (of an object with that scroll factor).
    static FlxPoint screenOf(double worldX, double worldY, double scrollFactor = 1.0) {
        return {(worldX - SCROLL_X * scrollFactor) * ZOOM - 0.5 * WIDTH * (ZOOM - 1),
                (worldY - SCROLL_Y * scrollFactor) * ZOOM - 0.5 * HEIGHT * (ZOOM - 1)};
    }

    void frame(int count = 1) { harness->step(count); }

    void moveTo(double worldX, double worldY, double scrollFactor = 1.0) {
        const FlxPoint p = screenOf(worldX, worldY, scrollFactor);
        mouseX_ = static_cast<int>(p.x);
        mouseY_ = static_cast<int>(p.y);
        ScriptedInput::sendMouseMove(mouseX_, mouseY_);
    }
    void button(bool down) { ScriptedInput::sendMouseButton(down, mouseX_, mouseY_); }
    // Press in one frame, release in the next, at the world point.
    void click(double worldX, double worldY, double scrollFactor = 1.0) {
        moveTo(worldX, worldY, scrollFactor);
        button(true);
        frame();
        button(false);
        frame();
    }
    void key(int code, bool down) { ScriptedInput::sendKey(code, down); }
    // A key down for one frame, then up.
    void tap(int code) { harness->tapKey(code); }
    void type(const std::string& utf8) {
        InputEvent e;
        e.type = InputEvent::Type::TextInput;
        e.text = utf8;
        ScriptedInput::send(e);
        frame();
    }
    void wheel(int steps) {
        InputEvent e;
        e.type = InputEvent::Type::MouseWheel;
        e.y = steps;
        ScriptedInput::send(e);
    }

    std::vector<std::string> eventNames() const {
        std::vector<std::string> out;
        for (auto& e : state->events) out.push_back(e.name);
        return out;
    }

    std::unique_ptr<Harness> harness;
    std::shared_ptr<RecordingUIState> state;

private:
    std::filesystem::path previousBase_;
    int mouseX_ = 0, mouseY_ = 0;
};
