#pragma once

#include <string>
#include <vector>

#include "reflect/Value.hpp"

// One script of the play screen, as the play screen sees it: the script host plugs in behind
// this, so gameplay code raises hooks and sets globals without knowing the scripting language.
class PlayScriptHost {
public:
    // A hook's answer that holds back the game's default action, and the one that lets it run.
    static constexpr int Function_Stop = 1;
    static constexpr int Function_Continue = 0;

    virtual ~PlayScriptHost() = default;

    // Open while a screen is being built: script runs then are loading, which takes wall time
    // that depends on the machine, so the host bounds them by work done, not by the clock.
    struct Building {
        Building() { ++building; }
        ~Building() { --building; }
        Building(const Building&) = delete;
        Building& operator=(const Building&) = delete;
    };
    static inline int building = 0;

    // Calls the script's global function; Function_Continue when it has none or is closed.
    virtual Value call(const std::string& name, const std::vector<Value>& args) = 0;
    virtual void set(const std::string& name, const Value& value) = 0;
    virtual void stop() = 0;
    virtual bool closed() const = 0;
};
