#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/InputEvent.hpp"
#include "platform/WindowAttributes.hpp"

struct SDL_Window;

// The game's window and its GL 3.3 core context, or no window at all (headless).
//
// Modes: NORMAL opens what the attributes ask for; OFFSCREEN opens a hidden window (for pixel
// tests under Xvfb: everything is drawn into offscreen targets and read back); HEADLESS opens no
// window and no GL context, so nothing is drawn but events can still be pumped.
// Main thread only.
class Window {
public:
    enum class Mode { NORMAL, OFFSCREEN, HEADLESS };

    // What pollEvents reports besides input.
    struct Listener {
        std::function<void()> onQuit;
        std::function<void()> onFocusGained;
        std::function<void()> onFocusLost;
        std::function<void(int, int)> onResize;  // new drawable size in pixels
        std::function<void(const InputEvent&)> onInput;
    };

    Window() = default;
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // false (and a trace) when SDL, the window or the GL context cannot be made.
    bool open(const WindowAttributes& attributes, Mode mode);
    void close();

    void pollEvents(const Listener& listener);
    // Whether a quit (close button, SIGTERM) waits in the queue; it stays there for pollEvents.
    // For code that holds the main thread for long (a stuck script) and must still let go.
    bool quitPending();
    void swap();

    bool hasGL() const { return glContext_ != nullptr; }
    Mode mode() const { return mode_; }
    // Drawable size in pixels (the attributes' size when headless).
    int drawableWidth() const { return drawableWidth_; }
    int drawableHeight() const { return drawableHeight_; }

    bool isFullscreen() const { return fullscreen_; }
    void setFullscreen(bool on);
    bool hasFocus() const { return focused_; }
    void setTitle(const std::string& title);

    // Where the logical game lands in the window (letterboxed, uniform scale), window pixels.
    struct Viewport {
        double x = 0, y = 0, scale = 1;
    };
    Viewport gameViewport(int gameWidth, int gameHeight) const;

    // The open window, for layers that map window coordinates (nullptr when none).
    static Window* current() { return current_; }

private:
    void refreshDrawableSize();

    SDL_Window* window_ = nullptr;
    void* glContext_ = nullptr;  // SDL_GLContext
    Mode mode_ = Mode::HEADLESS;
    bool sdlStarted_ = false;
    bool fullscreen_ = false;
    bool focused_ = true;
    int drawableWidth_ = 0;
    int drawableHeight_ = 0;
    static inline Window* current_ = nullptr;
};
