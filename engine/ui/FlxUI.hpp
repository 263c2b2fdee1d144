#pragma once

#include <any>
#include <string>
#include <vector>

#include "ui/FlxUIGroup.hpp"

class FlxObject;
class FlxUITabMenu;

// A page of widgets (one tab of a tab menu), and the kit's hooks to the current screen.
class FlxUI : public FlxUIGroup {
public:
    // parent: the tab menu the page belongs to, when it has one (not owned).
    explicit FlxUI(FlxUITabMenu* parent = nullptr);

    FlxUITabMenu* parentMenu() const { return parent_; }

    // Hands a widget's event to the current screen's getEvent when the screen is a FlxUIState.
    static void event(const std::string& name, FlxBasic* sender, const std::any& data = {},
                      const std::vector<std::any>& params = {});
    // The widget takes (on) or gives back (off) the current screen's focus. Giving back a focus
    // that another widget holds does nothing.
    static void forceFocus(bool on, const FlxBasic* widget);
    static const FlxBasic* focusHolder();
    // Whether a widget may react to the mouse: no widget holds the focus, or `widget` or its
    // `owner` (the widget it is part of) does.
    static bool mouseAllowed(const FlxBasic* widget, const FlxBasic* owner = nullptr);
    // Whether the pointer is over the object as any of its cameras shows it (zoom, scroll and the
    // object's scroll factor applied).
    static bool pointerOver(const FlxObject& object);

private:
    FlxUITabMenu* parent_;
};
