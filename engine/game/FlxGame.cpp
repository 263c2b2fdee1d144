#include "game/FlxGame.hpp"

#include <malloc.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <map>
#include <thread>

#include "audio/AudioMixer.hpp"
#include "audio/FlxSoundFrontEnd.hpp"
#include "audio/FlxSoundMembers.hpp"
#include "core/FlxBasicMembers.hpp"
#include "core/FlxColor.hpp"
#include "core/FlxG.hpp"
#include "core/FlxGMembers.hpp"
#include "core/FlxObjectMembers.hpp"
#include "core/FlxState.hpp"
#include "core/Log.hpp"
#include "core/MainThreadQueue.hpp"
#include "core/NumberCast.hpp"
#include "display/DisplayObjectContainer.hpp"
#include "display/Stage.hpp"
#include "gfx/FlxBitmapFrontEnd.hpp"
#include "gfx/FlxCamera.hpp"
#include "gfx/FlxCameraFrontEnd.hpp"
#include "gfx/FlxCameraMembers.hpp"
#include "gfx/FlxSpriteMembers.hpp"
#include "gfx/FlxTextMembers.hpp"
#include "gfx/FpsCounter.hpp"
#include "gfx/Renderer.hpp"
#include "input/FlxActionSetMembers.hpp"
#include "input/FlxInput.hpp"
#include "input/FlxInputMembers.hpp"
#include "input/FlxKeyboard.hpp"
#include "input/FlxMouse.hpp"
#include "tween/FlxTimer.hpp"
#include "tween/FlxTimerManager.hpp"
#include "tween/FlxTween.hpp"
#include "tween/FlxTweenManager.hpp"
#include "ui/FlxSoundTray.hpp"
#include "ui/NoticeBar.hpp"

namespace {

// Rates outside this range are taken as a mistake (a zero would stop the loop).
constexpr int MIN_RATE = 1;
constexpr int MAX_RATE = 1000;

std::map<std::type_index, FlxGame::StateFactory>& stateFactories() {
    static std::map<std::type_index, FlxGame::StateFactory> factories;
    return factories;
}

FlxSignals& globalSignals() {
    static FlxSignals signals;
    return signals;
}

int clampRate(int rate) {
    return std::clamp(rate, MIN_RATE, MAX_RATE);
}

}  // namespace

// ---- FlxG members owned by the game layer ----

FlxState* FlxG::state() {
    return game ? game->state() : nullptr;
}

void FlxG::switchState(std::shared_ptr<FlxState> next) {
    if (!game) {
        Log::trace("switchState: no game is running; ignored");
        return;
    }
    game->switchState(std::move(next));
}

void FlxG::resetState() {
    if (game) game->resetState();
}

int64_t FlxG::getTicks() {
    return game ? game->ticks() : 0;
}
void FlxG::addChildBelowMouse(std::shared_ptr<DisplayObject> child, int indexModifier) {
    if (!game || !child) return;
    // No cursor layer of its own is drawn (the system cursor is used), so "below the mouse" is the top.
    auto& layer = game->displayList();
    layer.addChildAt(std::move(child), layer.numChildren() + indexModifier);
}

bool FlxG::fullscreen() {
    return game && game->isFullscreen();
}
void FlxG::setFullscreen(bool on) {
    if (game) game->setFullscreen(on);
}
FlxSignals& FlxG::signals() {
    return globalSignals();
}

// ---- FlxGame ----

FlxGame::FlxGame(int gameWidth, int gameHeight, StateFactory initialState, int updateFramerate,
                 int drawFramerate, bool /*skipSplash*/, bool startFullscreen)
    : initialState_(std::move(initialState)),
      startFullscreen_(startFullscreen),
      fps_(std::make_unique<FpsCounter>()),
      stage_(std::make_shared<Stage>()),
      display_(std::make_shared<DisplayObjectContainer>()) {
    FlxG::width = gameWidth > 0 ? gameWidth : 1280;
    FlxG::height = gameHeight > 0 ? gameHeight : 720;
    FlxG::updateFramerate = clampRate(updateFramerate);
    FlxG::drawFramerate = clampRate(drawFramerate);
}

