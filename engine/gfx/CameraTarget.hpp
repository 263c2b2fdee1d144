#pragma once

// An offscreen colour target (RGBA8, premultiplied alpha; sprites need no depth or stencil): one
// per camera, one for the composited screen. Renderer-internal; main thread with the GL context current.
class CameraTarget {
public:
    CameraTarget() = default;
    ~CameraTarget();
    CameraTarget(const CameraTarget&) = delete;
    CameraTarget& operator=(const CameraTarget&) = delete;

    // (Re)allocates when the size differs; false when the framebuffer is incomplete.
    bool ensureSize(int width, int height);
    void release();

    unsigned int framebuffer() const { return framebuffer_; }
    unsigned int texture() const { return texture_; }
    int width() const { return width_; }
    int height() const { return height_; }
    // Target pixels per game pixel (the window's presentation scale).
    double scale = 1.0;

private:
    unsigned int framebuffer_ = 0;
    unsigned int texture_ = 0;
    unsigned int generation_ = 0;
    int width_ = 0;
    int height_ = 0;
};
