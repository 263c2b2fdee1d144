#pragma once

#include <cmath>
#include <limits>

#include "core/NumberCast.hpp"

// Small numeric helpers with the engine's rules.
namespace FlxMath {
inline constexpr int MAX_VALUE_INT = std::numeric_limits<int>::max();
inline constexpr int MIN_VALUE_INT = std::numeric_limits<int>::min();
// Tolerance of `equal`: the engine's epsilon.
inline constexpr double EPSILON = 0.0000001;

// `value` held within [min, max].
inline double bound(double value, double min, double max) {
    double lower = value < min ? min : value;
    return lower > max ? max : lower;
}

inline double lerp(double a, double b, double ratio) {
    return a + ratio * (b - a);
}

// `value` moved from the range [start1, stop1] to [start2, stop2] (not clamped).
inline double remapToRange(double value, double start1, double stop1, double start2, double stop2) {
    return start2 + (value - start1) * ((stop2 - start2) / (stop1 - start1));
}

// Rounded to `precision` decimal places.
inline double roundDecimal(double value, int precision) {
    double mult = 1.0;
    for (int i = 0; i < precision; ++i) mult *= 10.0;
    return std::round(value * mult) / mult;
}

inline bool equal(double a, double b, double diff = EPSILON) {
    return std::fabs(a - b) <= diff;
}

inline int maxInt(int a, int b) {
    return a > b ? a : b;
}
inline int minInt(int a, int b) {
    return a < b ? a : b;
}
inline bool isOdd(double n) {
    return (Std::toInt64(n) & 1) != 0;
}
inline bool isEven(double n) {
    return (Std::toInt64(n) & 1) == 0;
}
// -1 for negative numbers, 1 otherwise (0 included).
inline int signOf(double n) {
    return n < 0 ? -1 : 1;
}
}  // namespace FlxMath
