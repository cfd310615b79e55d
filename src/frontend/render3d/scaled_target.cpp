/*
 * Owns a framebuffer with a colour texture and a depth buffer of one size. ensure() must succeed
 * before bind() or resolve() is of use; drawing goes between them, and the colour stays readable
 * through texture() until ensure() is given another size.
 */
#include "frontend/render3d/scaled_target.h"

namespace bt::frontend {

ScaledTarget::~ScaledTarget() { release(); }

void ScaledTarget::release() {
    if (framebuffer_) glDeleteFramebuffers(1, &framebuffer_);
    if (colour_) glDeleteTextures(1, &colour_);
    if (depth_) glDeleteRenderbuffers(1, &depth_);
    framebuffer_ = colour_ = depth_ = 0;
    size_ = {0, 0};
}

bool ScaledTarget::ensure(glm::ivec2 size, std::string& error) {
    // An unchanged size keeps the texture and its picture, which a held frame depends on.
    if (size == size_ && framebuffer_) return true;
    release();
    glGenTextures(1, &colour_);
    glBindTexture(GL_TEXTURE_2D, colour_);
    // Storage made this way can't be resized, so a new size needs a new texture.
    glTexStorage2D(GL_TEXTURE_2D, 1, GL_RGBA8, size.x, size.y);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glBindTexture(GL_TEXTURE_2D, 0);
    glGenRenderbuffers(1, &depth_);
    glBindRenderbuffer(GL_RENDERBUFFER, depth_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, size.x, size.y);
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    glGenFramebuffers(1, &framebuffer_);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, colour_, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
    const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        error = "render3d: the scaled scene target of " + std::to_string(size.x) + " x " + std::to_string(size.y) +
                " is incomplete (status " + std::to_string(status) + ")";
        // Deleting the bound framebuffer puts the binding back to 0; on success the new one stays
        // bound.
        release();
        return false;
    }
    size_ = size;
    return true;
}

void ScaledTarget::resolve(GLuint destination, glm::ivec2 viewport) const {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, destination);
    // Only colour is copied: GL allows linear filtering in a blit for colour, not for depth.
    glBlitFramebuffer(0, 0, size_.x, size_.y, 0, 0, viewport.x, viewport.y, GL_COLOR_BUFFER_BIT, GL_LINEAR);
    // The blit needed separate read and draw bindings; this joins them again for the caller.
    glBindFramebuffer(GL_FRAMEBUFFER, destination);
}

}  // namespace bt::frontend
