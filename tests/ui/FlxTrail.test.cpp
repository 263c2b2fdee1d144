#include "ui/FlxTrail.hpp"

#include <gtest/gtest.h>

#include <memory>

#include "core/FlxState.hpp"
#include "gfx/FlxSprite.hpp"
#include "harness/Harness.hpp"

namespace {
// Moves right by 10 px every frame.
class Runner : public FlxSprite {
public:
    using FlxSprite::FlxSprite;
    void update(double elapsed) override {
        x += 10;
        FlxSprite::update(elapsed);
    }
};
}  // namespace

TEST(FlxTrail, CopiesRecordedPositionsWithFadingAlpha) {
    Harness harness;
    auto state = std::make_shared<FlxState>();
    ASSERT_TRUE(harness.boot(state));
    auto runner = std::make_shared<Runner>(0, 50);
    runner->makeGraphic(8, 8);
    runner->offset.set(2, 3);
    // 4 copies, one position every 2 frames, alpha 0.3 falling by 0.069 (the opponent's trail).
    auto trail = std::make_shared<FlxTrail>(runner, nullptr, 4, 2, 0.3, 0.069);
    state->add(trail);  // updated before the runner: it records where the runner stood last frame
    state->add(runner);

    ASSERT_EQ(trail->length(), 4);
    for (auto& copy : trail->members) EXPECT_FALSE(copy->exists);

    harness.step(2);  // recorded once, at the runner's x after frame 1
    EXPECT_TRUE(trail->members[0]->exists);
    EXPECT_FALSE(trail->members[1]->exists);
    EXPECT_DOUBLE_EQ(trail->members[0]->x, 10 - 2);
    EXPECT_DOUBLE_EQ(trail->members[0]->y, 50 - 3);

    harness.step(8);  // five records: the oldest dropped, newest first
    const double wantX[] = {90, 70, 50, 30};
    const double wantAlpha[] = {0.3, 0.231, 0.162, 0.093};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(trail->members[i]->exists);
        EXPECT_DOUBLE_EQ(trail->members[i]->x, wantX[i] - 2);
        EXPECT_NEAR(trail->members[i]->alpha, wantAlpha[i], 1e-9);
    }

    // The target leaves: the copies stay put.
    state->remove(runner, true);
    runner->destroy();
    runner.reset();
    harness.step(4);
    EXPECT_DOUBLE_EQ(trail->members[0]->x, 88);

    trail->resetTrail();
    EXPECT_FALSE(trail->members[0]->exists);
}
