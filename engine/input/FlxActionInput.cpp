#include "input/FlxActionInput.hpp"

#include <atomic>

namespace {
std::atomic<std::uint64_t> nextOrigin{1};
}

FlxActionInput::FlxActionInput(FlxInputDevice device, int inputID, FlxInputState trigger, int deviceID)
    : device(device), inputID(inputID), trigger(trigger), deviceID(deviceID), origin_(nextOrigin++) {}
