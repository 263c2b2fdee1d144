/*
 * Turns a wanted size into a scale by dividing by the unscaled content size, and finds the stage
 * by asking up the parent chain.
 */
#include "display/DisplayObject.hpp"

#include "display/DisplayObjectContainer.hpp"

void DisplayObject::setWidth(double value) {
    if (contentWidth() > 0) scaleX = value / contentWidth();
}

void DisplayObject::setHeight(double value) {
    if (contentHeight() > 0) scaleY = value / contentHeight();
}

Stage* DisplayObject::stage() const {
    return parent_ ? parent_->stage() : nullptr;
}

void DisplayObject::render(const RenderContext&) {}
