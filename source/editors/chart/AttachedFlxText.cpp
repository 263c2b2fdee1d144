/*
 * Copies a tracked sprite's place, angle and alpha onto a text; follow() also works outside
 * update().
 */
#include "editors/chart/AttachedFlxText.hpp"

#include "gfx/FlxSprite.hpp"

AttachedFlxText::AttachedFlxText(double x0, double y0, double fieldWidth, const std::string& text, int size)
    : FlxText(x0, y0, fieldWidth, text, size) {}

void AttachedFlxText::update(double elapsed) {
    FlxText::update(elapsed);
    follow();
}

void AttachedFlxText::follow() {
    auto tracker = sprTracker.lock();
    // Without a live sprite the text keeps its last values.
    if (!tracker) return;
    setPosition(tracker->x + xAdd, tracker->y + yAdd);
    angle = tracker->angle;
    alpha = tracker->alpha;
}
