#include "editors/chart/AttachedFlxText.hpp"

#include "gfx/FlxSprite.hpp"

AttachedFlxText::AttachedFlxText(double x, double y, double fieldWidth, const std::string& text, int size)
    : FlxText(x, y, fieldWidth, text, size) {}

void AttachedFlxText::update(double elapsed) {
    FlxText::update(elapsed);
    follow();
}

void AttachedFlxText::follow() {
    auto tracker = sprTracker.lock();
    if (!tracker) return;
    setPosition(tracker->x + xAdd, tracker->y + yAdd);
    angle = tracker->angle;
    alpha = tracker->alpha;
}
