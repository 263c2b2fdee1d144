/*
 * Draws repeatable random numbers from one stored seed. generate steps the seed, integer and
 * floating scale the result to a range, boolean compares a floating draw with a percentage, and
 * sign maps that to 1 or -1. Because they share the seed, adding or dropping a draw changes the
 * ones that follow.
 */
#include "core/FlxRandom.hpp"

#include <algorithm>
#include <random>

#include "core/FlxG.hpp"
#include "core/NumberCast.hpp"

FlxRandom FlxG::random;

FlxRandom::FlxRandom() {
    resetInitialSeed();
}

FlxRandom::FlxRandom(std::int64_t seed) {
    setInitialSeed(seed);
}

std::int64_t FlxRandom::boundSeed(std::int64_t seed) {
    seed %= MODULUS;
    // The C++ remainder keeps the sign of the dividend: -5 stays -5 and becomes 2147483642 here. A
    // multiple of MODULUS leaves 0, which is replaced by 1.
    if (seed < 0) seed += MODULUS;
    return seed == 0 ? 1 : seed;
}

void FlxRandom::setInitialSeed(std::int64_t seed) {
    initialSeed_ = seed_ = boundSeed(seed);
}

std::int64_t FlxRandom::resetInitialSeed() {
    std::random_device device;
    setInitialSeed(static_cast<std::int64_t>(device() % static_cast<unsigned>(MODULUS)));
    return initialSeed_;
}

std::int64_t FlxRandom::generate() {
    // Fits in 64 bits: both factors are below 2^31 and 2^16.
    seed_ = (seed_ * MULTIPLIER) % MODULUS;
    return seed_;
}

int FlxRandom::integer(int min, int max, const std::vector<int>& excludes) {
    if (min > max) std::swap(min, max);
    // A range of one value returns without stepping the seed or looking at excludes.
    if (min == max) return min;
    // Count the excluded values inside the range, then draw among the rest directly, so a long
    // exclusion list never makes the draw loop.
    std::vector<std::int64_t> inside;
    for (int e : excludes)
        if (e >= min && e <= max) inside.push_back(e);
    // A number listed twice must count once in span, and the walk below needs ascending order.
    std::sort(inside.begin(), inside.end());
    inside.erase(std::unique(inside.begin(), inside.end()), inside.end());
    // Computed in 64 bits, as the full int range holds 4294967296 values.
    const std::int64_t span =
        static_cast<std::int64_t>(max) - min + 1 - static_cast<std::int64_t>(inside.size());
    if (span <= 0) return min;
    // generate() - 1 is uniform over 0 .. MODULUS - 2.
    double unit = static_cast<double>(generate() - 1) / static_cast<double>(MODULUS - 1);
    auto pick = Std::toInt64(unit * static_cast<double>(span));
    if (pick >= span) pick = span - 1;
    std::int64_t value = min + pick;
    // Steps over the excluded numbers. For 1 to 5 without 2 and 3, span is 3; a pick of 1 gives 2,
    // which moves to 3 and then to 4.
    for (std::int64_t e : inside)
        if (e <= value) ++value;
    return static_cast<int>(value);
}

double FlxRandom::floating(double min, double max) {
    if (min == max) return min;
    double unit = static_cast<double>(generate() - 1) / static_cast<double>(MODULUS - 1);
    return min + unit * (max - min);
}

bool FlxRandom::boolean(double chance) {
    // The draw is at least 0 and below 100, so a chance of 0 is never true and 100 always is.
    return floating(0.0, 100.0) < chance;
}

int FlxRandom::sign(double chance) {
    return boolean(chance) ? 1 : -1;
}
