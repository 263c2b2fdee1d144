/*
 * Exercises tweens from creation to removal: values driven by property name, plain numbers and
 * colours, along with delays, loops, pausing and cancelling. Tweens register with one global
 * manager, and step() is what moves them, so a test creates tweens, steps, and then reads the
 * target and the manager's contents. Property tweens find x or scale.x through the reflection data
 * registered in SetUp, which therefore has to come before any tween is made. TearDown clears the
 * manager, since callbacks capture test locals by reference and must not outlive them.
 */
#include "tween/FlxTween.hpp"

#include <gtest/gtest.h>

#include "core/FlxObject.hpp"
#include "core/FlxObjectMembers.hpp"
#include "gfx/FlxSprite.hpp"
#include "gfx/FlxSpriteMembers.hpp"
#include "reflect/ClassBuilder.hpp"
#include "tween/ColorTween.hpp"
#include "tween/NumTween.hpp"
#include "tween/VarTween.hpp"

namespace {

// Sprite-like: a point-valued scale and a colour, as the sprite class has.
class Puppet : public FlxObject {
public:
    FlxPoint scale{1, 1};
    uint32_t color = 0xFFFFFFFF;
};

class FlxTweenTest : public ::testing::Test {
protected:
    void SetUp() override {
        // SetUp runs before every test, but the class registry outlives them all; the static
        // initialiser makes the registration happen once per process.
        static const bool once = [] {
            registerFlxObjectMembers();
            // The parent makes x and y reachable by name on a Puppet, and the sub entry opens the
            // point's own fields, so that "scale.x" resolves.
            ClassBuilder<Puppet>("Puppet")
                .parent("FlxObject")
                .sub("scale", &Puppet::scale, "FlxPoint")
                .field("color", &Puppet::color);
            return true;
        }();
        (void)once;
    }
    void TearDown() override { FlxTween::globalManager.clear(); }

    // Steps the global manager by dt, `frames` times.
    static void step(double dt, int frames = 1) {
        for (int i = 0; i < frames; ++i) FlxTween::globalManager.update(dt);
    }

    std::shared_ptr<Puppet> puppet = std::make_shared<Puppet>();
};

}  // namespace

TEST_F(FlxTweenTest, EachTypeRunsItsCourseOnAFixedClock) {
    // x from 0 to 100 over 1 s, 0.5 s start and loop delay, stepped every 0.25 s.
    struct Case {
        TweenType type;
        std::vector<double> x;  // after each step
        int completions;
        bool stillManaged;
    };
    // The start delay takes two steps, so a forward run first moves on the third and reaches 100
    // on the sixth. BACKWARD leaves x alone during the delay, jumps to 100 when it ends, then runs
    // down to 0. After the sixth step the loop delay takes two more: LOOPING is back at 0 on the
    // eighth and at 25 on the ninth, while PINGPONG turns round at 100 and reaches 75.
    const Case cases[] = {
        {TweenType::ONESHOT, {0, 0, 25, 50, 75, 100, 100, 100, 100}, 1, false},
        {TweenType::PERSIST, {0, 0, 25, 50, 75, 100, 100, 100, 100}, 1, true},
        {TweenType::BACKWARD, {0, 100, 75, 50, 25, 0, 0, 0, 0}, 1, false},
        {TweenType::LOOPING, {0, 0, 25, 50, 75, 100, 100, 0, 25}, 1, true},
        {TweenType::PINGPONG, {0, 0, 25, 50, 75, 100, 100, 100, 75}, 1, true},
    };
    for (const Case& c : cases) {
        puppet->x = 0;
        int completions = 0;
        TweenOptions o;
        o.type = c.type;
        o.startDelay = 0.5;
        o.loopDelay = 0.5;
        o.onComplete = [&](FlxTween&) { ++completions; };
        auto t = FlxTween::tween(puppet, {{"x", 100}}, 1.0, o);
        for (size_t i = 0; i < c.x.size(); ++i) {
            // Steps of 0.25 s are exact in binary, so the sums carry no rounding error and each
            // delay ends on the expected step.
            step(0.25);
            EXPECT_DOUBLE_EQ(puppet->x, c.x[i]) << "type " << int(c.type) << " step " << i;
        }
        EXPECT_EQ(completions, c.completions) << int(c.type);
        // The test's own pointer keeps the tween alive after the manager drops it, so asking about
        // *t stays valid. PERSIST differs from ONESHOT only here: it is finished but still
        // managed.
        EXPECT_EQ(FlxTween::globalManager.contains(*t), c.stillManaged) << int(c.type);
        FlxTween::globalManager.clear();
    }
}

TEST_F(FlxTweenTest, StartValuesAreReadWhenTheDelayIsOver) {
    TweenOptions o;
    o.startDelay = 1.0;
    o.ease = FlxEase::quadOut;
    FlxTween::tween(puppet, {{"x", 100}}, 1.0, o);
    step(0.5);
    puppet->x = 60;  // moved during the delay
    step(0.5);
    EXPECT_DOUBLE_EQ(puppet->x, 60);
    step(0.5);
    // The run goes from 60, not from the 0 that x held when the tween was made. Halfway, quadOut
    // gives 1 - 0.5 * 0.5 = 0.75, so x is 60 + 30 = 90.
    EXPECT_DOUBLE_EQ(puppet->x, 60 + 40 * 0.75);
    step(0.5);
    EXPECT_DOUBLE_EQ(puppet->x, 100);
}

