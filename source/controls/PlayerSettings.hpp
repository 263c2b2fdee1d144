#pragma once

#include <memory>

#include "controls/Controls.hpp"
#include "controls/KeyboardScheme.hpp"
#include "reflect/Reflectable.hpp"

// The players and their action sets. Player 1 is the local player whose controls every screen
// reads; player 2 exists only once two gamepads were connected at a title screen, gets the second
// pad and no keys, and nothing reads it. Main thread only.
class PlayerSettings : public Reflectable {
public:
    // A set named "player<id>" with the scheme's keyboard keys.
    PlayerSettings(int id, KeyboardScheme scheme);

    int id;  // 0 for player 1, 1 for player 2
    const std::shared_ptr<Controls> controls;

    // Rebuilds the keyboard side for the scheme (keyboard inputs removed first).
    void setKeyboardScheme(KeyboardScheme scheme);

    static inline std::shared_ptr<PlayerSettings> player1;
    static inline std::shared_ptr<PlayerSettings> player2;
    // Players created by init since start-up or the last reset.
    static inline int numPlayers = 0;
    // Nothing in the game changes it.
    static inline int numAvatars = 0;

    // Ensures player 1 (Solo keys) and binds the default layout of pad 0 to it; with two or more
    // pads also ensures player 2 (no keys) with pad 1. Runs at every title screen, so pad
    // layouts are bound again each time. A counted pad whose slot is empty is logged and skipped.
    static void init();
    // Forgets both players.
    static void reset();
};
