#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>

// Conversions of floating values to integers. Every such conversion in the game goes through
// these: a plain cast of a value outside the target's range is undefined, and files, scripts and
// the clock all hand the game numbers of any size. Inline: drawing and mixing convert per pixel
// and per sample.
namespace Std {
// Truncation towards zero, as the runtime's int conversion; NaN gives 0 and values beyond the
// int range are clamped.
inline int toInt(double value) {
    if (std::isnan(value)) return 0;
    if (value >= static_cast<double>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
    if (value <= static_cast<double>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
    return static_cast<int>(value);
}
// The same for 64-bit integers (times in ms or s since the epoch, audio frame counts).
inline int64_t toInt64(double value) {
    if (std::isnan(value)) return 0;
    // 2^63 is exact as a double; the largest int64 is not, so the bounds are checked with >=.
    constexpr double LIMIT = 9223372036854775808.0;
    if (value >= LIMIT) return std::numeric_limits<int64_t>::max();
    if (value <= -LIMIT) return std::numeric_limits<int64_t>::min();
    return static_cast<int64_t>(value);
}
// Rounded to the nearest whole number, halves away from zero as std::lround, with the bounds above
// (std::lround of a value past its range gives an unspecified result).
inline int roundToInt(double value) {
    return toInt(std::round(value));
}
inline int64_t roundToInt64(double value) {
    return toInt64(std::round(value));
}
// A count or an index: truncated, NaN and negatives give 0, values past `limit` give `limit`.
inline std::size_t toSize(double value, std::size_t limit) {
    if (!(value > 0)) return 0;
    if (value >= static_cast<double>(limit)) return limit;
    return static_cast<std::size_t>(value);
}
}  // namespace Std
