#pragma once

#include "play/BuiltInStage.hpp"

// "cave": a sky behind the cave's mouth.
class CaveStage : public BuiltInStage {
public:
    static constexpr const char* ID = "cave";
    using BuiltInStage::BuiltInStage;

    void create() override;
};
