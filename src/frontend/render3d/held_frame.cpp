/*
 * Paints a texture over the whole viewport, multiplied by a brightness, as one triangle made from
 * vertex numbers with no vertex buffer. init() must succeed first, since draw() uses its program
 * and vertex array; draw() writes to whichever framebuffer the caller has bound.
 */
#include "frontend/render3d/held_frame.h"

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
    if (vao_) glDeleteVertexArrays(1, &vao_);
}

bool HeldFrame::init(std::string& error) {
    if (!program_.build("held frame", kVertex, kFragment, error)) return false;
    glGenVertexArrays(1, &vao_);
    return true;
}

void HeldFrame::draw(GLuint frame, glm::ivec2 viewport, float brightness) {
    if (!frame || viewport.x <= 0 || viewport.y <= 0) return;
    glViewport(0, 0, viewport.x, viewport.y);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    program_.use();
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, frame);
    glUniform1i(program_.uniform("u_frame"), 0);
    glUniform1f(program_.uniform("u_brightness"), brightness);
    glBindVertexArray(vao_);
    // Vertices 0, 1 and 2 land at (-1, -1), (3, -1) and (-1, 3), so the visible square lies inside
    // the triangle and v_uv runs from 0 to 1 across it.
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
    glBindTexture(GL_TEXTURE_2D, 0);
}

}  // namespace bt::frontend
