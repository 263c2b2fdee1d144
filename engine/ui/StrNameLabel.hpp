#pragma once

#include <string>

// One entry of a list widget: its id and the text shown for it.
struct StrNameLabel {
    std::string name;
    std::string label;

    bool operator==(const StrNameLabel&) const = default;
};
