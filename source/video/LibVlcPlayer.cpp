// The libvlc side of a video bitmap. Everything here runs on the game thread except onEvent
// (libvlc's event thread) and the frame callbacks of FrameContext (its video thread).
#include <vlc/vlc.h>

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "core/NumberCast.hpp"
#include "video/VlcNativePlayer.hpp"

namespace vlc {

namespace {

std::vector<std::string>& libVlcArguments() {
    static std::vector<std::string> arguments;
    return arguments;
}

// libvlc's errors, printed as its own console does, less the three lines that follow each hardware
// format the memory output refused (the output's, the video output's and the decoder's): the
// decoder then goes on in software, so they report nothing wrong.
void logMessage(void*, int level, const libvlc_log_t*, const char* format, va_list args) {
    if (level < LIBVLC_ERROR) return;
    static constexpr const char* PROBE_LINES[] = {"video format setup failure (no pictures)",
                                                  "video output creation failed",
                                                  "failed to create video output"};
    if (FrameContext::refusedFormats.load() > 0) {
        for (const char* line : PROBE_LINES) {
            if (std::strcmp(format, line) != 0) continue;
            // The decoder's line is the last of the three.
            if (line == PROBE_LINES[2]) --FrameContext::refusedFormats;
            return;
        }
    }
    char text[512];
    std::vsnprintf(text, sizeof text, format, args);
    std::fprintf(stderr, "libvlc error: %s\n", text);
}

// One libvlc instance for every video of the process, made with the first: a fresh instance per
// video would load and unload libvlc's whole plugin bank each time (slow, and its plugins leave
// their caches behind when unloaded). Kept to the end on purpose; each video releases its own
// media and player.
libvlc_instance_t* sharedInstance() {
    static libvlc_instance_t* instance = [] {
        std::vector<const char*> argv;
        for (const auto& a : libVlcArguments()) argv.push_back(a.c_str());
        libvlc_instance_t* made =
            libvlc_new(static_cast<int>(argv.size()), argv.empty() ? nullptr : argv.data());
        if (!made)
            std::printf("libvlc could not start\n");
        else
            libvlc_log_set(made, logMessage, nullptr);
        return made;
    }();
    return instance;
}

constexpr libvlc_event_e ATTACHED_EVENTS[] = {
    libvlc_MediaPlayerPlaying,          libvlc_MediaPlayerSnapshotTaken,   libvlc_MediaPlayerTimeChanged,
    libvlc_MediaPlayerPlaying,          libvlc_MediaPlayerPaused,          libvlc_MediaPlayerStopped,
    libvlc_MediaPlayerEndReached,       libvlc_MediaPlayerPositionChanged, libvlc_MediaPlayerLengthChanged,
    libvlc_MediaPlayerEncounteredError, libvlc_MediaPlayerPausableChanged, libvlc_MediaPlayerSeekableChanged};

class LibVlcPlayer final : public VlcNativePlayer {
public:
    LibVlcPlayer() : instance_(sharedInstance()) {}
    ~LibVlcPlayer() override { release(); }

    bool setPath(const std::string& location) override {
        std::printf("settin' path: %s\n", location.c_str());
        std::fflush(stdout);
        if (!instance_) return false;
        releasePlayer();  // a second location replaces the first media
        media_ = libvlc_media_new_location(instance_, location.c_str());
        if (!media_) return false;
        // Options before the player exists, so its input is made with them.
        for (const auto& option : mediaOptions(repeat)) libvlc_media_add_option(media_, option.c_str());
        for (const auto& option : decoderOptions()) libvlc_media_add_option(media_, option.c_str());
        mediaPlayer_ = libvlc_media_player_new_from_media(media_);
        return mediaPlayer_ != nullptr;
    }

    void attachEvents() override {
        if (!mediaPlayer_) return;
        eventManager_ = libvlc_media_player_event_manager(mediaPlayer_);
        for (libvlc_event_e type : ATTACHED_EVENTS) libvlc_event_attach(eventManager_, type, onEvent, this);
    }

    void setMemoryCallbacks() override {
        if (!mediaPlayer_) return;
        libvlc_video_set_format_callbacks(mediaPlayer_, FrameContext::formatSetup,
                                          FrameContext::formatCleanup);
        libvlc_video_set_callbacks(mediaPlayer_, FrameContext::lockFrame, FrameContext::unlockFrame,
                                   FrameContext::displayFrame, &frame);
    }

