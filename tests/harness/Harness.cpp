/*
 * Runs a game on a clock that moves only when a test steps it. Each step advances time, hands over
 * frame-scheduled input, then input due by song time, runs the game and, if asked, mixes that
 * frame's audio. boot() owns the game it makes, while drive() only points at one that the caller
 * keeps alive. One of the two must succeed before stepping or switching state, because those use
 * the game pointer without testing it.
 */
#include "harness/Harness.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "audio/AudioMixer.hpp"
#include "core/FlxState.hpp"
#include "gfx/FpsCounter.hpp"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

uint32_t HarnessFrame::pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return 0;
    // Rows are packed with four bytes a pixel: in a picture 320 wide, pixel (2, 1) starts at byte
    // (320 + 2) * 4 = 1288. The cast makes the whole product size_t arithmetic.
    const uint8_t* p = &rgba[(static_cast<size_t>(y) * width + x) * 4];
    // The bytes lie in the order R, G, B, A, so 10 20 30 FF (hex) becomes 0xFF102030. Widening to
    // 32 bits before the shift keeps a high alpha out of a signed int's sign bit.
    return (static_cast<uint32_t>(p[3]) << 24) | (static_cast<uint32_t>(p[0]) << 16) |
           (static_cast<uint32_t>(p[1]) << 8) | p[2];
}

bool HarnessFrame::savePng(const std::string& path) const {
    if (rgba.empty()) return false;
    return stbi_write_png(path.c_str(), width, height, 4, rgba.data(), width * 4) != 0;
}

bool HarnessFrame::writeFilledPng(const std::string& path, int w, int h, uint32_t argb) {
    HarnessFrame image{w, h, {}};
    image.rgba.reserve(static_cast<size_t>(w) * h * 4);
    // Each narrowing cast keeps the low eight bits, so the shift alone selects the channel.
    for (int i = 0; i < w * h; ++i)
        image.rgba.insert(image.rgba.end(),
                          {static_cast<uint8_t>(argb >> 16), static_cast<uint8_t>(argb >> 8),
                           static_cast<uint8_t>(argb), static_cast<uint8_t>(argb >> 24)});
    // With an error_code the call does not throw. A bare file name has an empty parent path, and
    // whatever error that gives is ignored: the PNG write alone decides the result.
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
    return image.savePng(path);
}

Harness::Harness() : Harness(Options{}) {}
Harness::Harness(Options options) : options_(options) {}
Harness::~Harness() = default;

bool Harness::displayAvailable() {
    const char* display = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    // A variable that is set but empty counts as no display.
    return (display && *display) || (wayland && *wayland);
}

namespace {
// Set when boot options for a windowed game are requested, and not cleared afterwards, since the
// exit hook below reads it after the harness is gone.
bool openedWindow = false;
}  // namespace

// Leak checking at exit cannot tell the GL driver's allocations from ours once the driver is
// unloaded (its stacks lose their library), and its stop-the-world pass now and then crashes on
// the driver's threads. A test process that opened a window skips it; every test runs in a
// process of its own, so all the others keep it.
extern "C" int __lsan_is_turned_off() {
    return openedWindow ? 1 : 0;
}

FlxGame::BootOptions Harness::bootOptions() {
    FlxGame::BootOptions boot;
    boot.mode = options_.window ? Window::Mode::OFFSCREEN : Window::Mode::HEADLESS;
    boot.attributes.width = options_.windowWidth > 0 ? options_.windowWidth : options_.width;
    boot.attributes.height = options_.windowHeight > 0 ? options_.windowHeight : options_.height;
    // The clock reads time_ through this harness, so the harness must outlive every use of the
    // clock by the game booted with these options.
    boot.clock = [this] { return time_; };
    if (options_.pullAudio) {
        AudioMixer::instance().autoOpenDevice = false;
        AudioMixer::instance().closeDevice();
    }
    // Recorded before the window exists, so a windowed boot that fails part way also counts.
    if (options_.window) openedWindow = true;
    return boot;
}

void Harness::drive(FlxGame& game) {
    // Frees a game made by an earlier boot(), so the game passed in must not be that one.
    owned_.reset();
    game_ = &game;
}

