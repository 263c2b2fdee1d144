/*
 * Stores the new size before raising the event, so listeners read current values.
 */
#include "display/Stage.hpp"

void Stage::setSize(int width, int height) {
    if (width == width_ && height == height_) return;
    width_ = width;
    height_ = height;
    dispatchEvent(Event{Event::RESIZE});
}
