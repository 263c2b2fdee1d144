#pragma once

#include <memory>

#include "screens/MusicBeatState.hpp"

class FlxText;

// The flashing-lights notice: ACCEPT turns the preference off and saves it, BACK leaves it; then
// the title screen, without fades.
class FlashingState : public MusicBeatState {
public:
    // Set once the notice is answered: from then on this visit ignores input. Cleared when the
    // screen is created, so a later visit answers again.
    static inline bool leftState = false;
    std::shared_ptr<FlxText> warnText;

    void create() override;
    void update(double elapsed) override;

    static inline const std::string TEXT =
        "Hey, watch out!\n\n\t\t\tThis Mod contains some flashing lights!\n\n\t\t\tPress ENTER to disable "
        "them now "
        "or go to Options Menu.\n\n\t\t\tPress ESCAPE to ignore this message.\n\n\t\t\tYou've been warned!";
    // Seconds: the text blinks for FLICKER_SECONDS (toggling every FLICKER_INTERVAL), then the
    // screen waits AFTER_FLICKER_SECONDS; a cancelled notice fades its text over FADE_SECONDS.
    static constexpr double FLICKER_SECONDS = 1.0;
    static constexpr double FLICKER_INTERVAL = 0.1;
    static constexpr double AFTER_FLICKER_SECONDS = 0.5;
    static constexpr double FADE_SECONDS = 1.0;
};
