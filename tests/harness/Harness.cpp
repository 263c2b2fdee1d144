#include "harness/Harness.hpp"

#include <cstdlib>

#include "core/FlxState.hpp"
#include "gfx/FpsCounter.hpp"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

uint32_t HarnessFrame::pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return 0;
    const uint8_t* p = &rgba[(static_cast<size_t>(y) * width + x) * 4];
    return (static_cast<uint32_t>(p[3]) << 24) | (static_cast<uint32_t>(p[0]) << 16) |
           (static_cast<uint32_t>(p[1]) << 8) | p[2];
}

bool HarnessFrame::savePng(const std::string& path) const {
    if (rgba.empty()) return false;
    return stbi_write_png(path.c_str(), width, height, 4, rgba.data(), width * 4) != 0;
}

Harness::Harness() : Harness(Options{}) {}
Harness::Harness(Options options) : options_(options) {}
Harness::~Harness() = default;

bool Harness::displayAvailable() {
    const char* display = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (display && *display) || (wayland && *wayland);
}

namespace {
bool openedWindow = false;
}  // namespace

// Leak checking at exit cannot tell the GL driver's allocations from ours once the driver is
// unloaded (its stacks lose their library), and its stop-the-world pass now and then crashes on
// the driver's threads. A test process that opened a window skips it; every test runs in a
// process of its own, so all the others keep it.
extern "C" int __lsan_is_turned_off() {
    return openedWindow ? 1 : 0;
}

bool Harness::boot(std::shared_ptr<FlxState> first) {
    if (!first) first = std::make_shared<FlxState>();
    game_ = std::make_unique<FlxGame>(options_.width, options_.height, std::move(first));
    FlxGame::BootOptions boot;
    boot.mode = options_.window ? Window::Mode::OFFSCREEN : Window::Mode::HEADLESS;
    boot.attributes.width = options_.windowWidth > 0 ? options_.windowWidth : options_.width;
    boot.attributes.height = options_.windowHeight > 0 ? options_.windowHeight : options_.height;
    boot.clock = [this] { return time_; };
    if (!game_->boot(boot)) {
        game_.reset();
        return false;
    }
    if (options_.window) openedWindow = true;
    // Tests read pixels without an overlay in the corner.
    game_->fpsCounter().visible = false;
    return true;
}

void Harness::pushState(std::shared_ptr<FlxState> state) {
    game_->switchState(std::move(state));
    step(1, 0.0);
}

void Harness::step(int frames, double dt) {
    for (int i = 0; i < frames; ++i) {
        time_ += dt;
        game_->step(dt);
    }
}

HarnessFrame Harness::readFrame() {
    HarnessFrame frame;
    if (!game_ || !game_->readFrame(frame.rgba, frame.width, frame.height)) return {};
    return frame;
}
