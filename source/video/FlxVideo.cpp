/*
 * Runs one cut-scene from set-up to teardown. start() sizes a bitmap, hooks its callbacks and a
 * per-frame volume listener, then plays it; the end or an error leads to finish(), which undoes
 * this and calls finishCallback. The listener holds a strong reference to the video, so the video
 * lives at least until finish() removes it.
 */
#include "video/FlxVideo.hpp"

#include "audio/FlxSoundFrontEnd.hpp"
#include "core/FlxG.hpp"
#include "core/Log.hpp"
#include "display/Stage.hpp"
#include "game/FlxGame.hpp"
#include "video/FileLocation.hpp"
#include "video/VlcBitmap.hpp"

namespace {
constexpr double WIDESCREEN = 1.7777777777777777;  // 16:9
constexpr double SILENT_AT = 0.01;                 // engine volume at or below which the video is silent
}  // namespace

FlxVideo::FlxVideo() = default;
FlxVideo::~FlxVideo() = default;

std::shared_ptr<FlxVideo> FlxVideo::create(const std::string& name) {
    auto video = std::make_shared<FlxVideo>();
    video->start(name);
    return video;
}

std::string FlxVideo::checkFile(std::string_view fileName) {
    return vlc::fileLocation(fileName);
}

double FlxVideo::volumeFor(double engineVolume, bool muted) {
    if (muted || engineVolume <= SILENT_AT) return 0.0;
    // Maps the audible range onto the upper half: 0.02 gives 0.51, 0.5 gives 0.75 and 1 stays 1.
    return engineVolume * 0.5 + 0.5;
}

void FlxVideo::start(const std::string& name) {
    bitmap_ = vlc::VlcBitmap::create();
    vlcBitmap = bitmap_;
    if (!FlxG::game) {
        Log::trace("FlxVideo: no game is running; the video is not played");
        return;
    }
    Stage& stage = FlxG::game->stage();
    bitmap_->setHeight(stage.stageHeight());
    bitmap_->setWidth(stage.stageHeight() * WIDESCREEN);
    auto self = std::static_pointer_cast<FlxVideo>(shared_from_this());
    std::weak_ptr<FlxVideo> weak = self;
    // Weak, because the video owns the bitmap: a strong capture here would make the two hold each
    // other.
    bitmap_->onComplete = [weak] {
        if (auto video = weak.lock()) video->onVLCComplete();
    };
    bitmap_->onError = [weak] {
        if (auto video = weak.lock()) video->onVLCError();
    };
    frameListener_ = stage.addEventListener(Event::ENTER_FRAME, [self](const Event&) { self->fixVolume(); });
    bitmap_->repeat = 0;
    bitmap_->inWindow = false;
    bitmap_->fullscreen = false;
    // The bitmap only stores this volume for now and applies it once the video is ready.
    fixVolume();
    // Must come before play(): the bitmap makes its native player when it reaches the stage, and
    // ignores play() without one.
    FlxG::addChildBelowMouse(bitmap_);
    bitmap_->play(checkFile(name));
}

void FlxVideo::fixVolume() {
    if (bitmap_) bitmap_->set_volume(volumeFor(FlxG::sound.volume(), FlxG::sound.muted()));
}

void FlxVideo::onVLCComplete() {
    if (finished_) return;
    if (bitmap_) {
        bitmap_->stop();
        bitmap_->dispose();
    }
    finish();
}

void FlxVideo::onVLCError() {
    if (finished_) return;
    Log::trace(
        "An error has occured while trying to load the video.\nPlease, check if the file you're loading "
        "exists.");
    // Nothing to show: the bitmap goes now rather than staying on the display list for good.
    if (bitmap_) bitmap_->dispose();
    finish();
}

void FlxVideo::finish() {
    // Set before the callback runs, so a late end or error event returns early and finishCallback
    // is not called twice.
    finished_ = true;
    auto keep = weak_from_this().lock();  // the listener may hold the last reference
    if (FlxG::game) {
        auto& layer = FlxG::game->displayList();
        if (bitmap_ && layer.contains(bitmap_.get())) layer.removeChild(bitmap_.get());
        FlxG::game->stage().removeEventListener(Event::ENTER_FRAME, frameListener_);
    }
    frameListener_ = 0;
    if (finishCallback) {
        auto callback = finishCallback;  // the callback may replace or drop this video
        callback();
    }
}

void FlxVideo::onFocus() {
    // This may be the bitmap of a video that has ended; once disposed it has no native player, so
    // only its own flags change.
    if (vlcBitmap) vlcBitmap->resume();
}

void FlxVideo::onFocusLost() {
    if (vlcBitmap) vlcBitmap->pause();
}
