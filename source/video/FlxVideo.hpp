#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "core/FlxBasic.hpp"
#include "display/EventDispatcher.hpp"

namespace vlc {
class VlcBitmap;
}

// A video cut-scene inside a song: fitted to the window's height at 16:9, at the engine's volume
// and mute, pausing while the window has no focus; finishCallback runs once when the video ends
// or fails. Never added to a state. create() starts it at once; while it runs it keeps itself
// alive through its frame listener, so the caller may drop it. Main thread only.
class FlxVideo : public FlxBasic {
public:
    // The bitmap of the latest cut-scene, kept after it ends; focus changes reach it.
    static inline std::shared_ptr<vlc::VlcBitmap> vlcBitmap;

    // Starts the cut-scene of `name` (a path from the working folder, or a file location).
    static std::shared_ptr<FlxVideo> create(const std::string& name);
    FlxVideo();
    ~FlxVideo() override;

    // Set by the user after create(); runs on the frame the video ends or fails.
    std::function<void()> finishCallback;

    static std::string checkFile(std::string_view fileName);
    // The volume rule, every frame while the video runs.
    void fixVolume();
    void onVLCComplete();
    void onVLCError();

    static void onFocus();
    static void onFocusLost();

    // Cut-scene volume: silent when muted or at 0.01 and below, else half the engine's plus half.
    static double volumeFor(double engineVolume, bool muted);

private:
    void start(const std::string& name);
    void finish();

    std::shared_ptr<vlc::VlcBitmap> bitmap_;  // this cut-scene's bitmap (vlcBitmap may be a later one)
    EventDispatcher::ListenerId frameListener_ = 0;
    bool finished_ = false;
};
