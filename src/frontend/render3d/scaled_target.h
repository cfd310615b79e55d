// ScaledTarget: the offscreen colour and depth buffer the world is drawn into, at the render
// scale's share of the viewport, stretched over the framebuffer afterwards. Its colour is a
// texture that keeps the last world frame, so a panel can show it dimmed without a copy.
#pragma once

#include <GLES3/gl3.h>

#include <string>

#include <glm/vec2.hpp>

namespace bt::frontend {

class ScaledTarget {
public:
    ScaledTarget() = default;
    ~ScaledTarget();
    ScaledTarget(const ScaledTarget&) = delete;
    ScaledTarget& operator=(const ScaledTarget&) = delete;

    // (Re)makes the buffers for `size`; false (with `error`) when the driver refuses them.
    bool ensure(glm::ivec2 size, std::string& error);
    glm::ivec2 size() const { return size_; }
    void bind() const { glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_); }
    GLuint texture() const { return colour_; }
    // Stretches the colour over `destination`'s (0, 0)..viewport, filtered.
    void resolve(GLuint destination, glm::ivec2 viewport) const;

private:
    void release();

    glm::ivec2 size_{0};
    GLuint framebuffer_ = 0, colour_ = 0, depth_ = 0;
};

}  // namespace bt::frontend
