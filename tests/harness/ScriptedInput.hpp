#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/InputEvent.hpp"

// Scripted keyboard, mouse and gamepad input, fed to FlxInput::handle as the window system
// would, so it works with or without a window.
//
// Frames count from 0. Events scheduled for frame N are handed over by feed(N), before that
// frame's FlxInput::update(), so frame N is the first frame that sees them: a key scheduled
// down at frame 2 is justPressed in frame 2.
class ScriptedInput {
public:
    ScriptedInput& keyDown(int frame, int key);
    ScriptedInput& keyUp(int frame, int key);
    // Down at `frame`, up at frame + holdFrames.
    ScriptedInput& keyTap(int frame, int key, int holdFrames = 1);
    ScriptedInput& keyRepeat(int frame, int key);
    ScriptedInput& text(int frame, std::string utf8);

    // A virtual pad, named by its window-system instance id; it takes the first free slot.
    ScriptedInput& connectPad(int frame, int instanceId);
    ScriptedInput& disconnectPad(int frame, int instanceId);
    ScriptedInput& padDown(int frame, int instanceId, int button);
    ScriptedInput& padUp(int frame, int instanceId, int button);
    ScriptedInput& padAxis(int frame, int instanceId, int axis, double value);

    // Positions in window coordinates.
    ScriptedInput& mouseMove(int frame, int windowX, int windowY);
    ScriptedInput& mouseDown(int frame, int windowX, int windowY, int button = InputEvent::MOUSE_LEFT);
    ScriptedInput& mouseUp(int frame, int windowX, int windowY, int button = InputEvent::MOUSE_LEFT);
    ScriptedInput& wheel(int frame, int steps);

    // Hands over the events of that frame, in the order they were scheduled. For a game loop
    // that calls FlxInput::update itself.
    void feed(int frame) const;
    // For tests without a game loop: feed(frame()), FlxInput::update(), then the next frame.
    void step();
    void steps(int count);
    int frame() const { return frame_; }

    // One event, now.
    static void send(const InputEvent& event);
    static void sendKey(int key, bool down);
    static void sendMouseMove(int windowX, int windowY);
    static void sendMouseButton(bool down, int windowX, int windowY, int button = InputEvent::MOUSE_LEFT);
    // Every key and button up and every pad unplugged: a clean slate between tests.
    static void clearDevices();

private:
    ScriptedInput& at(int frame, InputEvent event);

    std::map<int, std::vector<InputEvent>> script_;
    int frame_ = 0;
};
