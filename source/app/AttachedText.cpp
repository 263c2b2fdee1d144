/*
 * Places a letter text at its tracked sprite before the base update runs, with the menu glide off
 * so nothing pulls it away.
 */
#include "app/AttachedText.hpp"

AttachedText::AttachedText(const std::string& text_, double offsetX_, double offsetY_, bool bold)
    : Alphabet(0, 0, text_, bold, false) {
    isMenuItem = false;
    offsetX = offsetX_;
    offsetY = offsetY_;
}

void AttachedText::update(double elapsed) {
    if (auto tracker = sprTracker.lock()) {
        setPosition(tracker->x + offsetX, tracker->y + offsetY);
        if (copyVisible) visible = tracker->visible;
    }
    Alphabet::update(elapsed);
}
