#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "platform/Window.hpp"
#include "platform/WindowAttributes.hpp"

class FlxCamera;
class FlxState;
class FlxSoundTray;
class Renderer;
class FpsCounter;
class NoticeBar;
class Stage;
class DisplayObjectContainer;

// The game object: owns the window, the renderer and the current state, and runs the frame loop.
// One instance at a time (FlxG::game points at it). Main thread only.
//
// Time: the clock gives seconds (an injected clock in tests); FlxG::elapsed of a frame is
// min(dt, FlxG::maxElapsed) * FlxG::timeScale.
//
// resetState: a fresh instance of the current state's class is made by the factory registered
// for that class (registerState<T>() or registerStateFactory); an initial-state factory is
// registered for the class it makes, unless that class has one already. A state class without a factory
// cannot be reset (traced).
class FlxGame {
public:
    using StateFactory = std::function<std::shared_ptr<FlxState>()>;
    using Clock = std::function<double()>;

    // skipSplash is accepted for the start-up call; this engine has no splash screen.
    FlxGame(int gameWidth, int gameHeight, StateFactory initialState, int updateFramerate = 60,
            int drawFramerate = 60, bool skipSplash = true, bool startFullscreen = false);
    // With an instance as the first state; no factory is registered for its class.
    FlxGame(int gameWidth, int gameHeight, std::shared_ptr<FlxState> initialState, int updateFramerate = 60,
            int drawFramerate = 60, bool skipSplash = true, bool startFullscreen = false);
    ~FlxGame();
    FlxGame(const FlxGame&) = delete;
    FlxGame& operator=(const FlxGame&) = delete;

    struct BootOptions {
        Window::Mode mode = Window::Mode::NORMAL;
        WindowAttributes attributes;
        Clock clock;          // seconds; steady wall clock when empty
        std::string fpsFont;  // font file of the FPS counter; "" = the fallback font
    };
    // Opens the window (none when headless) and the renderer, then creates the initial state.
    // false (and a trace) when the window or renderer cannot be made.
    bool boot(const BootOptions& options);
    // Boots with no window and no drawing, for logic tests.
    bool bootHeadless(Clock clock = nullptr);

    // The real loop: frames paced to the update and draw rates until quit; returns the exit code.
    int run();
    // Exactly one frame (update and draw) advancing by dt seconds.
    void step(double dt);
    // One frame that updates but draws nothing (tests skipping ahead to the frame they look at).
    void stepWithoutDraw(double dt);
    void quit(int exitCode = 0);
    bool quitRequested() const { return quitRequested_; }

    // Freed memory up to `bytes` stays in the heap while a screen runs (the software rasteriser
    // frees megabytes every frame, and each page would be faulted in again the next). While a
    // screen loads, and under the game over, freed memory goes back at once instead, so what the
    // old screen let go is not kept beside what the next one loads. 0 keeps the allocator's own.
    static void setRunningTrimThreshold(int bytes);
    // Freed memory goes back at once from now on (and what is free now goes back), until the next
    // screen has loaded.
    static void trimHeapForLoading();

    // Called after a volume or mute key changed the global volume (the volume display hooks in here).
    static inline std::function<void()> onVolumeChanged;
    // One press of a volume key moves the global volume by a tenth, as the engine's keys do.
    static constexpr double VOLUME_STEP = 0.1;

    FlxState* state() const { return state_.get(); }
    std::shared_ptr<FlxState> stateShared() const { return state_; }
    // Deferred: the current state's outro runs first; the switch happens at the end of the frame
    // in which the outro completes. A later request replaces an earlier one.
    void switchState(std::shared_ptr<FlxState> next);
    void resetState();

    template <typename T>
    static void registerState() {
        registerStateFactory(typeid(T), [] { return std::make_shared<T>(); });
    }
    static void registerStateFactory(std::type_index type, StateFactory factory);

    // Window notifications (also callable by tests running headless).
    void notifyFocus(bool gained);
    void notifyResize(int width, int height);
    bool hasFocus() const { return focused_; }

    // Frames per second, for updates and draws alike, while the window has no focus; 0 or less
    // keeps the usual rates.
    int focusLostFramerate = -1;
    // Seconds between the frame loop's updates and draws now (the focus-lost rate when unfocused).
    double updatePeriod() const;
    double drawPeriod() const;

    // Milliseconds since boot, from the game's clock.
    int64_t ticks() const;

    bool isFullscreen() const;
    void setFullscreen(bool on);

    // The display list: the stage (window-sized, raises "enterFrame" once per frame after the state's
    // update and "resize") and the game's own layer on it, drawn over the cameras.
    Stage& stage() { return *stage_; }
    DisplayObjectContainer& displayList() { return *display_; }

    Window& window() { return window_; }
    Renderer* renderer() const { return renderer_.get(); }
    FpsCounter& fpsCounter() { return *fps_; }
    // The volume display; nullptr without a renderer.
    FlxSoundTray* soundTray() { return soundTray_.get(); }
    // The last composited frame (window pixels, RGBA rows top to bottom); false without a renderer.
    bool readFrame(std::vector<uint8_t>& rgba, int& width, int& height);
    // Frames stepped since boot.
    uint64_t frameCount() const { return frames_; }

private:
    void frame(double dt, bool draw);
    void pumpEvents();
    // Managers that advance with the frame before the state (sound, tweens, timers).
    void handleVolumeKeys();
    void updateMouseTransform();
    static void registerEngineMembers();
    void updateServices(double elapsed);
    void drawFrame();
    // How each camera of the frame is drawn: not at all (nothing of it would show), straight
    // onto the screen, or into its own picture composited after (a camera seen through).
    enum class CameraPlan : uint8_t { HIDDEN, ON_SCREEN, OWN_PICTURE };
    // Plans and begins the frame of every camera; returns the colour to clear the screen to.
    uint32_t beginCameras(const Window::Viewport& viewport);
    void applyPendingSwitch();
    void enterState(std::shared_ptr<FlxState> next);
    double now() const;

    StateFactory initialState_;
    std::shared_ptr<FlxState> initialInstance_;
    std::shared_ptr<FlxState> state_;
    std::shared_ptr<FlxState> pending_;
    uint64_t switchRequest_ = 0;  // identifies the latest switch request, so a stale outro is ignored
    bool startFullscreen_ = false;

    Window window_;
    std::unique_ptr<Renderer> renderer_;
    std::unique_ptr<FpsCounter> fps_;
    std::unique_ptr<FlxSoundTray> soundTray_;
    std::unique_ptr<NoticeBar> notices_;
    std::shared_ptr<Stage> stage_;
    std::shared_ptr<DisplayObjectContainer> display_;  // the volume display (only with a renderer)
    Clock clock_;
    double bootTime_ = 0.0;
    bool booted_ = false;
    std::vector<std::shared_ptr<FlxCamera>> drawCameras_;  // the cameras of the frame being drawn
    std::vector<CameraPlan> cameraPlans_;                  // one per camera of drawCameras_
    // Screen pixels an opaque camera covers (kept between frames, as the lists above).
    struct CameraBox {
        double left = 0, top = 0, right = 0, bottom = 0;
    };
    std::vector<CameraBox> coveringBoxes_;
    bool audioStarted_ = false;  // the device was asked to open after the first picture
    bool focused_ = true;
    bool quitRequested_ = false;
    int exitCode_ = 0;
    uint64_t frames_ = 0;
};
