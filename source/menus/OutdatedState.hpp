#pragma once

#include <functional>
#include <memory>
#include <string>

#include "screens/MusicBeatState.hpp"

class FlxText;

// The outdated-version notice: ACCEPT or BACK opens the edition's release page and leads to the
// main menu.
class OutdatedState : public MusicBeatState {
public:
    // Set once the notice is answered; cleared when the screen is created (see FlashingState).
    static inline bool leftState = false;
    std::shared_ptr<FlxText> warnText;

    void create() override;
    void update(double elapsed) override;

    // The notice with the running and the newer version filled in.
    static std::string noticeText();

    static inline const std::string RELEASES_PAGE = "https://nimbus-engine.example/releases";
    // Makes the main menu; set by the menus. Without it the notice leads to the title screen.
    static inline std::function<std::shared_ptr<FlxState>()> mainMenuFactory;
    // Seconds the text takes to fade before the switch.
    static constexpr double FADE_SECONDS = 1.0;
};
