#pragma once

#include <memory>

#include "play/BuiltInStage.hpp"

class BackgroundGirls;

// "school": the pixel school yard with its falling petals and the crowd of girls, whose look the
// "BG Freaks Expression" event switches.
class SchoolStage : public BuiltInStage {
public:
    static constexpr const char* ID = "school";
    using BuiltInStage::BuiltInStage;

    void create() override;
    std::string girlfriend() const override { return "gf-pixel"; }
    void beatHit() override;
    FlxPoint playerCamera(const FlxPoint& midpoint) const override { return pixelPlayerCamera(midpoint); }
    void event(const std::string& name, const std::string& value1, const std::string& value2) override;

    std::shared_ptr<BackgroundGirls> bgGirls;

    // The names scripts reach on the play screen ("PlayState"). Idempotent.
    static void registerMembers();
};
