#pragma once

#include "input/FlxActionInput.hpp"

// A keyboard key of FlxG::keys (device id FIRST_ACTIVE: there is one keyboard).
class FlxActionInputDigitalKeyboard : public FlxActionInput {
public:
    FlxActionInputDigitalKeyboard(int key, FlxInputState trigger);

    bool check() const override;
    std::unique_ptr<FlxActionInput> clone() const override;
};
