#pragma once

#include <string>

// The main menu screen. For now only the edition version that other screens show.
class MainMenuState {
public:
    static inline std::string nimbusEngineVersion = "0.4.2";
};
