#include "ui/FlxUIGroup.hpp"

FlxUIGroup::FlxUIGroup(double x, double y) : FlxSpriteGroup(x, y) {}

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
