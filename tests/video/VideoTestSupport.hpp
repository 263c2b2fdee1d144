#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/Log.hpp"
#include "harness/Harness.hpp"
#include "startup/ApplicationMain.hpp"

// Collects trace lines while it lives.
struct TraceLog {
    std::vector<std::string> lines;
    TraceLog() {
        Log::setSink([this](const std::string& line) { lines.push_back(line); });
    }
    ~TraceLog() { Log::setSink(nullptr); }
    int count(const std::string& text) const {
        int n = 0;
        for (const auto& l : lines)
            if (l.find(text) != std::string::npos) ++n;
        return n;
    }
};

// A headless game of the given stage size, booted on a fixed clock, with the hooks start-up
// installs (every screen pauses the cut-scene with the window's focus).
inline std::unique_ptr<Harness> bootGame(int width = 320, int height = 180) {
    ApplicationMain::registerClasses();
    Harness::Options options;
    options.width = width;
    options.height = height;
    auto harness = std::make_unique<Harness>(options);
    if (!harness->boot()) return nullptr;
    return harness;
}
