/*
 * Owns the SDL start-up, the window and the GL context as one unit: open() builds them in that
 * order and close() takes them down in reverse. The mode chosen in open() decides which of them
 * exist, and the other methods check the handles, so they do nothing or just remember a value when
 * there is no window. Each frame's events pass through pollEvents, which handles quit, focus and
 * size itself and sends the rest through InputBackend::translate to the listener.
 */
#include "platform/Window.hpp"

#include <SDL.h>
#include <epoxy/gl.h>

#include <algorithm>

#include "core/Log.hpp"
#include "platform/InputBackend.hpp"

Window::~Window() {
    close();
}

bool Window::open(const WindowAttributes& attributesIn, Mode mode) {
    // Must run before mode_ changes: close() reads the old mode_ to release the same subsystems
    // that were started.
    close();
    WindowAttributes attributes = attributesIn;
    // A zero or negative size (a bad override) would give the game no area to draw in.
    if (attributes.width < 1 || attributes.height < 1) {
        Log::trace("window: size " + std::to_string(attributes.width) + "x" +
                   std::to_string(attributes.height) + " is not usable; using default 1280x720");
        attributes.width = 1280;
        attributes.height = 720;
    }
    mode_ = mode;
    // Headless keeps these values; with a window, refreshDrawableSize replaces them with the real
    // pixel size.
    drawableWidth_ = attributes.width;
    drawableHeight_ = attributes.height;

    Uint32 subsystems = SDL_INIT_EVENTS | SDL_INIT_TIMER;
    if (mode != Mode::HEADLESS) subsystems |= SDL_INIT_VIDEO;
    if (SDL_InitSubSystem(subsystems) != 0) {
        Log::trace(std::string("window: SDL could not start: ") + SDL_GetError());
        return false;
    }
    sdlStarted_ = true;
    // Set in headless mode too, so current() can return a Window that has no SDL window behind it.
    current_ = this;
    if (mode == Mode::HEADLESS) return true;

    // SDL reads the GL attributes when it creates the window and context, so they must all be set
    // before SDL_CreateWindow.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, attributes.context.depth ? 24 : 0);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, attributes.context.stencil ? 8 : 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, attributes.context.antialiasing > 0 ? 1 : 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, attributes.context.antialiasing);
    // When hardware is false the attribute is left unset, which lets SDL pick either an
    // accelerated or a software renderer.
    if (attributes.context.hardware) SDL_GL_SetAttribute(SDL_GL_ACCELERATED_VISUAL, 1);

    Uint32 flags = SDL_WINDOW_OPENGL;
    // Offscreen mode takes the size, position and title from the attributes but none of the NORMAL
    // flags below, so a fullscreen or maximized request cannot alter the hidden window.
    if (mode == Mode::OFFSCREEN || attributes.hidden) flags |= SDL_WINDOW_HIDDEN;
    if (mode == Mode::NORMAL) {
        if (attributes.resizable) flags |= SDL_WINDOW_RESIZABLE;
        if (attributes.borderless) flags |= SDL_WINDOW_BORDERLESS;
        if (attributes.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
        if (attributes.maximized) flags |= SDL_WINDOW_MAXIMIZED;
        if (attributes.minimized) flags |= SDL_WINDOW_MINIMIZED;
        if (attributes.alwaysOnTop) flags |= SDL_WINDOW_ALWAYS_ON_TOP;
        if (attributes.allowHighDPI) flags |= SDL_WINDOW_ALLOW_HIGHDPI;
    }
    int x = attributes.x.value_or(SDL_WINDOWPOS_CENTERED);
    int y = attributes.y.value_or(SDL_WINDOWPOS_CENTERED);
    window_ = SDL_CreateWindow(attributes.title.c_str(), x, y, attributes.width, attributes.height, flags);
    if (!window_) {
        // Traced before close(), whose own SDL calls could replace the error text.
        Log::trace(std::string("window: could not open: ") + SDL_GetError());
        close();
        return false;
    }
    glContext_ = SDL_GL_CreateContext(window_);
    if (!glContext_) {
        Log::trace(std::string("window: no OpenGL 3.3 core context: ") + SDL_GetError());
        close();
        return false;
    }
    SDL_GL_MakeCurrent(window_, static_cast<SDL_GLContext>(glContext_));
    // The swap interval applies to the current context, so this has to follow SDL_GL_MakeCurrent.
    SDL_GL_SetSwapInterval(attributes.context.vsync ? 1 : 0);
    fullscreen_ = (flags & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    refreshDrawableSize();
    return true;
}

// Can be called repeatedly and after a half-finished open(): each handle is tested, released and
// cleared. The context goes before the window it was made for.
void Window::close() {
    if (glContext_) {
        SDL_GL_DeleteContext(static_cast<SDL_GLContext>(glContext_));
        glContext_ = nullptr;
    }
    if (window_) {
        SDL_DestroyWindow(window_);
        window_ = nullptr;
    }
    if (sdlStarted_) {
        // SDL counts subsystem starts, so this must name the same set as open(); other users of
        // SDL keep theirs.
        Uint32 subsystems = SDL_INIT_EVENTS | SDL_INIT_TIMER;
        if (mode_ != Mode::HEADLESS) subsystems |= SDL_INIT_VIDEO;
        SDL_QuitSubSystem(subsystems);
        sdlStarted_ = false;
    }
    // Another Window may have become current since, and its registration must survive this close.
    if (current_ == this) current_ = nullptr;
}

void Window::refreshDrawableSize() {
    if (!window_) return;
    SDL_GL_GetDrawableSize(window_, &drawableWidth_, &drawableHeight_);
}

void Window::pollEvents(const Listener& listener) {
    if (!sdlStarted_) return;
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        if (event.type == SDL_QUIT) {
            if (listener.onQuit) listener.onQuit();
            continue;
        }
        if (event.type == SDL_WINDOWEVENT) {
            switch (event.window.event) {
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                    focused_ = true;
                    if (listener.onFocusGained) listener.onFocusGained();
                    break;
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    focused_ = false;
                    if (listener.onFocusLost) listener.onFocusLost();
                    break;
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                    // SIZE_CHANGED also arrives for size changes made by the program. The size is
                    // refreshed first because the event carries window units, while the listener
                    // expects drawable pixels.
                    refreshDrawableSize();
                    if (listener.onResize) listener.onResize(drawableWidth_, drawableHeight_);
                    break;
                case SDL_WINDOWEVENT_CLOSE:
                    // SDL also queues SDL_QUIT when the last window is closed, so one click can
                    // call onQuit twice.
                    if (listener.onQuit) listener.onQuit();
                    break;
                default:
                    break;
            }
            continue;
        }
        if (auto input = InputBackend::translate(event)) {
            if (listener.onInput) listener.onInput(*input);
        }
    }
}

bool Window::quitPending() {
    if (!sdlStarted_) return false;
    // SDL_HasEvent and SDL_PeepEvents look only at what is already queued, so new system events
    // must be gathered first.
    SDL_PumpEvents();
    if (SDL_HasEvent(SDL_QUIT)) return true;
    SDL_Event events[32];
    // SDL_PEEKEVENT copies up to 32 window events without removing them. An error gives a negative
    // n, which skips the loop.
    const int n = SDL_PeepEvents(events, 32, SDL_PEEKEVENT, SDL_WINDOWEVENT, SDL_WINDOWEVENT);
    for (int i = 0; i < n; ++i)
        if (events[i].window.event == SDL_WINDOWEVENT_CLOSE) return true;
    return false;
}

void Window::swap() {
    if (window_ && glContext_) SDL_GL_SwapWindow(window_);
}

void Window::setFullscreen(bool on) {
    if (!window_ || mode_ != Mode::NORMAL) {
        fullscreen_ = on;  // remembered, so the flag reads back even without a window
        return;
    }
    if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        Log::trace(std::string("window: full screen switch failed: ") + SDL_GetError());
        return;
    }
    // Updated only after SDL accepts the switch, so a failed one leaves the flag at the state
    // still in effect.
    fullscreen_ = on;
    refreshDrawableSize();
}

void Window::setTitle(const std::string& title) {
    if (window_) SDL_SetWindowTitle(window_, title.c_str());
}

// Uses the smaller of the two axis ratios so the whole game fits, then centres it. A 1280x720 game
// in a 1920x1200 drawable gives ratios 1.5 and 1.67, so scale is 1.5, x is 0 and y is (1200 -
// 1080) / 2 = 60. A size of zero or less returns the default viewport, which also avoids dividing
// by zero.
Window::Viewport Window::gameViewport(int gameWidth, int gameHeight) const {
    Viewport v;
    if (gameWidth <= 0 || gameHeight <= 0 || drawableWidth_ <= 0 || drawableHeight_ <= 0) return v;
    v.scale = std::min(static_cast<double>(drawableWidth_) / gameWidth,
                       static_cast<double>(drawableHeight_) / gameHeight);
    v.x = (drawableWidth_ - gameWidth * v.scale) * 0.5;
    v.y = (drawableHeight_ - gameHeight * v.scale) * 0.5;
    return v;
}
