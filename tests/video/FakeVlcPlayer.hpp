#pragma once

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "video/VlcBitmap.hpp"
#include "video/VlcNativePlayer.hpp"

// A native player without libvlc: the test drives the event slots and "decodes" frames through
// the real frame callbacks, and reads back what the bitmap asked of the player.
class FakeVlcPlayer : public vlc::VlcNativePlayer {
public:
    struct Log {
        std::vector<std::string> locations;
        std::vector<bool> pauses;  // every setPause, in order
        std::vector<int> volumes;  // every volume that reached the player, in percent
        int plays = 0, stops = 0, releases = 0, memoryCallbacks = 0, attaches = 0;
        bool fullscreen = false;
    };

    explicit FakeVlcPlayer(std::shared_ptr<Log> log) : log_(std::move(log)) {}
    ~FakeVlcPlayer() override { release(); }

    unsigned reportedWidth = 0, reportedHeight = 0;  // what videoWidth/videoHeight answer
    bool failPath = false;

    // One decoded picture of a single colour (0xAARRGGBB; the fourth byte is padding as in
    // "RV32"), through libvlc's format (when the size changes), lock and unlock callbacks.
    // `paddingRows` more rows of `padding` follow, as a decoder's aligned buffers have them.
    void decode(unsigned width, unsigned height, uint32_t rgb, unsigned paddingRows = 0,
                uint32_t padding = 0) {
        const unsigned visibleRows = height;
        height += paddingRows;
        if (width != frame.bufferWidth || height != frame.bufferHeight) {
            void* opaque = &frame;
            char chroma[5] = "I420";
            unsigned pitches[3] = {}, lines[3] = {};
            vlc::FrameContext::formatSetup(&opaque, chroma, &width, &height, pitches, lines);
        }
        void* planes[3] = {};
        vlc::FrameContext::lockFrame(&frame, planes);
        auto* p = static_cast<uint8_t*>(planes[0]);
        for (size_t i = 0; i < size_t(width) * height; ++i) {
            const uint32_t c = i / width < visibleRows ? rgb : padding;
            p[i * 4] = c & 0xFF;
            p[i * 4 + 1] = (c >> 8) & 0xFF;
            p[i * 4 + 2] = (c >> 16) & 0xFF;
            p[i * 4 + 3] = 0;  // padding, as libvlc may leave it
        }
        vlc::FrameContext::unlockFrame(&frame, nullptr, planes);
    }
    void emit(int slot, int32_t value = vlc::PENDING) { events[slot].store(value); }

    bool setPath(const std::string& location) override {
        log_->locations.push_back(location);
        if (failPath) return false;
        player_ = true;
        return true;
    }
    void attachEvents() override { ++log_->attaches; }
    void setMemoryCallbacks() override { ++log_->memoryCallbacks; }
    void play() override { ++log_->plays; }
    void stop() override { ++log_->stops; }
    void setPause(bool paused) override { log_->pauses.push_back(paused); }
    void setPosition(float) override {}
    void setFullscreen(bool on) override { log_->fullscreen = on; }
    float getFps() override { return 24; }
    int64_t getTime() override { return events[vlc::SLOT_TIME].load(); }
    int getVolume() override { return log_->volumes.empty() ? 0 : log_->volumes.back(); }
    unsigned videoWidth() override { return reportedWidth; }
    unsigned videoHeight() override { return reportedHeight; }
    int64_t mediaDuration() override { return 2000; }
    int64_t length() override { return 2000; }
    bool hasMediaPlayer() const override { return player_; }
    void release() override {
        if (!player_ && released_) return;
        player_ = false;
        released_ = true;
        ++log_->releases;
        frame.freeBuffers();
    }

protected:
    void applyVolume(int percent) override { log_->volumes.push_back(percent); }

private:
    std::shared_ptr<Log> log_;
    bool player_ = false;
    bool released_ = false;
};

// Installs the fake as the native player of every new bitmap while it lives; `last` is the
// latest one made.
struct FakePlayers {
    std::shared_ptr<FakeVlcPlayer::Log> log = std::make_shared<FakeVlcPlayer::Log>();
    FakeVlcPlayer* last = nullptr;
    unsigned width = 64, height = 36;

    FakePlayers() {
        vlc::VlcBitmap::playerFactory = [this] {
            auto player = std::make_unique<FakeVlcPlayer>(log);
            player->reportedWidth = width;
            player->reportedHeight = height;
            last = player.get();
            return player;
        };
    }
    ~FakePlayers() { vlc::VlcBitmap::playerFactory = nullptr; }
    FakePlayers(const FakePlayers&) = delete;
    FakePlayers& operator=(const FakePlayers&) = delete;
};
