#pragma once

#include <memory>

#include "play/BuiltInStage.hpp"

// "schoolEvil": the school turned sinister; the ghouls behind appear with the "Trigger BG
// Ghouls" event, and the opponent leaves a trail.
class SchoolEvilStage : public BuiltInStage {
public:
    static constexpr const char* ID = "schoolEvil";
    using BuiltInStage::BuiltInStage;

    void create() override;
    void afterCharacters() override;
    std::string girlfriend() const override { return "gf-pixel"; }
    void update(double elapsed) override;
    FlxPoint playerCamera(const FlxPoint& midpoint) const override { return pixelPlayerCamera(midpoint); }
    void event(const std::string& name, const std::string& value1, const std::string& value2) override;

    std::shared_ptr<BGSprite> bgGhouls;

    // The names scripts reach on the play screen ("PlayState"). Idempotent.
    static void registerMembers();
};
