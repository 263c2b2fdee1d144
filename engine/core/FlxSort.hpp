#pragma once

#include <algorithm>
#include <memory>
#include <vector>

// Comparators in the engine's style: they answer a negative number when the first item goes
// first, a positive one when the second does, and 0 when they tie.
namespace FlxSort {
inline constexpr int ASCENDING = -1;
inline constexpr int DESCENDING = 1;

inline int byValues(int order, double value1, double value2) {
    if (value1 < value2) return order;
    if (value1 > value2) return -order;
    return 0;
}

// Objects by their `y`; works with raw and shared pointers to anything with a `y` member.
template <typename A, typename B>
int byY(int order, const A& obj1, const B& obj2) {
    return byValues(order, obj1->y, obj2->y);
}

// Sorts with such a comparator, keeping tied items in their order.
template <typename T, typename Compare>
void sort(std::vector<T>& items, Compare compare) {
    std::stable_sort(items.begin(), items.end(), [&](const T& a, const T& b) { return compare(a, b) < 0; });
}
}  // namespace FlxSort
