/*
 * Builds input events and passes them to FlxInput::handle, either at once or when their frame
 * comes up. The scheduling methods fill in one event, file it under its frame through at(), and
 * return the object so that calls can be chained. feed() replays one frame's list; step() also
 * updates FlxInput and advances the script's own counter. A game loop that updates FlxInput itself
 * must be paired with feed(), or each frame would be updated twice.
 */
#include "harness/ScriptedInput.hpp"

#include "core/FlxG.hpp"
#include "input/FlxGamepadManager.hpp"
#include "input/FlxInput.hpp"

namespace {
InputEvent make(InputEvent::Type type) {
    InputEvent e;
    e.type = type;
    return e;
}
}  // namespace

ScriptedInput& ScriptedInput::at(int frame, InputEvent event) {
    // The frame's list is created on first use, and appending keeps events of the same frame in
    // the order of the calls.
    script_[frame].push_back(std::move(event));
    return *this;
}

ScriptedInput& ScriptedInput::keyDown(int frame, int key) {
    auto e = make(InputEvent::Type::KeyDown);
    e.key = key;
    return at(frame, e);
}

ScriptedInput& ScriptedInput::keyUp(int frame, int key) {
    auto e = make(InputEvent::Type::KeyUp);
    e.key = key;
    return at(frame, e);
}

ScriptedInput& ScriptedInput::keyTap(int frame, int key, int holdFrames) {
    keyDown(frame, key);
    // With holdFrames 0 both events land in the same frame, down before up.
    return keyUp(frame + holdFrames, key);
}

// Differs from keyDown only in the repeat flag; the matching key up has to be scheduled
// separately.
ScriptedInput& ScriptedInput::keyRepeat(int frame, int key) {
    auto e = make(InputEvent::Type::KeyDown);
    e.key = key;
    e.repeat = true;
    return at(frame, e);
}

ScriptedInput& ScriptedInput::text(int frame, std::string utf8) {
    auto e = make(InputEvent::Type::TextInput);
    e.text = std::move(utf8);
    return at(frame, e);
}

ScriptedInput& ScriptedInput::connectPad(int frame, int instanceId) {
    auto e = make(InputEvent::Type::GamepadAdded);
    e.gamepadId = instanceId;
    return at(frame, e);
}

ScriptedInput& ScriptedInput::disconnectPad(int frame, int instanceId) {
    auto e = make(InputEvent::Type::GamepadRemoved);
    e.gamepadId = instanceId;
    return at(frame, e);
}

ScriptedInput& ScriptedInput::padDown(int frame, int instanceId, int button) {
    auto e = make(InputEvent::Type::GamepadButtonDown);
    e.gamepadId = instanceId;
    e.button = button;
    return at(frame, e);
}

ScriptedInput& ScriptedInput::padUp(int frame, int instanceId, int button) {
    auto e = make(InputEvent::Type::GamepadButtonUp);
    e.gamepadId = instanceId;
    e.button = button;
    return at(frame, e);
}

ScriptedInput& ScriptedInput::padAxis(int frame, int instanceId, int axis, double value) {
    auto e = make(InputEvent::Type::GamepadAxis);
    e.gamepadId = instanceId;
    // The axis index travels in the button field, and its position in axisValue.
    e.button = axis;
    e.axisValue = value;
    return at(frame, e);
}

ScriptedInput& ScriptedInput::mouseMove(int frame, int windowX, int windowY) {
    auto e = make(InputEvent::Type::MouseMove);
    e.x = windowX;
    e.y = windowY;
    return at(frame, e);
}

ScriptedInput& ScriptedInput::mouseDown(int frame, int windowX, int windowY, int button) {
    auto e = make(InputEvent::Type::MouseDown);
    e.x = windowX;
    e.y = windowY;
    e.button = button;
    return at(frame, e);
}

ScriptedInput& ScriptedInput::mouseUp(int frame, int windowX, int windowY, int button) {
    auto e = make(InputEvent::Type::MouseUp);
    e.x = windowX;
    e.y = windowY;
    e.button = button;
    return at(frame, e);
}

ScriptedInput& ScriptedInput::wheel(int frame, int steps) {
    auto e = make(InputEvent::Type::MouseWheel);
    // The wheel reuses y for its step count; here it is not a window position.
    e.y = steps;
    return at(frame, e);
}

void ScriptedInput::feed(int frame) const {
    // A lookup with find adds no empty lists for idle frames. Events are not removed, so feeding
    // the same frame number again replays them.
    auto it = script_.find(frame);
    if (it == script_.end()) return;
    for (auto& e : it->second) FlxInput::handle(e);
}

void ScriptedInput::step() {
    // Events must arrive before the update for this frame to see them. With keyDown(0, k) and
    // keyUp(2, k), the first two steps see the key held and the third sees it released.
    feed(frame_);
    FlxInput::update();
    ++frame_;
}

void ScriptedInput::steps(int count) {
    for (int i = 0; i < count; ++i) step();
}

void ScriptedInput::send(const InputEvent& event) {
    FlxInput::handle(event);
}

void ScriptedInput::sendKey(int key, bool down) {
    InputEvent e;
    e.type = down ? InputEvent::Type::KeyDown : InputEvent::Type::KeyUp;
    e.key = key;
    send(e);
}

void ScriptedInput::sendMouseMove(int windowX, int windowY) {
    InputEvent e;
    e.type = InputEvent::Type::MouseMove;
    e.x = windowX;
    e.y = windowY;
    send(e);
}

void ScriptedInput::sendMouseButton(bool down, int windowX, int windowY, int button) {
    InputEvent e;
    e.type = down ? InputEvent::Type::MouseDown : InputEvent::Type::MouseUp;
    e.button = button;
    e.x = windowX;
    e.y = windowY;
    send(e);
}

void ScriptedInput::clearDevices() {
    // Pads and key states are global, so they would otherwise carry over into the next test. A
    // script's scheduled events and frame counter are not touched.
    FlxG::gamepads.disconnectAll();
    FlxInput::reset();
}