FlxGame::FlxGame(int gameWidth, int gameHeight, std::shared_ptr<FlxState> initialState, int updateFramerate,
                 int drawFramerate, bool skipSplash, bool startFullscreen)
    : FlxGame(gameWidth, gameHeight, StateFactory{}, updateFramerate, drawFramerate, skipSplash,
              startFullscreen) {
    initialInstance_ = std::move(initialState);
}

FlxGame::~FlxGame() {
    if (state_) {
        auto old = std::move(state_);
        old->destroy();
    }
    pending_.reset();
    FlxTween::globalManager.clear();
    FlxTimer::globalManager.clear();
    FlxG::sound.destroy(true);
    AudioMixer::instance().closeDevice();
    display_->removeChildren();
    stage_->removeChildren();
    // GL objects go while their context is still alive.
    for (auto& camera : FlxG::cameras.list) camera->destroy();
    FlxG::cameras.list.clear();
    FlxG::cameras.defaults.clear();
    FlxG::camera.reset();
    FlxG::bitmap.reset();
    fps_.reset();
    soundTray_.reset();
    notices_.reset();
    renderer_.reset();
    window_.close();
    if (FlxG::game == this) FlxG::game = nullptr;
}

void FlxGame::registerStateFactory(std::type_index type, StateFactory factory) {
    stateFactories()[type] = std::move(factory);
}

