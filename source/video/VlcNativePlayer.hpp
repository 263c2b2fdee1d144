#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace vlc {

// Slots of the event block: libvlc's event thread stores into them, the game thread handles them.
enum EventSlot : int {
    SLOT_PLAYING = 1,
    SLOT_PAUSED = 2,
    SLOT_STOPPED = 3,
    SLOT_END_REACHED = 4,
    SLOT_TIME = 5,      // the latest time in ms (a value, never reset)
    SLOT_POSITION = 6,  // position 0..1 truncated (a value, not read)
    SLOT_LENGTH = 7,    // length in ms (a value, not read)
    SLOT_ERROR = 9,
    SLOT_SEEKABLE = 10,
    SLOT_OPENING = 11,
    SLOT_BUFFERING = 12,
    SLOT_FORWARD = 13,
    SLOT_BACKWARD = 14,
    EVENT_SLOTS = 16,
};
// A flag slot holds 1 while its event waits for the game thread, HANDLED once handled.
constexpr int32_t PENDING = 1;
constexpr int32_t HANDLED = -1;

// The two frame buffers libvlc draws into, in turn. Its address is the opaque pointer of libvlc's
// video callbacks, which run on libvlc's video thread. frameMutex guards every field: libvlc
// holds it from lock to unlock, the format callback while it replaces the buffers, the game
// thread while it copies the current buffer out.
struct FrameContext {
    std::mutex frameMutex;
    uint8_t* bufferA = nullptr;
    uint8_t* bufferB = nullptr;
    // Size of both buffers in pixels (4 bytes each, rows without padding).
    unsigned bufferWidth = 0;
    unsigned bufferHeight = 0;
    uint8_t flipFlag = 0;

    FrameContext() = default;
    ~FrameContext() { freeBuffers(); }
    FrameContext(const FrameContext&) = delete;
    FrameContext& operator=(const FrameContext&) = delete;

    // The buffer of the latest picture: bufferB while flipFlag is set, else bufferA (may be null).
    // Caller holds frameMutex.
    const uint8_t* current() const { return flipFlag ? bufferB : bufferA; }
    size_t bufferBytes() const { return size_t(bufferWidth) * bufferHeight * 4; }
    // Caller holds frameMutex (or no video thread runs).
    void freeBuffers();

    // A picture format of the graphics card (the decoder's hardware formats); the memory output
    // takes none of them. `chroma` holds at least four characters.
    static bool isHardwareChroma(const char* chroma);
    // Formats refused and not yet reported by libvlc's log (see the libvlc player's logger).
    static inline std::atomic<int> refusedFormats{0};
    // libvlc's format, clean-up, lock, unlock and display callbacks; the format callback refuses
    // hardware formats (0), so the decoder goes on in software.
    static unsigned formatSetup(void** opaque, char* chroma, unsigned* width, unsigned* height,
                                unsigned* pitches, unsigned* lines);
    static void formatCleanup(void* opaque);
    static void* lockFrame(void* opaque, void** planes);
    static void unlockFrame(void* opaque, void* picture, void* const* planes);
    static void displayFrame(void* opaque, void* picture);
};

// The native side of one video bitmap: the event block, the frame buffers and the player's
// operations. The libvlc player (makeLibVlcPlayer) is the real one; tests put a fake behind the
// same interface. Operations run on the game thread.
class VlcNativePlayer {
public:
    VlcNativePlayer() = default;
    virtual ~VlcNativePlayer() = default;
    VlcNativePlayer(const VlcNativePlayer&) = delete;
    VlcNativePlayer& operator=(const VlcNativePlayer&) = delete;

    std::array<std::atomic<int32_t>, EVENT_SLOTS> events{};
    FrameContext frame;
    int32_t repeat = 0;  // "input-repeat" of the next setPath; -1 loops

    // Makes the media and its player for a location (an MRL); false (nothing made) on failure.
    virtual bool setPath(const std::string& location) = 0;
    virtual void attachEvents() = 0;
    // Frames go to `frame` through its callbacks, as "RV32".
    virtual void setMemoryCallbacks() = 0;
    virtual void play() = 0;
    virtual void stop() = 0;
    virtual void setPause(bool paused) = 0;
    virtual void setPosition(float position) = 0;
    virtual void setFullscreen(bool on) = 0;
    virtual float getFps() = 0;
    // ms; 0 without a media player.
    virtual int64_t getTime() = 0;
    virtual int getVolume() = 0;
    virtual unsigned videoWidth() = 0;
    virtual unsigned videoHeight() = 0;
    virtual int64_t mediaDuration() = 0;
    virtual int64_t length() = 0;
    virtual bool hasMediaPlayer() const = 0;
    // Stops and frees every libvlc object; no callback of libvlc runs afterwards. Safe twice.
    virtual void release() = 0;

    // Volume in percent: at most 100 (no lower bound), truncated to an integer.
    void setVolume(float percent);

protected:
    virtual void applyVolume(int percent) = 0;
};

// The media options of a video, in order: the hardware-decoding requests (libvlc falls back to
// software by itself), then "input-repeat=" with the repeat count; a negative count (loop without
// end) is sent as MAX_REPEAT.
constexpr int32_t MAX_REPEAT = 65535;
std::vector<std::string> mediaOptions(int32_t repeat);
// Added after those: the software decoder's thread count. Left to itself, it takes a thread per
// core, and each frame in flight on them holds a picture of its own; the game's clips decode in
// real time on one core with room to spare.
constexpr int DECODER_THREADS = 1;
std::vector<std::string> decoderOptions();

// The libvlc player. The arguments are handed to libvlc_new when the process's first video
// starts (none in the game; tests turn the sound output off); later calls change nothing.
std::unique_ptr<VlcNativePlayer> makeLibVlcPlayer();
void setLibVlcArguments(std::vector<std::string> arguments);

}  // namespace vlc
