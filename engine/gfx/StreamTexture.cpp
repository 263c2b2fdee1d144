/*
 * Keeps one GL texture filled with the latest picture. update() makes or refills it and records
 * the renderer generation it belongs to; draw() and release() rely on that number, because a
 * texture name means nothing in another context. A successful update() has to come before draw()
 * shows anything.
 */
#include "gfx/StreamTexture.hpp"

#include <epoxy/gl.h>

#include "gfx/Renderer.hpp"

StreamTexture::~StreamTexture() {
    release();
}

void StreamTexture::release() {
    if (texture_) Renderer::releaseTexture(texture_, generation_);
    texture_ = 0;
    width_ = height_ = 0;
}

bool StreamTexture::update(const uint8_t* bgra, int width, int height, bool opaque) {
    Renderer* renderer = Renderer::current();
    if (!renderer || !bgra || width <= 0 || height <= 0) return false;
    if (texture_ && generation_ != renderer->generation()) texture_ = 0;  // its context is gone
    // Worked out after the stale name is dropped, so a new context gets fresh storage even when
    // the size is unchanged.
    const bool fresh = !texture_ || width != width_ || height != height_;
    if (!texture_) {
        glGenTextures(1, &texture_);
        generation_ = renderer->generation();
    }
    glBindTexture(GL_TEXTURE_2D, texture_);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    // BGRA with the reversed 32-bit type is the layout drivers copy without converting.
    if (fresh) {
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV,
                     bgra);
        width_ = width;
        height_ = height;
    } else {
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, width, height, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, bgra);
    }
    // The swizzle is stored in the texture, so it is set only for new storage or when opacity
    // changes.
    if (fresh || opaque != opaque_) {
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_A, opaque ? GL_ONE : GL_ALPHA);
        opaque_ = opaque;
    }
    return true;
}

void StreamTexture::draw(Renderer& renderer, const float xy[8], double alpha, bool smoothing) const {
    if (!texture_ || generation_ != renderer.generation()) return;
    renderer.drawTexture(texture_, width_, height_, xy, alpha, smoothing);
}
