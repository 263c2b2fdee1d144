#pragma once

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "game/FlxGame.hpp"
#include "platform/WindowAttributes.hpp"

class Main;

// The program from the process entry to the first screen: application data, asset libraries
// and fonts, the window, the root object and the frame loop. Main thread only.
class ApplicationMain {
public:
    // The application's data, in the order it is written.
    static inline std::vector<std::pair<std::string, std::string>> meta;
    // "" when the key is absent.
    // Inline so that the screens that show the version need no link to the start-up.
    static std::string metaValue(const std::string& key) {
        for (const auto& [k, v] : meta)
            if (k == key) return v;
        return "";
    }

    // The process entry: runs create inside the fatal-error guard. Returns the exit code.
    static int main(int argc, char** argv);
    // Libraries, data, window and root, then the frame loop; returns the loop's exit code (0 when
    // the window is closed). Throws when the window cannot be opened.
    static int create(const std::vector<std::string>& args);
    // Everything create does before the frame loop, the root's game booted with `boot` (its
    // window mode and clock; the window's attributes come from the record and `args`). Whoever
    // holds the root runs its frames. Throws when the window cannot be opened.
    static std::unique_ptr<Main> start(const std::vector<std::string>& args, FlxGame::BootOptions boot);

    // The allocator's settings for the whole run: blocks of MMAP_THRESHOLD_BYTES or more are mapped
    // and given back when freed; smaller freed memory stays in the heap until the screen switch
    // trims it (or TRIM_THRESHOLD_BYTES of it is free at the top). Call before anything allocates
    // much; main does.
    static void setHeapPolicy();
    static constexpr int MMAP_THRESHOLD_BYTES = 1 << 20;
    // 256 MiB: more than the busiest frame frees. What stays was in use at that frame's peak, so
    // keeping it adds nothing to the run's peak.
    static constexpr int TRIM_THRESHOLD_BYTES = 256 << 20;

    // The window record with the command-line overrides applied (argv[0] excluded).
    static WindowAttributes windowAttributes(const std::vector<std::string>& args);
    // Runs body; an exception that escapes is logged, shown in a message box captioned "Error"
    // and turned into the exit code -1.
    static int guard(const std::function<int()>& body);
    // Shows the fatal error (a message box without owner window); tests replace it.
    static inline std::function<void(const std::string& caption, const std::string& message)> showError;

    // Makes the screens that can be reset known to the engine, and the game's classes reachable
    // by name. Idempotent.
    static void registerClasses();

    static constexpr int FATAL_EXIT_CODE = -1;
};
