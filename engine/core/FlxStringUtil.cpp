/*
 * Turns durations and counts into display text.
 */
#include "core/FlxStringUtil.hpp"

#include <cmath>
#include <cstdio>

#include "core/Std.hpp"

namespace FlxStringUtil {
std::string formatTime(double seconds, bool showMS) {
    if (!(seconds > 0)) seconds = 0;  // also catches NaN
    int whole = Std::toInt(seconds);
    char buf[48];
    if (showMS) {
        // Takes the fraction left after the whole seconds: 75.5 leaves 0.5, so 50 hundredths,
        // printed as "1:15.50".
        int hundredths = Std::toInt((seconds - whole) * 100);
        std::snprintf(buf, sizeof buf, "%d:%02d.%02d", whole / 60, whole % 60, hundredths);
    } else {
        std::snprintf(buf, sizeof buf, "%d:%02d", whole / 60, whole % 60);
    }
    return buf;
}

std::string formatCount(long long count, std::string_view noun, std::string_view plural) {
    std::string text = std::to_string(count) + " ";
    if (count == 1) return text.append(noun);
    // Only an "s" is appended, so a noun like "entry" needs its plural passed in.
    if (plural.empty()) return text.append(noun).append("s");
    return text.append(plural);
}
}  // namespace FlxStringUtil
