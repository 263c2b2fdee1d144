#pragma once

#include <string>

#include "gfx/FlxSpriteGroup.hpp"

// A group of widgets, named, that may report their events to the screen.
class FlxUIGroup : public FlxSpriteGroup {
public:
    explicit FlxUIGroup(double x = 0, double y = 0);

    std::string name;
    bool broadcastToFlxUI = true;

    // The kit's visibility write: every member takes it, member groups through their own write
    // (so a widget may keep parts of itself as they were). Tab menus hide pages with it.
    virtual void setVisible(bool visible);
};
