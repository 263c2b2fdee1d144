#pragma once

#include "play/BuiltInStage.hpp"

// "mallEvil": the dark mall with its tree; the Christmas girlfriend.
class MallEvilStage : public BuiltInStage {
public:
    static constexpr const char* ID = "mallEvil";
    using BuiltInStage::BuiltInStage;

    void create() override;
    std::string girlfriend() const override { return "gf-christmas"; }
};
