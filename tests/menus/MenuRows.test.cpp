#include "menus/MenuRows.hpp"

#include <gtest/gtest.h>

#include <set>

// Rows 0 and 3 are headers in a list of six.
TEST(MenuRows, StepsWrapAndSkipRowsThatCannotBeSelected) {
    const std::set<int> headers{0, 3};
    auto header = [&](int row) { return headers.count(row) > 0; };
    struct Case {
        int from, change, expected;
    } cases[] = {
        {1, 1, 2},  {2, 1, 4},  {5, 1, 1},  // down, over a header, wrapping past the end and row 0
        {1, -1, 5}, {4, -1, 2},             // up, wrapping and over a header
        {0, 0, 1},  {3, 0, 4},  {2, 0, 2},  // a step of 0 leaves a header downwards, else stays
    };
    for (const auto& c : cases)
        EXPECT_EQ(MenuRows::step(c.from, c.change, 6, header), c.expected) << c.from << " by " << c.change;
}

// A list of nothing but headers (a mod's list, say) must not hang the menu.
TEST(MenuRows, AListWithoutSelectableRowsKeepsTheSelection) {
    EXPECT_EQ(MenuRows::step(2, 1, 4, [](int) { return true; }), 2);
    EXPECT_EQ(MenuRows::step(0, 0, 4, [](int) { return true; }), 0);
    EXPECT_EQ(MenuRows::step(0, 1, 0, [](int) { return false; }), 0);
}