double FlxGame::now() const {
    if (clock_) return clock_();
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

int64_t FlxGame::ticks() const {
    return Std::toInt64((now() - bootTime_) * 1000.0);
}

bool FlxGame::bootHeadless(Clock clock) {
    BootOptions options;
    options.mode = Window::Mode::HEADLESS;
    options.clock = std::move(clock);
    return boot(options);
}

bool FlxGame::boot(const BootOptions& options) {
    if (booted_) return true;
    if (FlxG::game && FlxG::game != this) {
        Log::trace("FlxGame: another game is running; boot refused");
        return false;
    }
    clock_ = options.clock;
    bootTime_ = now();
    WindowAttributes attributes = options.attributes;
    if (startFullscreen_) attributes.fullscreen = true;
    if (!window_.open(attributes, options.mode)) return false;
    if (window_.hasGL()) {
        renderer_ = std::make_unique<Renderer>();
        if (!renderer_->init()) {
            renderer_.reset();
            window_.close();
            return false;
        }
    }
    if (!options.fpsFont.empty()) fps_->setFont(options.fpsFont);
    if (window_.hasGL()) {
        soundTray_ = std::make_unique<FlxSoundTray>();
        notices_ = std::make_unique<NoticeBar>();
    }
    registerEngineMembers();
    FlxG::game = this;
    if (window_.hasGL())
        stage_->setSize(window_.drawableWidth(), window_.drawableHeight());
    else
        stage_->setSize(FlxG::width, FlxG::height);
    stage_->addChild(display_);
    booted_ = true;
    focused_ = true;
    FlxG::cameras.reset();
    updateMouseTransform();
    FlxG::mouse.setMainCameraView(
        [] { return FlxG::camera ? FlxMouse::viewOf(*FlxG::camera) : FlxMouse::CameraView{}; });
    std::shared_ptr<FlxState> first = std::move(initialInstance_);
    if (!first && initialState_) {
        first = initialState_();
        if (first) {
            const FlxState& firstState = *first;
            if (!stateFactories().count(typeid(firstState)))
                registerStateFactory(typeid(firstState), initialState_);
        }
    }
    if (first) enterState(std::move(first));
    return true;
}

void FlxGame::quit(int exitCode) {
    quitRequested_ = true;
    exitCode_ = exitCode;
}

void FlxGame::switchState(std::shared_ptr<FlxState> next) {
    if (!next) return;
    const uint64_t request = ++switchRequest_;
    auto apply = [this, request, next] {
        if (request == switchRequest_) pending_ = next;  // a newer request wins over this outro
    };
    if (state_)
        state_->startOutro(apply);
    else
        apply();
}

void FlxGame::resetState() {
    if (!state_) return;
    const FlxState& current = *state_;
    auto it = stateFactories().find(typeid(current));
    if (it == stateFactories().end() || !it->second) {
        Log::trace(std::string("resetState: no factory registered for ") + typeid(current).name() +
                   "; ignored");
        return;
    }
    switchState(it->second());
}

namespace {
// glibc's own trim threshold, which a fixed mmap threshold pins.
constexpr int ALLOCATOR_TRIM_THRESHOLD = 128 * 1024;
std::atomic<int> runningTrimThreshold{0};

void keepHeapForRunning() {
    const int bytes = runningTrimThreshold.load();
    if (bytes > 0) mallopt(M_TRIM_THRESHOLD, bytes);
}
}  // namespace

void FlxGame::setRunningTrimThreshold(int bytes) {
    runningTrimThreshold = bytes;
    keepHeapForRunning();
}

void FlxGame::trimHeapForLoading() {
    if (runningTrimThreshold.load() > 0) mallopt(M_TRIM_THRESHOLD, ALLOCATOR_TRIM_THRESHOLD);
    malloc_trim(0);
}

void FlxGame::enterState(std::shared_ptr<FlxState> next) {
    // The new state starts with fresh cameras, like the engine's switch.
    FlxG::cameras.reset();
    FlxSignals::dispatch(FlxG::signals().preStateSwitch);
    // Tweens, timers and sounds of the old state end with it; persistent sounds (music) stay.
    FlxTween::globalManager.clear();
    FlxTimer::globalManager.clear();
    FlxG::sound.destroy(false);
    if (state_) {
        auto old = std::move(state_);
        old->destroy();
    }
    // After the old state let go of its graphics: what is not persist is released, textures too,
    // before the next state loads its own.
    FlxG::bitmap.clearCache();
    if (Renderer* renderer = Renderer::current()) renderer->deleteReleasedTexturesAndWait();
    // What the old screen freed goes back to the system before the new one loads.
    trimHeapForLoading();
    state_ = std::move(next);
    if (FlxG::camera) FlxG::camera->bgColor = state_->bgColor;
    if (!state_->created()) {
        state_->markCreated();
        state_->create();
        // Loading leaves its scratch blocks free in the heap: they go back before the frames start.
        malloc_trim(0);
    }
    keepHeapForRunning();
    FlxSignals::dispatch(FlxG::signals().postStateSwitch);
}

void FlxGame::applyPendingSwitch() {
    if (!pending_) return;
    auto next = std::move(pending_);
    pending_.reset();
    enterState(std::move(next));
}

void FlxGame::notifyFocus(bool gained) {
    if (gained == focused_) return;
    focused_ = gained;
    // Sounds hold still while the game does (autoPause), and only those the focus loss paused resume.
    if (FlxG::autoPause) {
        if (gained)
            FlxG::sound.resume();
        else
            FlxG::sound.pause();
    }
    FlxSignals::dispatch(gained ? FlxG::signals().focusGained : FlxG::signals().focusLost);
    // The state and every open overlay on it hear about it.
    for (FlxState* s = state_.get(); s; s = s->subState.get()) {
        if (gained)
            s->onFocus();
        else
            s->onFocusLost();
    }
}

void FlxGame::notifyResize(int width, int height) {
    updateMouseTransform();
    stage_->setSize(width, height);
    for (auto& slot : std::vector(FlxG::signals().gameResized))
        if (slot) slot(width, height);
    for (FlxState* s = state_.get(); s; s = s->subState.get()) s->onResize(width, height);
}

bool FlxGame::isFullscreen() const {
    return window_.isFullscreen();
}
void FlxGame::setFullscreen(bool on) {
    window_.setFullscreen(on);
}

void FlxGame::pumpEvents() {
    Window::Listener listener;
    listener.onQuit = [this] { quit(0); };
    listener.onFocusGained = [this] { notifyFocus(true); };
    listener.onFocusLost = [this] { notifyFocus(false); };
    listener.onResize = [this](int w, int h) { notifyResize(w, h); };
    listener.onInput = [](const InputEvent& event) { FlxInput::handle(event); };
    window_.pollEvents(listener);
}

void FlxGame::updateServices(double elapsed) {
    // Work that loader threads handed to the main thread (uploads, sprite creation).
    MainThreadQueue::drain();
    FlxSignals::dispatch(FlxG::signals().preUpdate);
    handleVolumeKeys();
    // Sound, tweens and timers advance before the state, so what it reads this frame has moved.
    FlxG::sound.update(elapsed);
    FlxTween::globalManager.update(elapsed);
    FlxTimer::globalManager.update(elapsed);
    if (soundTray_) soundTray_->update(elapsed);
    NoticeBar::update(elapsed);
}

void FlxGame::handleVolumeKeys() {
    auto& sound = FlxG::sound;
    bool changed = false;
    if (!sound.muteKeys.empty() && FlxG::keys.anyJustReleased(sound.muteKeys)) {
        sound.toggleMuted();
        changed = true;
    }
    if (!sound.volumeDownKeys.empty() && FlxG::keys.anyJustReleased(sound.volumeDownKeys)) {
        sound.changeVolume(-VOLUME_STEP);
        changed = true;
    }
    if (!sound.volumeUpKeys.empty() && FlxG::keys.anyJustReleased(sound.volumeUpKeys)) {
        sound.changeVolume(VOLUME_STEP);
        changed = true;
    }
    if (!changed) return;
    if (soundTray_) soundTray_->show(sound.volume(), sound.muted());
    if (onVolumeChanged) onVolumeChanged();
}

void FlxGame::updateMouseTransform() {
    if (!window_.hasGL() && window_.mode() == Window::Mode::HEADLESS) {
        FlxG::mouse.setWindowTransform(1.0, 0.0, 0.0);
        return;
    }
    const Window::Viewport viewport = window_.gameViewport(FlxG::width, FlxG::height);
    FlxG::mouse.setWindowTransform(viewport.scale, viewport.x, viewport.y);
}

void FlxGame::registerEngineMembers() {
    registerFlxBasicMembers();
    registerFlxObjectMembers();
    registerFlxGMembers();
    registerFlxSpriteMembers();
    registerFlxCameraMembers();
    registerFlxTextMembers();
    registerFlxSoundMembers();
    registerFlxActionSetMembers();
    registerFlxInputMembers();
}

void FlxGame::step(double dt) {
    frame(dt, true);
}

void FlxGame::stepWithoutDraw(double dt) {
    frame(dt, false);
}

// The one place the order of a frame is written down.
void FlxGame::frame(double dt, bool draw) {
    if (!booted_) return;
    // 1. Window events first: input, focus and quit that arrived since the last frame count now.
    pumpEvents();
    if (quitRequested_) return;
    // 2. While unfocused the game holds still (the engine's autoPause): nothing moves, nothing is
    // drawn. Only answers the user gave outside it (a file chooser's) are taken: a chosen file is
    // written now, not once the window has the focus again.
    if (FlxG::autoPause && !focused_) {
        MainThreadQueue::drainUrgent();
        return;
    }
    ++frames_;
    // 3. One elapsed for the whole frame, bounded so a stall does not make objects jump.
    FlxG::elapsed = std::min(std::max(dt, 0.0), FlxG::maxElapsed) * FlxG::timeScale;
    // 4. Just-pressed / just-released advance once, before anything reads input.
    FlxInput::update();
    // 5. Sound, tweens and timers, so the state sees this frame's values.
    updateServices(FlxG::elapsed);
    // 6. The state and its overlays (persistentUpdate decides who runs).
    if (state_) {
        auto current = state_;  // the update may request a switch; the state lives through the frame
        current->tryUpdate(FlxG::elapsed);
    }
    // 7. Cameras follow their targets after they moved, then run flash, fade and shake.
    FlxG::cameras.update(FlxG::elapsed);
    // 7b. The display list's frame (video pictures take their latest frame here), after the
    // state, as the stage's listeners run after the game's own.
    stage_->enterFrame();
    // 8. Hooks that need the final positions of the frame.
    FlxSignals::dispatch(FlxG::signals().postUpdate);
    // 9. Draw what this frame produced.
    if (draw) drawFrame();
    // 10. A switch requested during the frame happens only now, so the whole frame ran on one state.
    applyPendingSwitch();
}

void FlxGame::drawFrame() {
    FlxSignals::dispatch(FlxG::signals().preDraw);
    // Drawing may not change the list under us: a copy, into storage kept between frames.
    drawCameras_.assign(FlxG::cameras.list.begin(), FlxG::cameras.list.end());
    const auto& cameras = drawCameras_;
    const Window::Viewport viewport = window_.gameViewport(FlxG::width, FlxG::height);
    uint32_t screenColor = FlxColor::BLACK;
    if (renderer_) {
        renderer_->beginFrame(window_.drawableWidth(), window_.drawableHeight(), viewport.scale);
        screenColor = beginCameras(viewport);
    }
    // Headless, the state still draws (its objects find no renderer), so draw logic is testable.
    if (state_) {
        auto current = state_;
        current->drawChain();
    }
    if (renderer_) {
        for (size_t i = 0; i < cameras.size(); ++i)
            if (cameraPlans_[i] != CameraPlan::HIDDEN) cameras[i]->endFrame();
        // Composite in list order over black bars (the letterbox).
        renderer_->bindTarget(&renderer_->screen());
        renderer_->clear(screenColor);
        for (size_t i = 0; i < cameras.size(); ++i) {
            const auto& camera = cameras[i];
            if (cameraPlans_[i] == CameraPlan::HIDDEN) continue;
            if (cameraPlans_[i] == CameraPlan::ON_SCREEN) {
                renderer_->drawOnScreen(camera->renderTarget());
                continue;
            }
            // A transparent camera that drew nothing would change no pixel.
            if (!renderer_->targetShowsAnything(camera->renderTarget())) continue;
            const double s = viewport.scale;
            const double w = camera->width * s, h = camera->height * s;
            const CameraTarget& target = *camera->renderTarget();
            // 1:1 texels need no filtering; a scaled picture is smoothed.
            const bool scaled = std::abs(target.width() - w) > 0.5 || std::abs(target.height() - h) > 0.5;
            renderer_->drawTarget(target, viewport.x + camera->x * s, viewport.y + camera->y * s, w, h,
                                  camera->alpha, scaled);
        }
        // The display list over the cameras, the volume display over everything of the game.
        stage_->render(RenderContext{renderer_.get(), 0, 0});
        if (notices_) notices_->draw(*renderer_, viewport.x, viewport.y, viewport.scale);
        if (soundTray_) soundTray_->draw(*renderer_, viewport.x, viewport.y, viewport.scale);
        fps_->frameDrawn(now());
        fps_->draw(*renderer_);
        renderer_->flush();
        if (window_.mode() == Window::Mode::NORMAL) {
            renderer_->present();
            window_.swap();
            // The first picture is up: the audio device may take its time now, off this thread.
            if (!audioStarted_) {
                audioStarted_ = true;
                AudioMixer::instance().openDeviceInBackground();
            }
        }
    } else {
        fps_->frameDrawn(now());
    }
    drawCameras_.clear();
    FlxSignals::dispatch(FlxG::signals().postDraw);
}

uint32_t FlxGame::beginCameras(const Window::Viewport& viewport) {
    const auto& cameras = drawCameras_;
    cameraPlans_.assign(cameras.size(), CameraPlan::HIDDEN);
    const double s = viewport.scale;
    const double screenW = renderer_->screen().width(), screenH = renderer_->screen().height();
    using Box = CameraBox;
    auto contains = [](const Box& outer, const Box& inner) {
        return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
               inner.bottom <= outer.bottom;
    };
    // The screen pixels a camera may cover, as it places itself.
    auto boxOf = [&](const FlxCamera& camera) {
        const double x = std::round(viewport.x + camera.x * s), y = std::round(viewport.y + camera.y * s);
        return Box{std::max(x, 0.0), std::max(y, 0.0), std::min(x + std::ceil(camera.width * s), screenW),
                   std::min(y + std::ceil(camera.height * s), screenH)};
    };
    // A camera seen through as a whole needs a picture of its own; any other draws onto the screen.
    auto onScreen = [](const FlxCamera& camera) { return camera.alpha >= 1.0; };
    // An opaque background drawn onto the screen hides everything below it.
    auto opaque = [&](const FlxCamera& camera) { return onScreen(camera) && (camera.bgColor >> 24) == 0xFF; };

    // From the top down, so each camera knows the opaque ones over it.
    auto& covering = coveringBoxes_;
    covering.clear();
    for (size_t i = cameras.size(); i-- > 0;) {
        const FlxCamera& camera = *cameras[i];
        if (!camera.exists || !camera.visible || camera.alpha <= 0) continue;
        const Box box = boxOf(camera);
        if (box.right <= box.left || box.bottom <= box.top) continue;  // off the screen
        if (std::any_of(covering.begin(), covering.end(), [&](const Box& c) { return contains(c, box); }))
            continue;
        cameraPlans_[i] = onScreen(camera) ? CameraPlan::ON_SCREEN : CameraPlan::OWN_PICTURE;
        if (opaque(camera)) covering.push_back(box);
    }
    // The bottom camera's opaque background over the whole screen is the screen's clear.
    uint32_t screenColor = FlxColor::BLACK;
    bool folded = false;
    for (size_t i = 0; i < cameras.size(); ++i) {
        if (cameraPlans_[i] == CameraPlan::HIDDEN) continue;
        const FlxCamera& camera = *cameras[i];
        if (opaque(camera) && contains(boxOf(camera), Box{0, 0, screenW, screenH})) {
            screenColor = camera.bgColor;
            folded = true;
        }
        break;
    }
    bool first = true;
    for (size_t i = 0; i < cameras.size(); ++i) {
        FlxCamera& camera = *cameras[i];
        if (cameraPlans_[i] == CameraPlan::ON_SCREEN)
            camera.beginFrameOnScreen(viewport.x + camera.x * s, viewport.y + camera.y * s,
                                      !(first && folded));
        else if (cameraPlans_[i] == CameraPlan::OWN_PICTURE)
            camera.beginFrame();
        if (cameraPlans_[i] != CameraPlan::HIDDEN) first = false;
    }
    return screenColor;
}

bool FlxGame::readFrame(std::vector<uint8_t>& rgba, int& width, int& height) {
    return renderer_ && renderer_->readScreen(rgba, width, height);
}

double FlxGame::updatePeriod() const {
    const bool slowed = !focused_ && focusLostFramerate > 0;
    return 1.0 / clampRate(slowed ? focusLostFramerate : FlxG::updateFramerate);
}

double FlxGame::drawPeriod() const {
    const bool slowed = !focused_ && focusLostFramerate > 0;
    return 1.0 / clampRate(slowed ? focusLostFramerate : FlxG::drawFramerate);
}

int FlxGame::run() {
    if (!booted_) return -1;
    double last = now();
    double lastDraw = -1e9;
    // Game time the fixed steps still owe the clock.
    double owed = 0;
    while (!quitRequested_) {
        const double frameStart = now();
        const double real = frameStart - last;
        last = frameStart;
        const double updatePeriod = this->updatePeriod();
        const double drawPeriod = this->drawPeriod();
        // Half a millisecond of slack so a frame that wakes a little early still draws.
        constexpr double DRAW_SLACK = 0.0005;
        // A loop a little shorter than the step still takes its one step.
        constexpr double STEP_SLACK = 0.05;
        const bool drawNow = frameStart - lastDraw >= drawPeriod - DRAW_SLACK;
        if (drawNow) lastDraw = frameStart;
        if (FlxG::fixedTimestep) {
            // A frame slower than the step is followed by as many steps as it took (at most
            // maxElapsed's worth), so a timer's seconds stay seconds on a slow machine.
            owed = std::min(owed + real, FlxG::maxElapsed);
            const int steps = std::max(1, Std::toInt(owed / updatePeriod + STEP_SLACK));
            owed = std::max(0.0, owed - steps * updatePeriod);
            for (int i = 1; i < steps && !quitRequested_; ++i) frame(updatePeriod, false);
            if (!quitRequested_) frame(updatePeriod, drawNow);
        } else {
            frame(real, drawNow);
        }
        // No vsync: pace the loop to the update rate.
        const double wait = frameStart + updatePeriod - now();
        if (wait > 0) std::this_thread::sleep_for(std::chrono::duration<double>(wait));
    }
    return exitCode_;
}
