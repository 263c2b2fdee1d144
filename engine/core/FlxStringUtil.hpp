#pragma once

#include <string>
#include <string_view>

namespace FlxStringUtil {
// "m:ss" (minutes not padded), with ".cc" hundredths when showMS. Seconds are truncated, so
// 59.99 s is "0:59"; negative times count as 0.
std::string formatTime(double seconds, bool showMS = false);

// "1 note", "2 notes", "0 notes": the count and its noun, the plural for every count but 1. The
// plural is the noun with an "s" unless given.
std::string formatCount(long long count, std::string_view noun, std::string_view plural = {});
}  // namespace FlxStringUtil
