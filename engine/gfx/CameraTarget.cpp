/*
 * Keeps a texture and the framebuffer that draws into it, allocated on demand by ensureSize and
 * freed by release. Both names belong to one renderer generation, so those of an earlier one are
 * dropped without GL calls and made anew.
 */
#include "gfx/CameraTarget.hpp"

#include <epoxy/gl.h>

#include "core/Log.hpp"
#include "gfx/Renderer.hpp"

CameraTarget::~CameraTarget() {
    release();
}

void CameraTarget::release() {
    Renderer* renderer = Renderer::current();
    if (renderer) renderer->targetReleased(this);
    // Objects of a context that is gone went with it.
    if (renderer && renderer->hasGL() && renderer->generation() == generation_) {
        if (framebuffer_) glDeleteFramebuffers(1, &framebuffer_);
        if (texture_) glDeleteTextures(1, &texture_);
    }
    // Zeroed names let a second release delete nothing and make the next ensureSize allocate.
    framebuffer_ = texture_ = 0;
    width_ = height_ = 0;
}

bool CameraTarget::ensureSize(int width, int height) {
    // Clamped before the comparison below, so repeated 0x0 requests reuse one 1x1 target.
    if (width < 1) width = 1;
    if (height < 1) height = 1;
    Renderer* renderer = Renderer::current();
    if (!renderer) return false;
    if (framebuffer_ && width == width_ && height == height_ && generation_ == renderer->generation())
        return true;
    renderer->flush();  // what is batched must land before the bindings below change
    release();
    // Set only after release, which needs the old value to decide whether the old names may be
    // deleted.
    generation_ = renderer->generation();
    width_ = width;
    height_ = height;
    if (!renderer->hasGL()) {
        // Names that no GL call will see: the target only has to look allocated.
        framebuffer_ = texture_ = 0xFFFFFFFFu;
        return true;
    }

    glGenTextures(1, &texture_);
    glBindTexture(GL_TEXTURE_2D, texture_);
    // The null pointer reserves storage only; the pixels are undefined until something is drawn or
    // cleared.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);

    glGenFramebuffers(1, &framebuffer_);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture_, 0);
    GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    renderer->forgetBoundTarget();
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        Log::trace("renderer: offscreen target " + std::to_string(width) + "x" + std::to_string(height) +
                   " is incomplete");
        // Clears names and size, so the next call tries again instead of returning early with a
        // broken target.
        release();
        return false;
    }
    return true;
}
