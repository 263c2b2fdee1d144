#include "video/VlcBitmap.hpp"

#include "core/FlxG.hpp"
#include "core/Log.hpp"
#include "core/NumberCast.hpp"
#include "display/Stage.hpp"

namespace vlc {

namespace {
constexpr double WIDESCREEN = 1.7777777777777777;  // 16:9
}

std::shared_ptr<VlcBitmap> VlcBitmap::create() {
    auto bitmap = std::make_shared<VlcBitmap>();
    bitmap->init();
    return bitmap;
}

VlcBitmap::VlcBitmap() : Bitmap(nullptr, true) {}

VlcBitmap::~VlcBitmap() {
    removeStageListeners();
    // The native player's destructor stops libvlc and frees everything it holds.
}

void VlcBitmap::init() {
    if (addedListener_) return;
    std::weak_ptr<DisplayObject> weak = weak_from_this();
    addedListener_ = addEventListener(Event::ADDED_TO_STAGE, [weak](const Event&) {
        if (auto self = std::static_pointer_cast<VlcBitmap>(weak.lock())) self->onAddedToStage();
    });
}

void VlcBitmap::onAddedToStage() {
    removeEventListener(Event::ADDED_TO_STAGE, addedListener_);
    Stage* onStage = stage();
    if (!onStage || libvlc_ || isDisposed) return;
    libvlc_ = playerFactory ? playerFactory() : makeLibVlcPlayer();
    listenedStage_ = onStage->weak_from_this();
    std::weak_ptr<DisplayObject> weak = weak_from_this();
    resizeListener_ = onStage->addEventListener(Event::RESIZE, [weak](const Event&) {
        if (auto self = std::static_pointer_cast<VlcBitmap>(weak.lock())) self->onResize();
    });
    frameListener_ = onStage->addEventListener(Event::ENTER_FRAME, [weak](const Event&) {
        if (auto self = std::static_pointer_cast<VlcBitmap>(weak.lock())) self->vLoop();
    });
}

void VlcBitmap::removeStageListeners() {
    if (auto onStage = listenedStage_.lock()) {
        onStage->removeEventListener(Event::RESIZE, resizeListener_);
        onStage->removeEventListener(Event::ENTER_FRAME, frameListener_);
    }
    listenedStage_.reset();
    resizeListener_ = frameListener_ = 0;
}

void VlcBitmap::play(std::optional<std::string> location) {
    if (!libvlc_) {
        Log::trace("video: play before the bitmap is on the stage; ignored");
        return;
    }
    libvlc_->repeat = repeat;
    if (location) {
        // A media that cannot be made reports like a file that cannot be opened.
        if (!libvlc_->setPath(*location)) {
            libvlc_->events[SLOT_ERROR].store(PENDING);
        } else {
            if (!inWindow) libvlc_->setMemoryCallbacks();
            libvlc_->attachEvents();
            libvlc_->play();
            if (inWindow)
                libvlc_->setFullscreen(fullscreen);
            else
                libvlc_->setVolume(0);  // silent until the video is ready
        }
    } else {
        libvlc_->play();
    }
    call(onPlay);
}

void VlcBitmap::stop() {
    isPlaying = false;
    if (libvlc_) libvlc_->stop();
    call(onStop);
}

void VlcBitmap::pause() {
    isPlaying = false;
    resumedSincePause_ = false;
    // An explicit pause, not libvlc's toggle: a focus change that comes twice must not invert it.
    if (libvlc_) libvlc_->setPause(true);
    call(onPause);
}

void VlcBitmap::resume() {
    isPlaying = true;
    resumedSincePause_ = true;
    if (libvlc_) libvlc_->setPause(false);
    call(onResume);
}

void VlcBitmap::seek(double position) {
    if (libvlc_) libvlc_->setPosition(static_cast<float>(position));
    call(onSeek);
}

void VlcBitmap::dispose() {
    if (libvlc_) libvlc_->stop();
    removeStageListeners();
    onVideoReady = onComplete = onPause = onPlay = onResume = onSeek = onStop = onBuffer = onProgress =
        onError = nullptr;
    isDisposed = true;
    // Nothing reads the native player after this: free libvlc's objects and the frame buffers now.
    if (libvlc_) libvlc_->release();
    libvlc_.reset();
}

double VlcBitmap::getFPS() const {
    return libvlc_ && initComplete ? libvlc_->getFps() : 0.0;
}

int VlcBitmap::getTime() const {
    return libvlc_ && initComplete ? Std::toInt(static_cast<double>(libvlc_->getTime())) : 0;
}

double VlcBitmap::getVolume() const {
    return libvlc_ && initComplete ? libvlc_->getVolume() : 0.0;
}

void VlcBitmap::setVolume(double value) {
    if (libvlc_ && initComplete) libvlc_->setVolume(static_cast<float>(value * 100));
}

double VlcBitmap::set_volume(double value) {
    if (libvlc_ && initComplete) libvlc_->setVolume(static_cast<float>(value * 100));
    volume_ = value;
    return value;
}

void VlcBitmap::setWidth(double value) {
    width_ = value;
    Bitmap::setWidth(value);
}

void VlcBitmap::setHeight(double value) {
    height_ = value;
    Bitmap::setHeight(value);
}

void VlcBitmap::onResize() {
    Stage* onStage = stage();
    if (!onStage) return;
    setHeight(onStage->stageHeight());
    setWidth(onStage->stageHeight() * WIDESCREEN);
}

void VlcBitmap::vLoop() {
    checkFlags();
    render();
}

bool VlcBitmap::takeFlag(int slot) {
    int32_t expected = PENDING;
    return libvlc_->events[slot].compare_exchange_strong(expected, HANDLED);
}

void VlcBitmap::checkFlags() {
    if (isDisposed || !libvlc_) return;
    // Each handler may dispose the bitmap (an owner's callback ends the video); stop there.
    if (takeFlag(SLOT_PLAYING)) statusOnPlaying();
    if (isDisposed) return;
    if (takeFlag(SLOT_PAUSED)) statusOnPaused();
    if (isDisposed) return;
    if (takeFlag(SLOT_STOPPED)) statusOnStopped();
    if (isDisposed) return;
    if (takeFlag(SLOT_END_REACHED)) statusOnEndReached();
    if (isDisposed) return;
    statusOnTimeChanged(libvlc_->events[SLOT_TIME].load());
    if (isDisposed) return;
    if (takeFlag(SLOT_ERROR)) statusOnError();
    if (isDisposed) return;
    if (takeFlag(SLOT_SEEKABLE)) call(onSeek);
    if (isDisposed) return;
    if (takeFlag(SLOT_OPENING)) statusOnOpening();
    if (isDisposed) return;
    if (takeFlag(SLOT_BUFFERING)) statusOnBuffering();
    if (isDisposed) return;
    takeFlag(SLOT_FORWARD);
    takeFlag(SLOT_BACKWARD);
}

void VlcBitmap::statusOnOpening() {
    call(onOpening);
}

void VlcBitmap::statusOnBuffering() {
    Log::trace("buffering");
    call(onBuffer);
}

void VlcBitmap::statusOnPlaying() {
    if (initComplete) return;
    isPlaying = true;
    initComplete = true;
    videoInitComplete();
}

void VlcBitmap::statusOnPaused() {
    if (resumedSincePause_) return;  // reported after the game resumed: stale
    if (isPlaying) isPlaying = false;
    call(onPause);
}

void VlcBitmap::statusOnStopped() {
    if (isPlaying) isPlaying = false;
    call(onStop);
}

void VlcBitmap::statusOnEndReached() {
    // Also when paused or never ready (a file that ends before its first picture): the owner
    // always hears that the video is over.
    if (isPlaying) isPlaying = false;
    call(onComplete);
}

void VlcBitmap::statusOnError() {
    Log::trace("VLC ERROR - File not found?");
    call(onError);
}

void VlcBitmap::statusOnTimeChanged(int newTime) {
    time = newTime;
    call(onProgress);
}

void VlcBitmap::videoInitComplete() {
    videoWidth = static_cast<int>(libvlc_->videoWidth());
    videoHeight = static_cast<int>(libvlc_->videoHeight());
    duration = static_cast<double>(libvlc_->mediaDuration());
    length = static_cast<double>(libvlc_->length());
    if (bitmapData) bitmapData->dispose();
    // libvlc may report no size yet; then the bitmap data follows the first decoded picture.
    bitmapData = videoWidth > 0 && videoHeight > 0
                     ? std::make_shared<BitmapData>(videoWidth, videoHeight, true, 0)
                     : nullptr;
    frameRect = {0, 0, videoWidth, videoHeight};
    smoothing = true;
    setWidth(width_.value_or(videoWidth));
    setHeight(height_.value_or(videoHeight));
    frameSize = videoWidth * videoHeight * 4;
    libvlc_->setVolume(static_cast<float>(volume_ * 100));
    initComplete = true;
    call(onVideoReady);
}

void VlcBitmap::render() {
    const int64_t now = FlxG::getTicks();
    if (now - oldTime < UPLOAD_INTERVAL_MS) return;
    oldTime = now;
    if (!isPlaying || isDisposed || !libvlc_ || !initComplete) return;
    FrameContext& frame = libvlc_->frame;
    unsigned bufferWidth = 0, bufferHeight = 0;
    {
        std::lock_guard peek(frame.frameMutex);
        bufferWidth = frame.bufferWidth;
        bufferHeight = frame.bufferHeight;
    }
    if (bufferWidth != copiedBufferWidth_ || bufferHeight != copiedBufferHeight_) {
        // A new format: the picture's visible size may have changed with it. Asked without the
        // frame lock: no libvlc call is made while holding it.
        copiedBufferWidth_ = bufferWidth;
        copiedBufferHeight_ = bufferHeight;
        videoWidth = static_cast<int>(libvlc_->videoWidth());
        videoHeight = static_cast<int>(libvlc_->videoHeight());
    }
    std::lock_guard lock(frame.frameMutex);
    const uint8_t* current = frame.current();
    // Nothing decoded yet, or the format changed again just now (the next copy takes it).
    if (!current || frame.bufferWidth != bufferWidth || frame.bufferHeight != bufferHeight) return;
    // libvlc's buffers carry the decoder's padding rows (and columns) beyond the visible picture:
    // copy the visible part, or the whole buffer when libvlc tells no size that fits in it.
    int w = videoWidth, h = videoHeight;
    if (w <= 0 || h <= 0 || unsigned(w) > bufferWidth || unsigned(h) > bufferHeight) {
        w = static_cast<int>(bufferWidth);
        h = static_cast<int>(bufferHeight);
    }
    if (!bitmapData || bitmapData->width() != w || bitmapData->height() != h) {
        // The picture has another size than the bitmap (a late or changed format): the bitmap
        // takes the picture's size, shown at the size the owner set.
        if (bitmapData) bitmapData->dispose();
        videoWidth = w;
        videoHeight = h;
        bitmapData = std::make_shared<BitmapData>(w, h, true, 0);
        frameRect = {0, 0, w, h};
        frameSize = w * h * 4;
        setWidth(width_.value_or(w));
        setHeight(height_.value_or(h));
    }
    std::string error;
    // "RV32" has no alpha: its fourth byte is padding.
    if (!bitmapData->setPixels(frameRect, current, frame.bufferBytes(), PixelFormat::BGRX, &error,
                               size_t(bufferWidth) * 4)) {
        Log::trace("error: " + error);
        Log::trace("render broke xd");  // the frame is skipped; playback goes on
    }
}

}  // namespace vlc
