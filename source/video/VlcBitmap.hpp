#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "display/Bitmap.hpp"
#include "video/VlcNativePlayer.hpp"

namespace vlc {

// The video surface: plays one video file through libvlc and shows its frames. libvlc decodes on
// its own threads into the native player's two frame buffers and reports events into its slots;
// the stage's "enterFrame" handler (vLoop) turns the slots into the owner's callbacks and copies
// the current frame into the bitmap's pixels, at most once every UPLOAD_INTERVAL_MS.
//
// Used once: make it (create()), add it to a display object on the stage (that makes the native
// player), set repeat, the size and the callbacks, play(location), and at the end stop() and
// dispose(). Game thread only.
class VlcBitmap : public Bitmap {
public:
    using Callback = std::function<void()>;
    using PlayerFactory = std::function<std::unique_ptr<VlcNativePlayer>()>;

    // Frames are copied at most this often (about 34 a second, whatever the game's rate).
    static constexpr int64_t UPLOAD_INTERVAL_MS = 29;

    // Makes the native player of each new bitmap; the libvlc player unless a test set another.
    static inline PlayerFactory playerFactory;

    static std::shared_ptr<VlcBitmap> create();
    VlcBitmap();
    ~VlcBitmap() override;

    int videoWidth = 0;
    int videoHeight = 0;
    int repeat = 0;       // handed to libvlc as "input-repeat="; -1 loops without end
    double duration = 0;  // ms, from the media
    double length = 0;    // ms, from the media player
    bool inWindow = false;
    bool initComplete = false;
    bool fullscreen = false;
    bool isDisposed = false;
    bool isPlaying = false;
    bool disposeOnStop = false;
    int time = 0;  // ms, the latest playback time libvlc reported

    Callback onVideoReady, onPlay, onStop, onPause, onResume, onSeek, onBuffer, onProgress, onOpening,
        onComplete, onError;

    // The native player; null until the bitmap is on the stage and again after dispose.
    VlcNativePlayer* libvlc() const { return libvlc_.get(); }
    int frameSize = 0;  // bytes of one frame of the bitmap data
    Rectangle frameRect;
    int64_t oldTime = 0;  // ms on the game's clock of the last frame copy

    void init();
    void mThread() { init(); }

    void play(std::optional<std::string> location = std::nullopt);
    void stop();
    void pause();
    void resume();
    void seek(double position);
    void dispose();

    double getFPS() const;
    int getTime() const;
    double getVolume() const;
    // Sets libvlc's volume (0..1) once the video is ready; `volume` stays as it is.
    void setVolume(double value);
    double get_volume() const { return volume_; }
    double set_volume(double value);

    double getWidth() const override { return width_.value_or(0); }
    void setWidth(double value) override;
    double getHeight() const override { return height_.value_or(0); }
    void setHeight(double value) override;

    // The parts of vLoop, exposed for tests that step them alone.
    void checkFlags();
    // Copies the current frame (the frame handler's second part); drawing is Bitmap's.
    void render();
    using Bitmap::render;

private:
    void onAddedToStage();
    void onResize();
    void vLoop();
    void videoInitComplete();
    void statusOnOpening();
    void statusOnBuffering();
    void statusOnPlaying();
    void statusOnPaused();
    void statusOnStopped();
    void statusOnEndReached();
    void statusOnError();
    void statusOnTimeChanged(int newTime);
    void removeStageListeners();
    // Takes a pending flag (1 -> -1); true when this call took it.
    bool takeFlag(int slot);
    static void call(const Callback& callback) {
        if (callback) callback();
    }

    std::unique_ptr<VlcNativePlayer> libvlc_;
    double volume_ = 1.0;
    std::optional<double> width_, height_;
    // The game's last word on pausing: a paused event that libvlc reports after a resume is stale.
    bool resumedSincePause_ = false;
    std::weak_ptr<DisplayObject> listenedStage_;
    // Buffer size of the last copy: a new one asks libvlc for the picture's visible size again.
    unsigned copiedBufferWidth_ = 0, copiedBufferHeight_ = 0;
    EventDispatcher::ListenerId addedListener_ = 0, resizeListener_ = 0, frameListener_ = 0;
};

}  // namespace vlc
