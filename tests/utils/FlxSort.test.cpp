/*
 * Sorts pointers to objects by their y in both directions and reads the ids back, so that the
 * order of equal y values can be seen.
 */
#include "core/FlxSort.hpp"

#include <gtest/gtest.h>

#include <vector>

TEST(FlxSort, ByYAndStableOrder) {
    struct Obj {
        double y;
        int id;
    };
    std::vector<const Obj*> objs;
    Obj a{3, 0}, b{1, 1}, c{3, 2}, d{2, 3}, e{1, 4};
    for (const Obj* o : {&a, &b, &c, &d, &e}) objs.push_back(o);
    FlxSort::sort(objs, [](const Obj* l, const Obj* r) { return FlxSort::byY(FlxSort::ASCENDING, l, r); });
    std::vector<int> ids;
    for (auto* o : objs) ids.push_back(o->id);
    EXPECT_EQ(ids, (std::vector<int>{1, 4, 3, 0, 2}));  // ties keep their order

    // This starts from the ascending result 1, 4, 3, 0, 2. Ties keep that order, giving 0, 2, 3,
    // 1, 4; simply reversing the list would give 2, 0, 3, 4, 1.
    FlxSort::sort(objs, [](const Obj* l, const Obj* r) { return FlxSort::byY(FlxSort::DESCENDING, l, r); });
    ids.clear();
    for (auto* o : objs) ids.push_back(o->id);
    EXPECT_EQ(ids, (std::vector<int>{0, 2, 3, 1, 4}));
}
