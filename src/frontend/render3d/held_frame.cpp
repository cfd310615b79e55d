#include "frontend/render3d/held_frame.h"

#include "engine/core/log.h"

namespace bt::frontend {

namespace {
// One triangle over the whole viewport, from gl_VertexID alone.
const char* const kVertex = R"(#version 300 es
out vec2 v_uv;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    v_uv = p;
    gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";
const char* const kFragment = R"(#version 300 es
precision mediump float;
in vec2 v_uv;
uniform sampler2D u_frame;
uniform float u_brightness;
out vec4 o_color;
void main() {
    o_color = vec4(texture(u_frame, v_uv).rgb * u_brightness, 1.0);
}
)";
}  // namespace

HeldFrame::~HeldFrame() {
    release();
    if (vao_) glDeleteVertexArrays(1, &vao_);
}

bool HeldFrame::init(std::string& error) {
    if (!program_.build("held frame", kVertex, kFragment, error)) return false;
    glGenVertexArrays(1, &vao_);
    return true;
}

void HeldFrame::release() {
    if (framebuffer_) glDeleteFramebuffers(1, &framebuffer_);
    if (colour_) glDeleteTextures(1, &colour_);
    framebuffer_ = colour_ = 0;
    size_ = {0, 0};
    kept_ = false;
}

bool HeldFrame::ensure(glm::ivec2 size) {
    if (size == size_ && framebuffer_) return true;
    release();
    glGenTextures(1, &colour_);
    glBindTexture(GL_TEXTURE_2D, colour_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, size.x, size.y, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glBindTexture(GL_TEXTURE_2D, 0);
    glGenFramebuffers(1, &framebuffer_);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, colour_, 0);
    const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        if (!told_)
            log("HeldFrame: the copy of the frame (", size.x, " x ", size.y, ") is incomplete (status ", status,
                "); panels show the world as it is drawn");
        told_ = true;
        release();
        return false;
    }
    size_ = size;
    return true;
}

void HeldFrame::keep(GLuint source, glm::ivec2 size) {
    if (size.x <= 0 || size.y <= 0 || !ensure(size)) return;
    // Same size, so it also copies out of a multisampled window.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, source);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, framebuffer_);
    glBlitFramebuffer(0, 0, size.x, size.y, 0, 0, size.x, size.y, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, source);
    kept_ = true;
}

void HeldFrame::draw(glm::ivec2 size, float brightness) {
    if (!holds(size)) return;
    glViewport(0, 0, size.x, size.y);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    program_.use();
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, colour_);
    glUniform1i(program_.uniform("u_frame"), 0);
    glUniform1f(program_.uniform("u_brightness"), brightness);
    glBindVertexArray(vao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
    glBindTexture(GL_TEXTURE_2D, 0);
}

}  // namespace bt::frontend
