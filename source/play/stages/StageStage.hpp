#pragma once

#include "play/BuiltInStage.hpp"

// "stage": the back wall, the boards, the two lights and the curtains.
class StageStage : public BuiltInStage {
public:
    static constexpr const char* ID = "stage";
    using BuiltInStage::BuiltInStage;

    void create() override;
};
