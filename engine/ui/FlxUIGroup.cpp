#include "ui/FlxUIGroup.hpp"

FlxUIGroup::FlxUIGroup(double x0, double y0) : FlxSpriteGroup(x0, y0) {}

void FlxUIGroup::setVisible(bool value) {
    visible = value;
    syncMembers();
    auto snapshot = members;
    for (auto& member : snapshot) {
        if (!member) continue;
        if (auto* inner = dynamic_cast<FlxUIGroup*>(member.get()))
            inner->setVisible(value);
        else
            member->visible = value;
    }
}
