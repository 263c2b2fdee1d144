#pragma once

#include <string>

#include "characters/Character.hpp"

// The player's character: holds its sing pose until the play screen returns it to the dance,
// recovers from a miss into the idle, and runs the death animations of the game-over overlay.
class Boyfriend : public Character {
public:
    Boyfriend(double x, double y, const std::string& character = "bf");

    // Set by the game-over overlay when the death loop may begin.
    bool startedDeath = false;

    void update(double elapsed) override;

    // Makes the members reachable by name ("Boyfriend", with "Character"). Idempotent.
    static void registerMembers();
};
