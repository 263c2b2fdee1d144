#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "display/EventDispatcher.hpp"

class FlxSprite;
class FlxState;
namespace vlc {
class VlcBitmap;
}

// Plays one video over the whole game window (the title's looping "Menu", the "Credits"), sized
// to the window at 16:9, at the engine's volume. Made with make_shared; one video per handler.
// While its video runs the handler keeps itself alive through its frame listener, so a user may
// drop it; it lets go when the video ends (onVLCComplete, an error or kill). Main thread only.
class MP4Handler : public std::enable_shared_from_this<MP4Handler> {
public:
    MP4Handler() = default;
    ~MP4Handler();

    // Called by kill and on a playback error.
    std::function<void()> finishCallback;
    // On a playback error without finishCallback: the state to switch to.
    std::shared_ptr<FlxState> stateCallback;
    std::shared_ptr<vlc::VlcBitmap> bitmap;
    // Shows the video instead of the bitmap when given.
    std::shared_ptr<FlxSprite> sprite;

    // `midSong` is accepted and has no effect.
    void playMP4(const std::string& path, bool repeat = false,
                 std::shared_ptr<FlxSprite> outputSprite = nullptr, bool isWindow = false,
                 bool isFullscreen = false, bool midSong = false);
    static std::string checkFile(std::string_view fileName);

    void onVLCVideoReady();
    // The end of the video, or a user ending it: stops, disposes and removes the bitmap (once).
    void onVLCComplete();
    void onVLCError();
    // The volume rule, every frame while the video runs.
    void update();
    void kill();

    // Video volume for an engine volume: +0.3, silent at 0.1 and below (mute is not consulted).
    static double volumeFor(double engineVolume);

private:
    void release();

    EventDispatcher::ListenerId frameListener_ = 0;
    bool ended_ = false;
};
