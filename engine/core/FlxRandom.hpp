#pragma once

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

// The engine's seedable random generator (a Park-Miller "minimal standard" generator, so a seed
// replays the same numbers everywhere). `FlxG::random` is the shared one.
// The engine's int / float / bool draws are `integer`, `floating` and `boolean` here, those names
// being C++ keywords.
class FlxRandom {
public:
    static constexpr std::int64_t MODULUS = 2147483647;  // 2^31 - 1
    static constexpr std::int64_t MULTIPLIER = 48271;

    // Seeded from the system's entropy source.
    FlxRandom();
    explicit FlxRandom(std::int64_t seed);

    // Seeds are kept within 1 .. MODULUS - 1 (0 would make the generator stick at 0).
    std::int64_t initialSeed() const { return initialSeed_; }
    void setInitialSeed(std::int64_t seed);
    std::int64_t currentSeed() const { return seed_; }
    void setCurrentSeed(std::int64_t seed) { seed_ = boundSeed(seed); }
    // A new initial seed from the system's entropy source; returns it.
    std::int64_t resetInitialSeed();

    // A whole number from min to max, both included, never one of `excludes`. The bounds may come
    // in either order. When every number of the range is excluded the answer is min.
    int integer(int min = 0, int max = 2147483647, const std::vector<int>& excludes = {});
    // A number from min (included) to max (excluded).
    double floating(double min = 0.0, double max = 1.0);
    // True with `chance` percent probability.
    bool boolean(double chance = 50.0);
    // 1 with `chance` percent probability, else -1.
    int sign(double chance = 50.0);

    // A uniformly chosen element; nullptr when the list is empty.
    template <typename T>
    const T* getObject(const std::vector<T>& objects) {
        if (objects.empty()) return nullptr;
        return &objects[static_cast<std::size_t>(integer(0, static_cast<int>(objects.size()) - 1))];
    }

    // Every order equally likely (Fisher-Yates).
    template <typename T>
    void shuffle(std::vector<T>& items) {
        for (std::size_t i = items.size(); i > 1; --i) {
            auto j = static_cast<std::size_t>(integer(0, static_cast<int>(i) - 1));
            std::swap(items[i - 1], items[j]);
        }
    }

private:
    std::int64_t initialSeed_ = 1;
    std::int64_t seed_ = 1;

    static std::int64_t boundSeed(std::int64_t seed);
    // The next number of the sequence, 1 .. MODULUS - 1.
    std::int64_t generate();
};
