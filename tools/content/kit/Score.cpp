/*
 * Advances a 64-bit counter by a fixed step and scrambles a copy of it.
 */
#include "Score.hpp"

namespace content {

unsigned long long Dice::next() {
    unsigned long long z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

}  // namespace content
