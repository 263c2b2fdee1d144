#pragma once

#include <memory>

#include "game/FlxGame.hpp"

class FpsCounter;

// The game's root: fits the game area to the window, installs the default key bindings, makes
// the engine's game object with the preload screen first and lays the frame-rate counter over
// it. Lives for the whole run. Main thread only.
class Main {
public:
    Main();
    ~Main();
    Main(const Main&) = delete;
    Main& operator=(const Main&) = delete;

    // Logical size of the game area; setupGame may widen or heighten it to fill the window.
    int gameWidth = GAME_WIDTH;
    int gameHeight = GAME_HEIGHT;
    // The first screen's class; setupGame replaces the title screen with the preload screen.
    FlxGame::StateFactory initialState;
    // -1: computed from the window.
    double zoom = -1;
    // Updates and draws per second at start.
    int framerate = 60;
    bool skipSplash = true;
    bool startFullscreen = false;

    // The frame-rate counter (owned by the game object); null until setupGame ran.
    static inline FpsCounter* fpsVar = nullptr;

    // How 1280 x 720 fits a stage of the given size (window pixels): the uniform zoom and the
    // game area that fills the stage at that zoom. A stage without area (a hidden or minimised
    // window) keeps zoom 1 and 1280 x 720.
    struct Fit {
        double zoom = 1;
        int gameWidth = GAME_WIDTH;
        int gameHeight = GAME_HEIGHT;
    };
    static Fit fit(int stageWidth, int stageHeight, int gameWidth = GAME_WIDTH, int gameHeight = GAME_HEIGHT);

    // Sizes the game area to the stage, then makes the game object and wires the counter.
    void setupGame(int stageWidth, int stageHeight);
    FlxGame* game() const { return game_.get(); }

    static constexpr int GAME_WIDTH = 1280;
    static constexpr int GAME_HEIGHT = 720;
    // Where the counter sits over the game (window pixels) and its colour (0xRRGGBB).
    static constexpr double FPS_X = 10;
    static constexpr double FPS_Y = 3;
    static constexpr unsigned FPS_COLOR = 0xFFFFFF;

private:
    std::unique_ptr<FlxGame> game_;
};
