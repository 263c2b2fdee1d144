#pragma once

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Small helpers shared across the game, and the difficulty table. Main thread only.
class CoolUtil {
public:
    // Row index = difficulty number: {display name, chart file suffix}. Every suffix is
    // non-empty, so every chart file name carries one.
    static inline const std::vector<std::array<std::string, 2>> difficultyStuff = {
        {"Hard", "-hard"},
        {"Wretched", "-wretched"},
    };

    // Lines of a text file, each trimmed; blank lines inside stay as empty strings. A missing file
    // gives no lines; a file that is blank after trimming gives one empty line.
    static std::vector<std::string> coolTextFile(const std::string& path);
    // Upper-cased display name of the current story difficulty; empty (and logged) outside the
    // table.
    static std::string difficultyString();
    // min when value < min, else max when value > max, else value (NaN passes through).
    static double boundTo(double value, double min, double max);
    // The integers min .. max - 1, ascending; empty when min >= max.
    static std::vector<int> numberArray(int max, std::optional<int> min = 0);
    // Opens a web page in the system browser. Only http and https pages: an address that does
    // not start with either scheme gets "https://" in front.
    static void browserLoad(const std::string& site);

    // Loads a sound before it is needed: a mod sound into Paths' cache of mod sounds, a game
    // sound into the engine's sound cache. Nothing is reported when there is none.
    static void precacheSound(const std::string& sound,
                              const std::optional<std::string>& library = std::nullopt);

    // Where browserLoad hands the address; the engine's URL opener (Platform::openURL) when unset.
    static inline std::function<void(const std::string&)> urlOpener;
};
