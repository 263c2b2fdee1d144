/*
 * Gives each newly constructed binding the next origin number; clones copy their original's
 * instead.
 */
#include "input/FlxActionInput.hpp"

#include <atomic>

namespace {
std::atomic<std::uint64_t> nextOrigin{1};
}

FlxActionInput::FlxActionInput(FlxInputDevice inputDevice, int id, FlxInputState state, int deviceNumber)
    : device(inputDevice), inputID(id), trigger(state), deviceID(deviceNumber), origin_(nextOrigin++) {}
