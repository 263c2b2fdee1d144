#pragma once

#include <array>
#include <memory>
#include <vector>

#include "input/FlxGamepadInputID.hpp"
#include "input/FlxInputState.hpp"
#include "input/FlxInputTracker.hpp"
#include "platform/InputEvent.hpp"

// One connected gamepad. Owned by FlxG::gamepads; a screen that keeps one past its disconnect
// sees `connected` false and every button released.
class FlxGamepad {
public:
    // The engine's default dead zone: stick and trigger travel below it reads as rest.
    static constexpr double DEFAULT_DEAD_ZONE = 0.15;

    FlxGamepad(int slot, int deviceInstance) : id(slot), instanceId(deviceInstance) {}

    const int id;          // slot in FlxG::gamepads (0 = first pad)
    const int instanceId;  // the window system's id of the device
    bool connected = true;
    // Fraction of full travel; per axis (a stick's x and y are judged separately).
    double deadZone = DEFAULT_DEAD_ZONE;

    bool checkStatus(int inputID, FlxInputState state) const;
    bool pressed(int inputID) const { return checkStatus(inputID, FlxInputState::PRESSED); }
    bool justPressed(int inputID) const { return checkStatus(inputID, FlxInputState::JUST_PRESSED); }
    bool justReleased(int inputID) const { return checkStatus(inputID, FlxInputState::JUST_RELEASED); }
    bool anyPressed(const std::vector<int>& ids) const;
    bool anyJustPressed(const std::vector<int>& ids) const;
    bool anyJustReleased(const std::vector<int>& ids) const;
    // Any button or digital direction in that state.
    bool anyButton(FlxInputState state = FlxInputState::PRESSED) const;

    // Axis position with the dead zone applied (0 inside it), -1..1 (triggers 0..1).
    double getAxis(InputEvent::Axis axis) const;

    // Called by FlxG::gamepads.
    void onButton(int inputID, bool down);
    void onAxis(int axis, double value);
    // Advances one frame; true when a button or direction went down in it.
    bool update();
    void reset();
    void disconnect();

private:
    static bool tracked(int inputID) { return inputID >= 0 && inputID < FlxGamepadInputID::ID_LIMIT; }

    std::array<FlxInputTracker, FlxGamepadInputID::ID_LIMIT> buttons_{};
    std::array<double, InputEvent::AXIS_COUNT> axes_{};
};
