#pragma once

#include <string>

#include "gfx/FlxSprite.hpp"

// A story-menu character described by images/menucharacters/<name>.json (the atlas, scale, draw
// offset and the "idle" and "confirm" frame prefixes). Shows one character at a time; the empty
// name hides it. Main thread only.
class MenuCharacter : public FlxSprite {
public:
    static inline const std::string DEFAULT_CHARACTER = "bf";

    explicit MenuCharacter(double x, const std::string& character = DEFAULT_CHARACTER);

    // The character shown; empty for none.
    std::string character;

    // Asking for the character already shown changes nothing. A name whose file is missing,
    // unsafe or malformed shows the default character's file.
    void changeCharacter(const std::string& character = DEFAULT_CHARACTER);

    static constexpr double FPS = 24;

private:
    bool load(const std::string& path);
};
