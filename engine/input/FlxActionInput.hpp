#pragma once

#include <cstdint>
#include <memory>

#include "input/FlxInputDevice.hpp"
#include "input/FlxInputState.hpp"

// One binding of an action: a key or button of a device and the state it waits for.
//
// An input belongs to exactly one action (FlxActionDigital holds it by unique_ptr). Copying a
// binding to another action goes through clone(), so removing it from one action never touches
// the other's copy. A clone keeps its original's origin(), which lets an action recognise that
// it already holds a copy of an input.
class FlxActionInput {
public:
    FlxActionInput(FlxInputDevice device, int inputID, FlxInputState trigger, int deviceID);
    virtual ~FlxActionInput() = default;

    FlxInputDevice device;
    int inputID;            // FlxKey code or FlxGamepadInputID id
    FlxInputState trigger;  // the state that makes this input count
    int deviceID;           // gamepad slot or FlxInputDeviceID value

    // Whether the key or button is in the trigger state in the current frame.
    virtual bool check() const = 0;
    // A new, independent input with the same device, ids and trigger.
    virtual std::unique_ptr<FlxActionInput> clone() const = 0;

    // Shared by an input and every clone made from it; unique otherwise.
    std::uint64_t origin() const { return origin_; }

protected:
    FlxActionInput(const FlxActionInput&) = default;
    FlxActionInput& operator=(const FlxActionInput&) = delete;

private:
    std::uint64_t origin_;
};
