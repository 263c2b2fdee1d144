#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "input/FlxActionInput.hpp"
#include "input/FlxInputDevice.hpp"
#include "input/FlxInputState.hpp"
#include "reflect/Reflectable.hpp"

// A named yes/no game action (an "accept", a "note_left"...) answered by its inputs: true in a
// frame when at least one input is in its trigger state. The action owns its inputs.
class FlxActionDigital : public Reflectable {
public:
    using Callback = std::function<void(FlxActionDigital&)>;

    explicit FlxActionDigital(std::string name = "", Callback callback = nullptr);

    std::string name;
    // Called from check() in each frame the action is triggered (at most once per frame).
    Callback callback;
    // The answer of the latest check().
    bool triggered = false;

    const std::vector<std::unique_ptr<FlxActionInput>>& inputs() const { return inputs_; }

    // Takes ownership. Ignores nullptr and a copy of an input already held (same origin()).
    FlxActionDigital& add(std::unique_ptr<FlxActionInput> input);
    // FlxKey::NONE binds nothing.
    FlxActionDigital& addKey(int key, FlxInputState trigger);
    // FlxGamepadInputID::NONE binds nothing; gamepadID is a slot or a FlxInputDeviceID value.
    FlxActionDigital& addGamepad(int inputID, FlxInputState trigger, int gamepadID = FlxInputDeviceID::ALL);

    // Takes the input out of the action. With destroy it is deleted and nullptr comes back;
    // without, the caller gets it. nullptr as well when the action does not hold it.
    std::unique_ptr<FlxActionInput> remove(const FlxActionInput* input, bool destroy = true);
    // Takes every input out; without destroy they are handed back in order.
    std::vector<std::unique_ptr<FlxActionInput>> removeAll(bool destroy = true);
    // Whether the action holds that input or a clone of it.
    bool holdsCopyOf(const FlxActionInput& input) const;

    // Worked out once per frame: later calls in the same frame return the same answer.
    bool check();
    // The per-frame step of an action set: runs check() (and so the callback).
    void update();
    // Drops every input and the callback; check() answers false from then on.
    void destroy();
    bool isDestroyed() const { return destroyed_; }

private:
    std::vector<std::unique_ptr<FlxActionInput>> inputs_;
    std::uint64_t checkedFrame_ = UINT64_MAX;
    bool destroyed_ = false;
};