bool Harness::boot(std::shared_ptr<FlxState> first) {
    if (!first) first = std::make_shared<FlxState>();
    owned_ = std::make_unique<FlxGame>(options_.width, options_.height, std::move(first));
    game_ = owned_.get();
    if (!game_->boot(bootOptions())) {
        // Both pointers are cleared, so driving() reports false after a failed boot.
        owned_.reset();
        game_ = nullptr;
        return false;
    }
    // Tests read pixels without an overlay in the corner.
    game_->fpsCounter().visible = false;
    return true;
}

void Harness::pushState(std::shared_ptr<FlxState> state) {
    game_->switchState(std::move(state));
    step(1, 0.0);
}

// The events go straight to the input system, not through the script. The key up waits until a
// frame has run, so the game gets each change in a frame of its own; a tap costs two frames and 2
// * dt of time.
void Harness::tapKey(int key, double dt) {
    ScriptedInput::sendKey(key, true);
    step(1, dt);
    ScriptedInput::sendKey(key, false);
    step(1, dt);
}

void Harness::step(int frames, double dt) {
    for (int i = 0; i < frames; ++i) {
        // Time moves first, so the game already sees the new time in this frame. frame_ moves
        // last, so the first step feeds the events scheduled for frame 0.
        time_ += dt;
        input_.feed(frame_);
        feedTimedInput();
        if (drawing_)
            game_->step(dt);
        else
            game_->stepWithoutDraw(dt);
        if (options_.pullAudio) pullMix(dt);
        ++frame_;
    }
}

void Harness::pullMix(double dt) {
    // The frame's audio is mixed after it ran, as a device would during the next frame.
    mixOwed_ += dt * AudioMixer::SAMPLE_RATE;
    // Only whole audio frames can be mixed. At a rate of 44100, say, a dt of 0.001 owes 44.1
    // frames: 44 are mixed and 0.1 carries over, so short steps do not drift from the clock.
    const int frames = static_cast<int>(std::floor(mixOwed_));
    if (frames <= 0) return;
    mixOwed_ -= frames;
    std::vector<float> out(static_cast<size_t>(frames) * AudioMixer::CHANNELS);
    AudioMixer::instance().waitForStreams(frames);
    AudioMixer::instance().mix(out.data(), frames);
    mixed_ += frames;
}

Harness& Harness::keyDownAt(double songMs, int key) {
    timed_.push_back({songMs, true, key});
    return *this;
}

Harness& Harness::keyUpAt(double songMs, int key) {
    timed_.push_back({songMs, false, key});
    return *this;
}

Harness& Harness::keyTapAt(double songMs, int key, double holdMs) {
    keyDownAt(songMs, key);
    return keyUpAt(songMs + holdMs, key);
}

void Harness::feedTimedInput() {
    if (timed_.empty() || !options_.songClock) return;
    // Read once, so the whole list is judged against the same instant. Without a song clock the
    // events simply stay queued.
    const double now = options_.songClock();
    // In the order scheduled, so a tap's down always precedes its up.
    std::vector<TimedEvent> later;
    for (const auto& e : timed_) {
        // An event due exactly now is sent. A tap at 1000 ms held for 50 ms goes down in the first
        // frame at or past 1000 and up in the first at or past 1050; if one frame jumps past both,
        // both are sent in that frame.
        if (e.songMs > now) {
            later.push_back(e);
            continue;
        }
        ScriptedInput::sendKey(e.key, e.down);
    }
    timed_ = std::move(later);
}

bool Harness::stepToSongTime(double ms, double dt, int maxFrames) {
    if (!options_.songClock) return false;
    for (int i = 0; i < maxFrames; ++i) {
        // Tested before stepping, so no frame runs if the time has already been reached. The test
        // after the loop catches arrival on the last permitted frame.
        if (options_.songClock() >= ms) return true;
        step(1, dt);
    }
    return options_.songClock() >= ms;
}

bool Harness::runUntil(const std::function<bool()>& done, int maxFrames, double dt) {
    for (int i = 0; i < maxFrames; ++i) {
        // Steps before asking, so with a positive maxFrames at least one frame runs even if the
        // condition already holds.
        step(1, dt);
        if (done()) return true;
    }
    return false;
}

HarnessFrame Harness::readFrame() {
    HarnessFrame frame;
    if (!game_ || !game_->readFrame(frame.rgba, frame.width, frame.height)) return {};
    return frame;
}
