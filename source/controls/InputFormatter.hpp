#pragma once

#include <string>

// Short display names of keyboard keys for the key-binding columns of the options.
class InputFormatter {
public:
    // "---" for -1 (no key) and for codes the engine does not name; short forms for keys whose
    // engine name is long or a symbol ("BckSpc", "#1", ";"); otherwise the engine name with only
    // its first letter upper case ("Space", "F1").
    static std::string getKeyName(int key);
};
