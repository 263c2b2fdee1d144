#pragma once

#include <any>
#include <string>
#include <vector>

#include "core/FlxState.hpp"

// A screen that hears its widgets: every widget event reaches getEvent, and one widget at a time
// may hold the screen's focus (an open drop-down list), so that the others ignore the mouse.
class FlxUIState : public FlxState {
public:
    // name: the event ("click_check_box", ...); sender: the widget; data: its new value (a bool,
    // double or std::string, empty when it has none); params: the widget's parameters.
    virtual void getEvent(const std::string& name, FlxBasic* sender, const std::any& data,
                          const std::vector<std::any>& params);

    // The widget holding the focus, compared by identity only (never dereferenced); nullptr: none.
    const FlxBasic* focus = nullptr;

    // The screen the kit's events and focus go to: the UI state created or updated last, nullptr
    // once it is destroyed. (The kit sits below the game loop, so it keeps track itself.)
    static FlxUIState* current() { return current_; }

    void create() override;
    void update(double elapsed) override;
    void destroy() override;
    ~FlxUIState() override;

private:
    static inline FlxUIState* current_ = nullptr;
};