TEST_F(FlxTweenTest, DrivesDottedPropertiesByNameAndSkipsMissingOnes) {
    puppet->y = 10;
    // No member is called "nothing"; that entry is left out, and the other two still run and
    // finish the tween.
    auto t = FlxTween::tween(puppet, {{"scale.x", 2}, {"nothing", 5}, {"y", 20}}, 1.0);
    step(0.5);
    EXPECT_DOUBLE_EQ(puppet->scale.x, 1.5);
    EXPECT_DOUBLE_EQ(puppet->y, 15);
    step(0.5);
    EXPECT_DOUBLE_EQ(puppet->scale.x, 2);
    EXPECT_TRUE(t->finished);
}

TEST_F(FlxTweenTest, ALoopingTweenCancelledFromItsOwnOnCompleteStops) {
    int completions = 0;
    TweenOptions o;
    o.type = TweenType::LOOPING;
    o.onComplete = [&](FlxTween& self) {
        ++completions;
        self.cancel();
    };
    auto t = FlxTween::tween(puppet, {{"x", 10}}, 0.5, o);
    // Eight steps are 2 s, time for four loops of 0.5 s, so a cancel that was ignored would show
    // up as more completions.
    step(0.25, 8);
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(FlxTween::globalManager.contains(*t));
    EXPECT_DOUBLE_EQ(puppet->x, 10);
}

TEST_F(FlxTweenTest, AOneShotRestartedFromItsOwnOnCompleteRunsAgain) {
    int completions = 0;
    TweenOptions o;
    o.onComplete = [&](FlxTween& self) {
        if (++completions > 1) return;
        // x has to go back first: the new run reads its start value again, and going from 10 to 10
        // would show no movement.
        puppet->x = 0;
        self.start();
    };
    auto t = FlxTween::tween(puppet, {{"x", 10}}, 0.5, o);
    step(0.5);
    // A finished one-shot normally leaves the manager; restarting it in the callback must win over
    // that removal.
    EXPECT_TRUE(FlxTween::globalManager.contains(*t));
    step(0.25);
    EXPECT_DOUBLE_EQ(puppet->x, 5);  // a fresh run, from the start value read again
    step(0.25);
    EXPECT_EQ(completions, 2);
    EXPECT_FALSE(FlxTween::globalManager.contains(*t));
}

TEST_F(FlxTweenTest, CallbacksMayCancelAndStartOtherTweensMidUpdate) {
    auto other = std::make_shared<Puppet>();
    std::shared_ptr<FlxTween> started;
    TweenOptions first;
    first.onComplete = [&](FlxTween&) {
        // The cancelled tween was added after the one completing here, yet it has already moved in
        // this update, so callbacks run once the tweens have been advanced.
        FlxTween::cancelTweensOf(other);
        started = FlxTween::tween(puppet, {{"y", 100}}, 1.0);
    };
    FlxTween::tween(puppet, {{"x", 10}}, 0.25, first);
    FlxTween::tween(other, {{"x", 100}}, 1.0);

    step(0.25);
    EXPECT_DOUBLE_EQ(other->x, 25);  // advanced this frame before being cancelled
    ASSERT_TRUE(started);
    EXPECT_DOUBLE_EQ(puppet->y, 0);  // started during the update: not advanced yet
    step(0.25);
    EXPECT_DOUBLE_EQ(other->x, 25);
    EXPECT_DOUBLE_EQ(puppet->y, 25);
    EXPECT_EQ(FlxTween::globalManager.size(), 1u);
}

TEST_F(FlxTweenTest, ATargetDestroyedMidTweenEndsItQuietly) {
    // A target can go in two ways: its last outside reference is released, or it is destroyed
    // while still referenced. Both must end the tween without calling onComplete.
    for (bool releaseInsteadOfDestroy : {false, true}) {
        auto target = std::make_shared<Puppet>();
        bool completed = false;
        TweenOptions o;
        o.onComplete = [&](FlxTween&) { completed = true; };
        auto t = FlxTween::tween(target, {{"x", 100}}, 1.0, o);
        step(0.5);
        if (releaseInsteadOfDestroy)
            target.reset();
        else
            target->destroy();
        step(0.25, 4);
        EXPECT_FALSE(completed);
        EXPECT_FALSE(FlxTween::globalManager.contains(*t));
        // Only the destroyed target can still be read; its x stays at 50, the halfway value from
        // before.
        if (target) {
            EXPECT_DOUBLE_EQ(target->x, 50);
        }
    }
}

