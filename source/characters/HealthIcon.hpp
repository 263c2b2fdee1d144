#pragma once

#include <memory>
#include <string>

#include "gfx/FlxSprite.hpp"

// A character's head icon on the health bar: one image of two square frames side by side,
// frame 0 the normal look and frame 1 the losing look. The owner picks the frame through the
// animation's current frame. Fixed to its camera (no scrolling). Main thread.
class HealthIcon : public FlxSprite {
public:
    // Icon cells are 150 x 150 pixels, from the image's top left corner.
    static constexpr int FRAME_SIZE = 150;

    explicit HealthIcon(const std::string& name = "bf", bool isPlayer = false);

    // A sprite to follow (a free-play text); set by the owner. Not owned.
    std::weak_ptr<FlxSprite> sprTracker;
    bool isOldIcon = false;
    bool isPlayer = false;
    // The icon name shown ("char" by name): the name asked for, not the file found for it.
    std::string charName;

    // Shows the icon of `name`: images/icons/<name>.png, else icons/icon-<name>.png, else the
    // face icon. Asking for the name already shown reloads nothing.
    void changeIcon(const std::string& name);
    const std::string& getCharacter() const { return charName; }
    // Switches between the "bf-old" and the "bf" icon.
    void swapOldIcon();

    void update(double elapsed) override;

    // Makes the members reachable by name ("HealthIcon"). Idempotent.
    static void registerMembers();
};
