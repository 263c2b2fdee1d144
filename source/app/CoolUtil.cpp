/*
 * Holds helpers for reading text lists, naming the difficulty, clamping and counting numbers,
 * opening web pages and preloading sounds. They keep no state between calls apart from one
 * compiled pattern; bad input yields an empty result instead of an exception raised here.
 */
#include "app/CoolUtil.hpp"

// Has to stand before the include: pcre2.h uses it to map the unsuffixed names to the 8-bit
// functions.
#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

#include <cctype>

#include "app/Paths.hpp"
#include "app/PlayStateStatics.hpp"
#include "assets/FileSystem.hpp"
#include "assets/SafePath.hpp"
#include "core/Log.hpp"
#include "core/StringTools.hpp"
#include "platform/Platform.hpp"

namespace {
// "^https?://", compiled once; case-sensitive, so "HTTP://" does not count as a scheme.
bool hasWebScheme(const std::string& site) {
    static pcre2_code* scheme = [] {
        int error = 0;
        PCRE2_SIZE offset = 0;
        return pcre2_compile(reinterpret_cast<PCRE2_SPTR>("^https?://"), PCRE2_ZERO_TERMINATED, 0, &error,
                             &offset, nullptr);
    }();
    if (!scheme) return false;
    pcre2_match_data* match = pcre2_match_data_create_from_pattern(scheme, nullptr);
    int rc =
        pcre2_match(scheme, reinterpret_cast<PCRE2_SPTR>(site.data()), site.size(), 0, 0, match, nullptr);
    pcre2_match_data_free(match);
    // PCRE2 returns a negative number both for no match and for an error, so either one counts as
    // no scheme.
    return rc >= 0;
}
}  // namespace

std::vector<std::string> CoolUtil::coolTextFile(const std::string& path) {
    std::vector<std::string> lines;
    // A path the check refuses gives the same empty list as a missing file.
    auto safe = SafePath::check(path);
    if (!safe) return lines;
    auto content = FileSystem::getContent(*safe);
    if (!content) return lines;
    // Trimming each line drops the carriage return before every line feed.
    lines = StringTools::split(StringTools::trim(*content), "\n");
    for (auto& line : lines) line = StringTools::trim(line);
    return lines;
}

std::string CoolUtil::difficultyString() {
    int difficulty = PlayStateStatics::storyDifficulty;
    // With two rows in the table, 0 and 1 are valid; 2 or -1 would index outside it.
    if (difficulty < 0 || difficulty >= static_cast<int>(difficultyStuff.size())) {
        Log::trace("CoolUtil.difficultyString: difficulty " + std::to_string(difficulty) +
                   " is not in the table");
        return "";
    }
    std::string name = difficultyStuff[difficulty][0];
    // The cast matters because toupper is undefined for negative char values. The name is a copy,
    // so the table keeps "Hard" while the caller gets "HARD".
    for (auto& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return name;
}

double CoolUtil::boundTo(double value, double min, double max) {
    // With min above max the order of the tests decides: boundTo(5, 10, 0) gives 10, but
    // boundTo(12, 10, 0) gives 0.
    if (value < min) return min;
    if (value > max) return max;
    return value;
}

std::vector<int> CoolUtil::numberArray(int max, std::optional<int> min) {
    std::vector<int> out;
    // An explicit nullopt counts as 0. numberArray(3, 1) gives 1, 2.
    for (int i = min.value_or(0); i < max; ++i) out.push_back(i);
    return out;
}

void CoolUtil::browserLoad(const std::string& site) {
    std::string url = hasWebScheme(site) ? site : "https://" + site;
    if (urlOpener) {
        urlOpener(url);
    } else {
        Platform::openURL(url);
    }
}

void CoolUtil::precacheSound(const std::string& sound, const std::optional<std::string>& library) {
    // Paths::sound caches what it loads; the result itself is not needed here.
    Paths::sound(sound, library);
}
