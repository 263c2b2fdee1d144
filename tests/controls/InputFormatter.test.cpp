/*
 * Runs a table of key codes through InputFormatter::getKeyName and compares each returned label
 * with the exact text expected.
 */
#include "controls/InputFormatter.hpp"

#include <gtest/gtest.h>

namespace {

TEST(InputFormatterTest, NamesKeysByTheFixedTableThenTheEngineName) {
    struct Case {
        int key;
        const char* name;
    };
    // Codes without a name sit right beside named ones: 107 gives "#+", 108 gives "---" and 109
    // gives "#-", so a lookup that treated the numpad codes as one unbroken range would fail here.
    const Case cases[] = {
        // No key, and codes the engine does not define.
        {-1, "---"},
        {0, "---"},
        {108, "---"},
        {111, "---"},
        {1000, "---"},
        {-7, "---"},
        // The engine name, first letter upper case only.
        {-2, "Any"},
        {9, "Tab"},
        {13, "Enter"},
        {16, "Shift"},
        {27, "Escape"},
        {32, "Space"},
        {37, "Left"},
        {40, "Down"},
        {46, "Delete"},
        {65, "A"},
        {90, "Z"},
        {112, "F1"},
        {123, "F12"},
        {187, "Plus"},
        {189, "Minus"},
        {191, "Slash"},
        {220, "Backslash"},
        // The fixed table wins over the engine name.
        {8, "BckSpc"},
        {17, "Ctrl"},
        {18, "Alt"},
        {20, "Caps"},
        {33, "PgUp"},
        {34, "PgDown"},
        {48, "0"},
        {49, "1"},
        {57, "9"},
        {96, "#0"},
        {97, "#1"},
        {105, "#9"},
        {106, "#*"},
        {107, "#+"},
        {109, "#-"},
        {110, "#."},
        {186, ";"},
        {188, ","},
        {190, "."},
        {192, "`"},
        {219, "["},
        {221, "]"},
        {222, "'"},
        {301, "PrtScrn"},
    };
    // EXPECT rather than ASSERT lets the loop go on after a wrong label, and the streamed code
    // tells which of the many "---" rows failed.
    for (const Case& c : cases) EXPECT_EQ(InputFormatter::getKeyName(c.key), c.name) << "key " << c.key;
}

}  // namespace
