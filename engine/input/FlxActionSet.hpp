#pragma once

#include <memory>
#include <string>
#include <vector>

#include "input/FlxActionDigital.hpp"
#include "reflect/Reflectable.hpp"

// A named group of digital actions, updated together once per frame (a player's controls).
class FlxActionSet : public Reflectable {
public:
    explicit FlxActionSet(std::string name = "",
                          std::vector<std::shared_ptr<FlxActionDigital>> digitalActions = {});
    ~FlxActionSet() override = default;

    std::string name;
    // While false, update() does nothing.
    bool active = true;
    std::vector<std::shared_ptr<FlxActionDigital>> digitalActions;

    // Appends the action; false for nullptr or an action already in the set.
    bool add(std::shared_ptr<FlxActionDigital> action);
    // Takes the action out (and destroys it when asked); false when the set does not hold it.
    bool remove(const std::shared_ptr<FlxActionDigital>& action, bool destroy = true);

    // Checks every action for this frame, which runs their callbacks.
    virtual void update();
    // Destroys every action and empties the set.
    virtual void destroy();
};
