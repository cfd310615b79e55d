/*
 * Puts a canvas's triangles on screen with one program and one vertex array. init builds both and
 * records the vertex layout once; each draw then uploads the atlas, streams the vertices and makes
 * one GL call per canvas draw call, in the canvas's order. Until init has succeeded, draw does
 * nothing. The GL objects live in Impl, which keeps GL out of the header.
 */
#include "frontend/ads/ad_renderer.h"

#include <GLES3/gl3.h>

#include <cstddef>
#include <vector>

#include "frontend/ads/ad_canvas.h"
#include "frontend/gl/gl_program.h"
#include "frontend/gl/overlay_state.h"
#include "frontend/ui/atlas_textures.h"

namespace bt::frontend {
namespace {

// Takes positions in pixels with y pointing down and maps them to clip space, where y points up:
// in a viewport 800 wide, x = 200 becomes -0.5, and y = 0 becomes 1, the top edge.
const char* kVertexShader = R"(#version 300 es
uniform vec2 u_viewport;
layout(location = 0) in vec2 a_pos;
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec4 a_color;
layout(location = 3) in float a_textured;
out vec2 v_uv;
out vec4 v_color;
out float v_textured;
void main() {
    v_uv = a_uv;
    v_color = a_color;
    v_textured = a_textured;
    gl_Position = vec4(a_pos.x / u_viewport.x * 2.0 - 1.0, 1.0 - a_pos.y / u_viewport.y * 2.0, 0.0, 1.0);
}
)";

// The flag per vertex lets plain shapes and glyphs share a draw call. For a glyph, the atlas's red
// scales the colour and its green scales the alpha.
const char* kFragmentShader = R"(#version 300 es
precision mediump float;
uniform sampler2D u_atlas;
in vec2 v_uv;
in vec4 v_color;
in float v_textured;
out vec4 o_color;
void main() {
    if (v_textured > 0.5) {
        vec2 t = texture(u_atlas, v_uv).rg;
        o_color = vec4(v_color.rgb * t.r, v_color.a * t.g);
    } else {
        o_color = v_color;
    }
}
)";

}  // namespace

struct AdRenderer::Impl {
    GlProgram program;
    GLuint vao = 0, vbo = 0;
    GLint viewport_uniform = -1;
    AtlasTextures pages;
    std::size_t capacity = 0;
    int draw_calls = 0;
    bool ready = false;

    ~Impl() {
        // The buffer and vertex array exist only after a successful init; the program deletes
        // itself.
        if (!ready) return;
        glDeleteBuffers(1, &vbo);
        glDeleteVertexArrays(1, &vao);
    }

};

AdRenderer::AdRenderer() : impl_(std::make_unique<Impl>()) {}
// Defined here because unique_ptr needs the complete Impl to delete it.
AdRenderer::~AdRenderer() = default;

bool AdRenderer::init(std::string& error) {
    Impl& m = *impl_;
    if (m.ready) return true;
    if (!m.program.build("ads", kVertexShader, kFragmentShader, error)) return false;
    m.viewport_uniform = m.program.uniform("u_viewport");
    m.program.use();
    // glUniform1i acts on the program in use, so use() comes first. Unit 0 matches the GL_TEXTURE0
    // chosen in draw.
    glUniform1i(m.program.uniform("u_atlas"), 0);
    glGenVertexArrays(1, &m.vao);
    glGenBuffers(1, &m.vbo);
    glBindVertexArray(m.vao);
    // Must be bound before the attribute pointers are set, as each one records the buffer bound at
    // that moment.
    glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
    struct Attr {
        GLuint index;
        GLint size;
        std::size_t offset;
    };
    const Attr attrs[] = {{0, 2, offsetof(AdVertex, pos)},
                          {1, 2, offsetof(AdVertex, uv)},
                          {2, 4, offsetof(AdVertex, color)},
                          {3, 1, offsetof(AdVertex, textured)}};
    for (const Attr& a : attrs) {
        glEnableVertexAttribArray(a.index);
        glVertexAttribPointer(a.index, a.size, GL_FLOAT, GL_FALSE, sizeof(AdVertex), reinterpret_cast<const void*>(a.offset));
    }
    glBindVertexArray(0);
    m.ready = true;
    return true;
}

void AdRenderer::draw(AdCanvas& canvas, glm::ivec2 viewport) {
    Impl& m = *impl_;
    // Reset before the early return, so a skipped frame reports 0 calls.
    m.draw_calls = 0;
    if (!m.ready || viewport.x <= 0 || viewport.y <= 0 || canvas.vertices().empty()) return;
    m.pages.upload(canvas.atlas());

    // Holds the overlay's GL state until the end of this function, when its destructor puts the
    // earlier switches back.
    OverlayState overlay(viewport);
    m.program.use();
    glUniform2f(m.viewport_uniform, static_cast<float>(viewport.x), static_cast<float>(viewport.y));
    glBindVertexArray(m.vao);
    glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
    const std::size_t bytes = canvas.vertices().size() * sizeof(AdVertex);
    // Grows to twice the need, so 1000 bytes against a capacity of 600 gives 2000, and never
    // shrinks. Passing null below asks for fresh storage, which spares the driver from waiting for
    // draws still reading the old.
    if (bytes > m.capacity) m.capacity = bytes * 2;
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(m.capacity), nullptr, GL_STREAM_DRAW);
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), canvas.vertices().data());
    glActiveTexture(GL_TEXTURE0);
    for (const AdDrawCall& call : canvas.draw_calls()) {
        m.pages.bind(call.page);
        glDrawArrays(GL_TRIANGLES, static_cast<GLint>(call.first), static_cast<GLsizei>(call.count));
        ++m.draw_calls;
    }
}

int AdRenderer::draw_calls() const { return impl_->draw_calls; }

}  // namespace bt::frontend