TEST_F(FlxTweenTest, CancelTweensOfMatchesTargetAndFields) {
    auto xTween = FlxTween::tween(puppet, {{"x", 1}}, 1.0);
    auto scaleTween = FlxTween::tween(puppet, {{"scale.y", 1}}, 1.0);
    auto colorTween = FlxTween::color(puppet, 1.0, 0xFF000000, 0xFFFFFFFF);
    // The test keeps no reference to this puppet. Stepping the manager here could end the tween
    // for want of a target and spoil the last check, so nothing is stepped.
    auto otherTween = FlxTween::tween(std::make_shared<Puppet>(), {{"x", 1}}, 1.0);

    // A name also matches the dotted fields below it: "scale" cancels the tween of "scale.y" and
    // leaves x running.
    FlxTween::cancelTweensOf(puppet, {"scale"});
    EXPECT_FALSE(FlxTween::globalManager.contains(*scaleTween));
    EXPECT_TRUE(FlxTween::globalManager.contains(*xTween));

    // Without field names every tween of the target goes, including the colour tween, which was
    // given no property name.
    FlxTween::cancelTweensOf(puppet);
    EXPECT_FALSE(FlxTween::globalManager.contains(*xTween));
    EXPECT_FALSE(FlxTween::globalManager.contains(*colorTween));
    EXPECT_TRUE(FlxTween::globalManager.contains(*otherTween));
}

TEST_F(FlxTweenTest, PausedTweensHoldTheirPlace) {
    auto t = FlxTween::tween(puppet, {{"x", 100}}, 1.0);
    step(0.25);
    t->active = false;
    // A full second passes while inactive, enough to finish the tween if the pause did not hold.
    step(0.25, 4);
    EXPECT_DOUBLE_EQ(puppet->x, 25);
    t->active = true;
    step(0.25);
    EXPECT_DOUBLE_EQ(puppet->x, 50);
    EXPECT_DOUBLE_EQ(t->percent(), 0.5);
}

TEST_F(FlxTweenTest, NumberAndColourTweens) {
    std::vector<double> values;
    FlxTween::num(10, 20, 1.0, {}, [&](double v) { values.push_back(v); });
    std::vector<uint32_t> colours;
    FlxTween::color([&](uint32_t c) { colours.push_back(c); }, 1.0, 0x00FF0000, 0xFF0000FF);
    // A puppet starts out white, which is also the end colour, so it is cleared to make sure the
    // final value was written by the tween.
    puppet->color = 0;
    FlxTween::color(puppet, 1.0, 0xFF000000, 0xFFFFFFFF);
    bool nullDone = false;
    TweenOptions o;
    o.onComplete = [&](FlxTween&) { nullDone = true; };
    // A colour tween without a target has nothing to write but still runs its time and calls
    // onComplete.
    FlxTween::color(std::shared_ptr<Reflectable>(), 1.0, 0, 0xFFFFFFFF, o);

    step(0.5, 2);
    EXPECT_EQ(values, (std::vector<double>{15, 20}));
    ASSERT_EQ(colours.size(), 2u);
    // Alpha, red and blue each blend separately between 0 and 255; halfway is 127.5, cut down to
    // 127, or 0x7F.
    EXPECT_EQ(colours[0], 0x7F7F007Fu);
    EXPECT_EQ(colours[1], 0xFF0000FFu);
    EXPECT_EQ(puppet->color, 0xFFFFFFFFu);
    EXPECT_TRUE(nullDone);
}

TEST_F(FlxTweenTest, CompleteAllFinishesRunsThatWouldEndAndLeavesLoops) {
    int completions = 0;
    TweenOptions oneShot;
    oneShot.startDelay = 5;
    oneShot.onComplete = [&](FlxTween&) { ++completions; };
    FlxTween::tween(puppet, {{"x", 100}}, 1.0, oneShot);
    TweenOptions looping;
    looping.type = TweenType::LOOPING;
    auto loop = FlxTween::tween(puppet, {{"y", 100}}, 1.0, looping);

    // No time is stepped: the one-shot goes straight to its end in spite of its 5 s delay, while
    // the loop, having no end, stays managed.
    FlxTween::globalManager.completeAll();
    EXPECT_DOUBLE_EQ(puppet->x, 100);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(FlxTween::globalManager.size(), 1u);
    EXPECT_TRUE(FlxTween::globalManager.contains(*loop));
}

TEST_F(FlxTweenTest, DrivesARealSpritesScaleAlphaAndColour) {
    registerFlxSpriteMembers();
    auto sprite = std::make_shared<FlxSprite>();
    sprite->alpha = 0.0;
    FlxTween::tween(sprite, {{"scale.x", 3}, {"alpha", 1}}, 1.0);
    FlxTween::color(sprite, 1.0, 0xFF000000, 0xFF00FF00);
    step(0.5);
    EXPECT_DOUBLE_EQ(sprite->scale.x, 2);
    EXPECT_DOUBLE_EQ(sprite->alpha, 0.5);
    // Green is halfway from 0 to 255, cut down to 0x7F; alpha is 0xFF at both ends and does not
    // move.
    EXPECT_EQ(static_cast<uint32_t>(sprite->color), 0xFF007F00u);
    step(0.5);
    EXPECT_DOUBLE_EQ(sprite->scale.x, 3);
    EXPECT_EQ(static_cast<uint32_t>(sprite->color), 0xFF00FF00u);
    EXPECT_EQ(FlxTween::globalManager.size(), 0u);
}
