#include "video/VlcNativePlayer.hpp"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "core/NumberCast.hpp"

namespace vlc {

void FrameContext::freeBuffers() {
    std::free(bufferA);
    std::free(bufferB);
    bufferA = bufferB = nullptr;
    bufferWidth = bufferHeight = 0;
}

bool FrameContext::isHardwareChroma(const char* chroma) {
    // VA-API ("VAOP", "VAO0") and VDPAU ("VDV0", "VDV2", "VDV4", "VDO0") surfaces live on the
    // graphics card: no converter turns them into pixels in memory.
    return std::strncmp(chroma, "VAO", 3) == 0 || std::strncmp(chroma, "VDV", 3) == 0 ||
           std::strncmp(chroma, "VDO", 3) == 0;
}

unsigned FrameContext::formatSetup(void** opaque, char* chroma, unsigned* width, unsigned* height,
                                   unsigned* pitches, unsigned* lines) {
    auto* self = static_cast<FrameContext*>(*opaque);
    // The decoder tries its hardware formats first and falls back to software when the output
    // refuses them. Refused here, before libvlc searches (in vain, hundreds of times) for a
    // converter to "RV32".
    if (isHardwareChroma(chroma)) {
        ++refusedFormats;
        return 0;
    }
    std::memcpy(chroma, "RV32", 4);
    pitches[0] = *width * 4;
    lines[0] = *height;
    std::lock_guard lock(self->frameMutex);
    self->freeBuffers();
    const size_t bytes = size_t(*width) * *height * 4;
    if (bytes == 0) return 0;  // no picture to allocate for: libvlc gives up on this format
    self->bufferA = static_cast<uint8_t*>(std::calloc(bytes, 1));
    self->bufferB = static_cast<uint8_t*>(std::calloc(bytes, 1));
    if (!self->bufferA || !self->bufferB) {
        self->freeBuffers();
        return 0;
    }
    self->bufferWidth = *width;
    self->bufferHeight = *height;
    return 1;
}

void FrameContext::formatCleanup(void*) {}

void* FrameContext::lockFrame(void* opaque, void** planes) {
    auto* self = static_cast<FrameContext*>(opaque);
    self->frameMutex.lock();  // held until unlockFrame, while libvlc writes the picture
    planes[0] = self->flipFlag ? self->bufferA : self->bufferB;
    self->flipFlag = self->flipFlag ? 0 : 1;
    return nullptr;
}

void FrameContext::unlockFrame(void* opaque, void*, void* const*) {
    static_cast<FrameContext*>(opaque)->frameMutex.unlock();
}

void FrameContext::displayFrame(void*, void*) {}

std::vector<std::string> mediaOptions(int32_t repeat) {
    // libvlc 3 plays a negative count once; its largest count (days of a short loop) stands in
    // for "without end".
    const int32_t count = repeat < 0 ? MAX_REPEAT : repeat;
    return {":hwdec=vaapi",         ":ffmpeg-hw",
            ":avcodec-hw=dxva2.lo", ":avcodec-hw=any",
            ":avcodec-hw=dxva2",    "--avcodec-hw=dxva2",
            ":avcodec-hw=vaapi",    "input-repeat=" + std::to_string(count)};
}

std::vector<std::string> decoderOptions() {
    return {":avcodec-threads=" + std::to_string(DECODER_THREADS)};
}

void VlcNativePlayer::setVolume(float percent) {
    if (hasMediaPlayer()) applyVolume(std::min(100, Std::toInt(percent)));
}

}  // namespace vlc