    void play() override {
        if (mediaPlayer_ && libvlc_media_player_play(mediaPlayer_) != 0) events[SLOT_ERROR].store(PENDING);
    }
    void stop() override {
        if (mediaPlayer_) libvlc_media_player_stop(mediaPlayer_);
    }
    void setPause(bool paused) override {
        if (mediaPlayer_) libvlc_media_player_set_pause(mediaPlayer_, paused ? 1 : 0);
    }
    void setPosition(float position) override {
        if (mediaPlayer_) libvlc_media_player_set_position(mediaPlayer_, position);
    }
    void setFullscreen(bool on) override {
        if (mediaPlayer_) libvlc_set_fullscreen(mediaPlayer_, on ? 1 : 0);
    }
    // The frame rate of the media's first video track (the player's own query is deprecated).
    float getFps() override {
        if (!media_) return 0.0f;
        libvlc_media_track_t** tracks = nullptr;
        const unsigned count = libvlc_media_tracks_get(media_, &tracks);
        float fps = 0.0f;
        for (unsigned i = 0; i < count && fps == 0.0f; ++i)
            if (tracks[i]->i_type == libvlc_track_video && tracks[i]->video->i_frame_rate_den)
                fps = float(tracks[i]->video->i_frame_rate_num) / float(tracks[i]->video->i_frame_rate_den);
        if (tracks) libvlc_media_tracks_release(tracks, count);
        return fps;
    }
    int64_t getTime() override {
        if (!mediaPlayer_) return 0;
        const libvlc_time_t t = libvlc_media_player_get_time(mediaPlayer_);
        return t < 0 ? 0 : t;
    }
    int getVolume() override { return mediaPlayer_ ? libvlc_audio_get_volume(mediaPlayer_) : 0; }
    unsigned videoWidth() override { return videoSize().first; }
    unsigned videoHeight() override { return videoSize().second; }
    int64_t mediaDuration() override { return media_ ? libvlc_media_get_duration(media_) : 0; }
    int64_t length() override { return mediaPlayer_ ? libvlc_media_player_get_length(mediaPlayer_) : 0; }
    bool hasMediaPlayer() const override { return mediaPlayer_ != nullptr; }

    void release() override {
        releasePlayer();
        instance_ = nullptr;  // the shared instance stays for the next video
    }

protected:
    void applyVolume(int percent) override {
        if (const int error = libvlc_audio_set_volume(mediaPlayer_, percent); error != 0)
            std::printf("there was an error with volume: %d\n", error);
    }

private:
    std::pair<unsigned, unsigned> videoSize() {
        unsigned w = 0, h = 0;
        if (mediaPlayer_ && libvlc_video_get_size(mediaPlayer_, 0, &w, &h) != 0) w = h = 0;
        return {w, h};
    }

    void releasePlayer() {
        if (mediaPlayer_) {
            // Stopping joins libvlc's threads; after the release no callback reaches us.
            libvlc_media_player_stop(mediaPlayer_);
            libvlc_media_player_release(mediaPlayer_);
        }
        mediaPlayer_ = nullptr;
        eventManager_ = nullptr;
        if (media_) libvlc_media_release(media_);
        media_ = nullptr;
        std::lock_guard lock(frame.frameMutex);
        frame.freeBuffers();
        frame.flipFlag = 0;
    }

    // libvlc's event thread: only stores into the slots (calling libvlc from here can deadlock).
    static void onEvent(const libvlc_event_t* event, void* data) {
        auto* self = static_cast<LibVlcPlayer*>(data);
        auto flag = [self](int slot) { self->events[slot].store(PENDING); };
        switch (event->type) {
            case libvlc_MediaPlayerPlaying:
                flag(SLOT_PLAYING);
                break;
            case libvlc_MediaPlayerPaused:
                flag(SLOT_PAUSED);
                break;
            case libvlc_MediaPlayerStopped:
                flag(SLOT_STOPPED);
                break;
            case libvlc_MediaPlayerEndReached:
                flag(SLOT_END_REACHED);
                break;
            case libvlc_MediaPlayerTimeChanged:
                self->events[SLOT_TIME].store(
                    static_cast<int32_t>(event->u.media_player_time_changed.new_time));
                break;
            case libvlc_MediaPlayerPositionChanged:
                self->events[SLOT_POSITION].store(
                    Std::toInt(event->u.media_player_position_changed.new_position));
                break;
            case libvlc_MediaPlayerLengthChanged:
                self->events[SLOT_LENGTH].store(
                    static_cast<int32_t>(event->u.media_player_length_changed.new_length));
                break;
            case libvlc_MediaPlayerEncounteredError:
                flag(SLOT_ERROR);
                break;
            case libvlc_MediaPlayerSeekableChanged:
                flag(SLOT_SEEKABLE);
                break;
            case libvlc_MediaPlayerOpening:
                flag(SLOT_OPENING);
                break;
            case libvlc_MediaPlayerBuffering:
                flag(SLOT_BUFFERING);
                break;
            case libvlc_MediaPlayerForward:
                flag(SLOT_FORWARD);
                break;
            case libvlc_MediaPlayerBackward:
                flag(SLOT_BACKWARD);
                break;
            default:
                break;
        }
    }

    libvlc_instance_t* instance_ = nullptr;
    libvlc_media_t* media_ = nullptr;
    libvlc_media_player_t* mediaPlayer_ = nullptr;
    libvlc_event_manager_t* eventManager_ = nullptr;
};

}  // namespace

std::unique_ptr<VlcNativePlayer> makeLibVlcPlayer() {
    return std::make_unique<LibVlcPlayer>();
}

void setLibVlcArguments(std::vector<std::string> arguments) {
    libVlcArguments() = std::move(arguments);
}

}  // namespace vlc
