/*
 * Checks the easing curves as plain functions of progress from 0 to 1. One table pairs each
 * curve's name with its function and its value at the middle, and serves both the value test and
 * the name lookup test. A second table groups the curves into families to check the mirror
 * relations between their in, out and in-out forms at other points.
 */
#include "tween/FlxEase.hpp"

#include <gtest/gtest.h>

namespace {
struct EaseCase {
    const char* name;
    EaseFunction fn;
    double atHalf;  // worked out by hand from the curve's formula
};

// The In and Out values of a family add up to 1, as 0.3125 and 0.6875 do for smoothStep, and every
// InOut value is 0.5. The back rows lie outside 0 to 1, so results must not be clamped.
const EaseCase CASES[] = {
    {"linear", FlxEase::linear, 0.5},
    {"quadIn", FlxEase::quadIn, 0.25},
    {"quadOut", FlxEase::quadOut, 0.75},
    {"quadInOut", FlxEase::quadInOut, 0.5},
    {"cubeIn", FlxEase::cubeIn, 0.125},
    {"cubeOut", FlxEase::cubeOut, 0.875},
    {"cubeInOut", FlxEase::cubeInOut, 0.5},
    {"quartIn", FlxEase::quartIn, 0.0625},
    {"quartOut", FlxEase::quartOut, 0.9375},
    {"quartInOut", FlxEase::quartInOut, 0.5},
    {"quintIn", FlxEase::quintIn, 0.03125},
    {"quintOut", FlxEase::quintOut, 0.96875},
    {"quintInOut", FlxEase::quintInOut, 0.5},
    {"smoothStepIn", FlxEase::smoothStepIn, 0.3125},
    {"smoothStepOut", FlxEase::smoothStepOut, 0.6875},
    {"smoothStepInOut", FlxEase::smoothStepInOut, 0.5},
    {"smootherStepIn", FlxEase::smootherStepIn, 0.20703125},
    {"smootherStepOut", FlxEase::smootherStepOut, 0.79296875},
    {"smootherStepInOut", FlxEase::smootherStepInOut, 0.5},
    {"sineIn", FlxEase::sineIn, 0.29289321881345254},
    {"sineOut", FlxEase::sineOut, 0.70710678118654757},
    {"sineInOut", FlxEase::sineInOut, 0.5},
    {"bounceIn", FlxEase::bounceIn, 0.234375},
    {"bounceOut", FlxEase::bounceOut, 0.765625},
    {"bounceInOut", FlxEase::bounceInOut, 0.5},
    {"circIn", FlxEase::circIn, 0.1339745962155614},
    {"circOut", FlxEase::circOut, 0.8660254037844386},
    {"circInOut", FlxEase::circInOut, 0.5},
    {"expoIn", FlxEase::expoIn, 0.03125},
    {"expoOut", FlxEase::expoOut, 0.96875},
    {"expoInOut", FlxEase::expoInOut, 0.5},
    {"backIn", FlxEase::backIn, -0.0876975},
    {"backOut", FlxEase::backOut, 1.0876975},
    {"backInOut", FlxEase::backInOut, 0.5},
    {"elasticIn", FlxEase::elasticIn, 0.0},
    {"elasticOut", FlxEase::elasticOut, 1.0},
    {"elasticInOut", FlxEase::elasticInOut, 0.5},
};
}  // namespace

TEST(FlxEase, EveryCurveMeetsItsEndsExactlyAndItsMidpoint) {
    for (const EaseCase& c : CASES) {
        // The ends are compared exactly, with no tolerance, so that a finished tween lands on its
        // target. A bare 2^(10(t - 1)), which gives expoIn its 0.03125 at half, would start at
        // about 0.001 and fail here.
        EXPECT_EQ(c.fn(0.0), 0.0) << c.name;
        EXPECT_EQ(c.fn(1.0), 1.0) << c.name;
        EXPECT_NEAR(c.fn(0.5), c.atHalf, 1e-9) << c.name;
    }
}

TEST(FlxEase, InIsOutMirroredAndInOutIsSymmetric) {
    struct Family {
        const char* name;
        EaseFunction in, out, inOut;
    };
    const Family families[] = {
        {"quad", FlxEase::quadIn, FlxEase::quadOut, FlxEase::quadInOut},
        {"cube", FlxEase::cubeIn, FlxEase::cubeOut, FlxEase::cubeInOut},
        {"quart", FlxEase::quartIn, FlxEase::quartOut, FlxEase::quartInOut},
        {"quint", FlxEase::quintIn, FlxEase::quintOut, FlxEase::quintInOut},
        {"smoothStep", FlxEase::smoothStepIn, FlxEase::smoothStepOut, FlxEase::smoothStepInOut},
        {"smootherStep", FlxEase::smootherStepIn, FlxEase::smootherStepOut, FlxEase::smootherStepInOut},
        {"sine", FlxEase::sineIn, FlxEase::sineOut, FlxEase::sineInOut},
        {"bounce", FlxEase::bounceIn, FlxEase::bounceOut, FlxEase::bounceInOut},
        {"circ", FlxEase::circIn, FlxEase::circOut, FlxEase::circInOut},
        {"expo", FlxEase::expoIn, FlxEase::expoOut, FlxEase::expoInOut},
        {"back", FlxEase::backIn, FlxEase::backOut, FlxEase::backInOut},
        {"elastic", FlxEase::elasticIn, FlxEase::elasticOut, FlxEase::elasticInOut},
    };
    for (const Family& f : families) {
        // Points on both sides of the middle reach both halves of the in-out curves.
        for (double t : {0.1, 0.3, 0.45, 0.8}) {
            // For quad at 0.3, in gives 0.09 and out(0.7) gives 0.91, so both sides are 0.09. The
            // tolerance absorbs the rounding in 1 - t.
            EXPECT_NEAR(f.in(t), 1 - f.out(1 - t), 1e-9) << f.name << " at " << t;
            EXPECT_NEAR(f.inOut(t), 1 - f.inOut(1 - t), 1e-9) << f.name << " at " << t;
        }
    }
}

TEST(FlxEase, LooksNamesUpIgnoringCaseAndBlanks) {
    // Compares the functions themselves, not their values, so a curve that merely agrees at some
    // points does not pass.
    for (const EaseCase& c : CASES) EXPECT_EQ(FlxEase::fromName(c.name), c.fn) << c.name;
    EXPECT_EQ(FlxEase::fromName(" QuadInOut "), FlxEase::quadInOut);
    EXPECT_EQ(FlxEase::fromName("ELASTICOUT"), FlxEase::elasticOut);
    EXPECT_EQ(FlxEase::fromName(""), FlxEase::linear);
    // An unknown name yields linear instead of an error or a null function.
    EXPECT_EQ(FlxEase::fromName("wobbly"), FlxEase::linear);
}
