/*
 * Draws from seeded generators and checks both that a seed repeats its sequence and that the
 * results stay in range and reach each permitted value. The statistical checks use fixed seeds, so
 * their counts are the same on each run. The last test uses the generator that the whole program
 * shares, which keeps its state between calls.
 */
#include "core/FlxRandom.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <vector>

#include "core/FlxG.hpp"

TEST(FlxRandom, ASeedReplaysTheSameSequence) {
    FlxRandom a(12345), b(12345), c(54321);
    std::vector<int> fromA, fromB, fromC;
    for (int i = 0; i < 50; ++i) {
        fromA.push_back(a.integer(0, 1000));
        fromB.push_back(b.integer(0, 1000));
        fromC.push_back(c.integer(0, 1000));
    }
    EXPECT_EQ(fromA, fromB);
    EXPECT_NE(fromA, fromC);
    a.setCurrentSeed(b.currentSeed());
    EXPECT_EQ(a.floating(), b.floating());
    // Seed 0 would stick at zero; it is moved into the generator's range.
    FlxRandom zero(0);
    EXPECT_NE(zero.currentSeed(), 0);
    EXPECT_NE(zero.integer(0, 1 << 30), zero.integer(0, 1 << 30));
}

TEST(FlxRandom, IntegerCoversTheWholeInclusiveRangeAndSkipsExcludes) {
    FlxRandom r(7);
    std::map<int, int> seen;
    for (int i = 0; i < 3000; ++i) ++seen[r.integer(1, 3)];
    EXPECT_EQ(seen.size(), 3u);
    for (auto [v, n] : seen) {
        EXPECT_GE(v, 1);
        EXPECT_LE(v, 3);
        EXPECT_GT(n, 800);  // roughly even: 1000 expected each
    }
    std::set<int> reversed;
    // Bounds given the wrong way round are accepted: 5 and 2 draw from 2 to 5.
    for (int i = 0; i < 200; ++i) reversed.insert(r.integer(5, 2));
    EXPECT_EQ(reversed, (std::set<int>{2, 3, 4, 5}));

    std::set<int> allowed;
    // The exclude list may repeat a value, as 2 does, or name one outside the range, as 99 does.
    // Of 0 to 5 that leaves 1, 3 and 4.
    for (int i = 0; i < 500; ++i) allowed.insert(r.integer(0, 5, {0, 2, 2, 5, 99}));
    EXPECT_EQ(allowed, (std::set<int>{1, 3, 4}));
    // Nothing left to draw: the answer is min, without looping.
    EXPECT_EQ(r.integer(3, 4, {3, 4}), 3);
    EXPECT_EQ(r.integer(8, 8), 8);
    // The full int range does not overflow.
    int wide = r.integer(std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
    (void)wide;
}

TEST(FlxRandom, FloatBoolSignAndChoices) {
    FlxRandom r(99);
    for (int i = 0; i < 1000; ++i) {
        double f = r.floating(-2.0, 3.0);
        EXPECT_GE(f, -2.0);
        // The upper bound is left out for floats, unlike for integers, where it can be drawn.
        EXPECT_LT(f, 3.0);
        EXPECT_FALSE(r.boolean(0));
        EXPECT_TRUE(r.boolean(100));
        int s = r.sign();
        EXPECT_TRUE(s == 1 || s == -1);
    }
    std::vector<int> none;
    // An empty list gives a null pointer, so a caller that may have one must check before reading
    // through it.
    EXPECT_EQ(r.getObject(none), nullptr);
    std::vector<int> items{4, 8, 15, 16, 23, 42};
    std::set<int> picked;
    for (int i = 0; i < 300; ++i) picked.insert(*r.getObject(items));
    EXPECT_EQ(picked.size(), items.size());

    auto shuffled = items;
    r.shuffle(shuffled);
    EXPECT_TRUE(std::is_permutation(shuffled.begin(), shuffled.end(), items.begin()));
    std::set<std::vector<int>> orders;
    for (int i = 0; i < 50; ++i) {
        r.shuffle(shuffled);
        orders.insert(shuffled);
    }
    // Six items have 720 orders, so 50 shuffles repeat one only now and then; more than 40
    // different ones leaves room for that.
    EXPECT_GT(orders.size(), 40u);
}

TEST(FlxRandom, SharedGeneratorIsUsable) {
    FlxG::random.setInitialSeed(42);
    int first = FlxG::random.integer(1, 3);
    // The first draw has moved the shared generator on, so it has to be seeded again to give the
    // same number.
    FlxG::random.setInitialSeed(42);
    EXPECT_EQ(FlxG::random.integer(1, 3), first);
}
