#pragma once

#include <string>

namespace FlxStringUtil {
// "m:ss" (minutes not padded), with ".cc" hundredths when showMS. Seconds are truncated, so
// 59.99 s is "0:59"; negative times count as 0.
std::string formatTime(double seconds, bool showMS = false);
}  // namespace FlxStringUtil
