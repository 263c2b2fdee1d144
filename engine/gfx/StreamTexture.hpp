#pragma once

#include <cstddef>
#include <cstdint>

class Renderer;

// A texture whose whole picture is replaced often (video frames): its storage is made once per
// size and refilled in place, straight from 32-bit pixels in B, G, R, A byte order, the order a
// little-endian 0xAARRGGBB word has in memory. Pixels are taken as premultiplied; an opaque
// picture ignores the fourth byte (it is padding in the decoder's format) by sampling alpha as 1.
// Main thread only, with the renderer's GL context current.
class StreamTexture {
public:
    StreamTexture() = default;
    ~StreamTexture();
    StreamTexture(const StreamTexture&) = delete;
    StreamTexture& operator=(const StreamTexture&) = delete;

    // `bgra` holds width x height x 4 bytes, rows top to bottom. false when there is no renderer.
    bool update(const uint8_t* bgra, int width, int height, bool opaque);
    // One quad of the picture; corners top-left, top-right, bottom-right, bottom-left, in pixels
    // of the renderer's bound target.
    void draw(Renderer& renderer, const float xy[8], double alpha, bool smoothing) const;
    // Frees the texture (also done by the destructor).
    void release();

    bool ready() const { return texture_ != 0; }
    int width() const { return width_; }
    int height() const { return height_; }

private:
    unsigned int texture_ = 0;
    unsigned int generation_ = 0;  // the renderer instance whose context made texture_
    int width_ = 0;
    int height_ = 0;
    bool opaque_ = false;
};
