#pragma once

#include <memory>

#include "play/BuiltInStage.hpp"

// "spooky": the haunted house, whose lightning flashes over everyone now and then.
class SpookyStage : public BuiltInStage {
public:
    static constexpr const char* ID = "spooky";
    using BuiltInStage::BuiltInStage;

    void create() override;
    void addInFrontOfCharacters() override;
    void beatHit() override;

    // Thunder, the house lit up, the two scared, the camera jolted and (with flashing lights) the
    // screen flashed white.
    void lightningStrikeShit();

    std::shared_ptr<BGSprite> halloweenBG, halloweenWhite;
    int lightningStrikeBeat = 0;
    int lightningOffset = 8;  // beats to wait after a strike

    // The names scripts reach on the play screen ("PlayState"). Idempotent.
    static void registerMembers();
};
