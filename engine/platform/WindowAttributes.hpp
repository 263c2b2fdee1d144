#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

// What the window is opened with: the application's window record and its graphics context.
// Positions and sizes are window pixels.
struct WindowAttributes {
    bool allowHighDPI = false;
    bool alwaysOnTop = false;
    bool borderless = false;
    std::optional<int> frameRate;  // not set by the game
    bool fullscreen = false;
    int height = 720;
    bool hidden = false;
    bool maximized = false;
    bool minimized = false;
    // name=value command-line arguments that are not window overrides.
    std::map<std::string, std::string> parameters;
    bool resizable = true;
    std::string title = "Midweek Groove Stompin' Vs Quelmor";
    int width = 1280;
    std::optional<int> x;
    std::optional<int> y;

    struct Context {
        int antialiasing = 0;  // MSAA samples; 0 = none
        unsigned int background = 0;
        int colorDepth = 32;
        bool depth = true;
        bool hardware = true;
        bool stencil = true;
        std::optional<std::string> type;  // renderer name; unset lets the engine choose
        bool vsync = false;
    } context;

    // Applies "--window-<attribute>=<value>" arguments (argv[0] excluded) and stores every other
    // "name=value" argument in `parameters`. The title and frame rate are not overridable. A value
    // that does not parse is traced and ignored.
    void applyArguments(const std::vector<std::string>& args);
    static std::vector<std::string> argumentsFrom(int argc, char** argv);
};
