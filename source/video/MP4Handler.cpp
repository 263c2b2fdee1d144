/*
 * Plays a video through a bitmap on the display list, or through a sprite that takes over the
 * bitmap's graphic. playMP4() builds and starts everything; a frame listener then calls update()
 * to follow the engine's volume. Playback ends through onVLCComplete(), onVLCError() or kill(),
 * which share ended_ so that the teardown in release() happens once.
 */
#include "video/MP4Handler.hpp"

#include "audio/FlxSoundFrontEnd.hpp"
#include "core/FlxG.hpp"
#include "core/Log.hpp"
#include "display/Stage.hpp"
#include "game/FlxGame.hpp"
#include "gfx/FlxSprite.hpp"
#include "screens/LoadingState.hpp"
#include "video/FileLocation.hpp"
#include "video/VlcBitmap.hpp"

namespace {
constexpr double WIDESCREEN = 1.7777777777777777;  // 16:9
// At or below this engine volume the video is silent; above it the video is this much louder.
constexpr double SILENT_AT = 0.1;
constexpr double VOLUME_BOOST = 0.3;
}  // namespace

MP4Handler::~MP4Handler() = default;

std::string MP4Handler::checkFile(std::string_view fileName) {
    return vlc::fileLocation(fileName);
}

double MP4Handler::volumeFor(double engineVolume) {
    // The result jumps at the threshold and can pass 1: 0.1 gives 0, 0.5 gives 0.8 and 1 gives
    // 1.3.
    return engineVolume <= SILENT_AT ? 0.0 : engineVolume + VOLUME_BOOST;
}

void MP4Handler::playMP4(const std::string& path, bool repeat, std::shared_ptr<FlxSprite> outputSprite,
                         bool isWindow, bool isFullscreen, bool /*midSong*/) {
    if (!FlxG::game) {
        Log::trace("MP4Handler: no game is running; the video is not played");
        return;
    }
    // The bitmap stays set after the video ends, so a handler that has played once refuses a
    // second video too.
    if (bitmap) {
        Log::trace("MP4Handler: one video per handler; " + path + " is not played");
        return;
    }
    bitmap = vlc::VlcBitmap::create();
    Stage& stage = FlxG::game->stage();
    const double w = stage.stageWidth(), h = stage.stageHeight();
    // Fits 16:9 inside the window: 2560x1080 compares 160 with 120 and gives 1920x1080, while
    // 1024x768 compares 64 with about 85 and gives 1024x576.
    if (w / 16 > h / 9) {
        bitmap->setWidth(h * WIDESCREEN);
        bitmap->setHeight(h);
    } else {
        bitmap->setWidth(w);
        bitmap->setHeight(w / WIDESCREEN);
    }
    std::weak_ptr<MP4Handler> weak = weak_from_this();
    bitmap->onVideoReady = [weak] {
        if (auto self = weak.lock()) self->onVLCVideoReady();
    };
    bitmap->onComplete = [weak] {
        if (auto self = weak.lock()) self->onVLCComplete();
    };
    bitmap->onError = [weak] {
        if (auto self = weak.lock()) self->onVLCError();
    };
    // Holds the handler while the video runs.
    auto self = shared_from_this();
    frameListener_ = stage.addEventListener(Event::ENTER_FRAME, [self](const Event&) { self->update(); });
    bitmap->repeat = repeat ? -1 : 0;
    bitmap->inWindow = isWindow;
    bitmap->fullscreen = isFullscreen;
    // The bitmap gets its native player on reaching the stage, so adding it has to precede play().
    FlxG::addChildBelowMouse(bitmap);
    bitmap->play(checkFile(path));
    if (outputSprite) {
        // Transparent rather than removed: the bitmap's frame loop still has to run to fetch the
        // pictures. Setting the sprite after play() is early enough, since the ready callback
        // comes from that loop on a later frame.
        bitmap->alpha = 0;
        sprite = std::move(outputSprite);
    }
}

void MP4Handler::onVLCVideoReady() {
    Log::trace("video loaded!");
    // The bitmap data is null here when libvlc has not reported a picture size yet.
    if (sprite && bitmap && bitmap->bitmapData) sprite->loadGraphic(bitmap->bitmapData->graphic());
}

void MP4Handler::onVLCComplete() {
    if (ended_ || !bitmap) return;
    ended_ = true;
    bitmap->stop();
    bitmap->dispose();
    release();
}

void MP4Handler::onVLCError() {
    if (ended_) return;
    ended_ = true;
    // The bitmap shows nothing; it goes with its libvlc objects rather than staying for good.
    if (bitmap) bitmap->dispose();
    // The teardown precedes the callback or state switch, so neither finds the failed bitmap on
    // the display list.
    release();
    if (finishCallback)
        finishCallback();
    else if (stateCallback)
        LoadingState::loadAndSwitchState(stateCallback, false);
}

void MP4Handler::update() {
    if (bitmap) bitmap->set_volume(volumeFor(FlxG::sound.volume()));
}

void MP4Handler::kill() {
    if (!bitmap) return;
    bitmap->stop();
    // The callback may itself end the video, for example through onVLCComplete(); ended_ is tested
    // after it so the teardown is not repeated. After an earlier end, kill() still runs the
    // callback but skips the teardown.
    if (finishCallback) finishCallback();
    bitmap->visible = false;
    if (!ended_) {
        ended_ = true;
        bitmap->dispose();
        release();
    }
}

void MP4Handler::release() {
    if (FlxG::game) {
        if (bitmap && FlxG::game->displayList().contains(bitmap.get()))
            FlxG::game->displayList().removeChild(bitmap.get());
        // Last: the listener may hold the only reference to this handler.
        auto keep = weak_from_this().lock();
        FlxG::game->stage().removeEventListener(Event::ENTER_FRAME, frameListener_);
    }
    frameListener_ = 0;
}
