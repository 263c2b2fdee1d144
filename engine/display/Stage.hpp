#pragma once

#include "display/DisplayObjectContainer.hpp"

// The root of the display list. Its size is the window's drawable size in pixels (the game's
// logical size when there is no window). The game raises "enterFrame" on it once per frame and
// "resize" when the size changes. Main thread only.
class Stage : public DisplayObjectContainer {
public:
    int stageWidth() const { return width_; }
    int stageHeight() const { return height_; }
    // Raises "resize" when the size changed.
    void setSize(int width, int height);
    void enterFrame() { dispatchEvent(Event{Event::ENTER_FRAME}); }

    Stage* stage() const override { return const_cast<Stage*>(this); }

private:
    int width_ = 0;
    int height_ = 0;
};
