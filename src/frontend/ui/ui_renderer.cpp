/*
 * Draws the UI with OpenGL ES 3. Each frame the batcher turns the engine's UI into vertices, the
 * atlas pages are uploaded, the vertices are streamed into one buffer, and each of the batch's
 * draw calls is issued in turn. One program serves both shaded boxes and atlas pictures, so no
 * program switch is needed between them. init needs a current GL context and must succeed before
 * draw does anything. The two statistics describe the latest draw.
 */
#include "frontend/ui/ui_renderer.h"

#include <cmath>
#include <cstddef>
#include <vector>

#include <GLES3/gl3.h>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "frontend/gl/gl_program.h"
#include "frontend/gl/overlay_state.h"
#include "frontend/ui/atlas_textures.h"
#include "frontend/ui/quad_batch.h"
#include "frontend/ui/ui_batcher.h"

namespace bt::frontend {

namespace {

// Turns pixels with y down into clip space with y up: in a 1920x1080 viewport (0, 0) becomes (-1,
// 1) and (1920, 1080) becomes (1, -1). The version directive has to open the string, with no line
// break before it.
const char* kVertexShader = R"(#version 300 es
uniform vec2 u_viewport;
layout(location = 0) in vec2 a_pos;
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec2 a_local;
layout(location = 3) in vec2 a_half;
layout(location = 4) in vec4 a_style;
layout(location = 5) in vec4 a_color;
out vec2 v_uv;
out vec2 v_local;
out vec2 v_half;
out vec4 v_style;
out vec4 v_color;
void main() {
    v_uv = a_uv;
    v_local = a_local;
    v_half = a_half;
    v_style = a_style;
    v_color = a_color;
    gl_Position = vec4(a_pos.x / u_viewport.x * 2.0 - 1.0, 1.0 - a_pos.y / u_viewport.y * 2.0, 0.0, 1.0);
}
)";

// Atlas triangles take luminance and alpha from the texture; boxes are shaded from the
// distance to their rounded outline, a pixel of soft edge, a rim and the top-down shade.
const char* kFragmentShader = R"(#version 300 es
precision highp float;
uniform sampler2D u_atlas;
in vec2 v_uv;
in vec2 v_local;
in vec2 v_half;
in vec4 v_style;
in vec4 v_color;
out vec4 o_color;
void main() {
    if (v_style.x < 0.0) {
        vec2 t = texture(u_atlas, v_uv).rg;
        o_color = vec4(v_color.rgb * t.r, v_color.a * t.g);
        return;
    }
    float r = v_style.x;
    vec2 q = abs(v_local) - v_half + vec2(r);
    float d = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - r;
    float cover = clamp(0.5 - d, 0.0, 1.0);
    float rim = v_style.y > 0.0 ? 1.0 - clamp(0.5 - (d + v_style.y), 0.0, 1.0) : 0.0;
    float lum = mix(1.0, v_style.z, rim) * (1.0 - v_uv.x * v_local.y / max(v_half.y, 1.0));
    o_color = vec4(clamp(v_color.rgb * lum, 0.0, 1.0), v_color.a * cover * mix(v_style.w, 1.0, rim));
}
)";

}  // namespace

struct UiRenderer::Impl {
    UiBatcher batcher;
    QuadBatch batch;
    GlProgram program;
    GLuint vao = 0, vbo = 0;
    GLint viewport_uniform = -1;
    AtlasTextures pages;
    // In bytes, not vertices.
    std::size_t vbo_capacity = 0;
    int draw_calls = 0;
    // Sum of the triangles' areas over the viewport's area; overlapping layers are counted each
    // time, so it can exceed 1.
    float covered_share = 0.0f;
    bool ready = false;

    ~Impl() {
        // Without a finished init there are no buffer names to delete and perhaps no context;
        // after one, the context must still be current here.
        if (!ready) return;
        glDeleteBuffers(1, &vbo);
        glDeleteVertexArrays(1, &vao);
    }
};

UiRenderer::UiRenderer() : impl_(std::make_unique<Impl>()) {}
// Defaulted here and not in the class, because unique_ptr needs the complete Impl to delete it.
UiRenderer::~UiRenderer() = default;

bool UiRenderer::init(std::string& error) {
    Impl& m = *impl_;
    // A repeated call does nothing, and a failed build leaves ready false, so init may be tried
    // again.
    if (m.ready) return true;
    if (!m.program.build("ui", kVertexShader, kFragmentShader, error)) {
        error = "UI: " + error;
        return false;
    }
    m.viewport_uniform = m.program.uniform("u_viewport");
    // glUniform1i acts on the program in use, so this comes first. Unit 0 matches the
    // glActiveTexture in draw.
    m.program.use();
    glUniform1i(m.program.uniform("u_atlas"), 0);

    glGenVertexArrays(1, &m.vao);
    glGenBuffers(1, &m.vbo);
    glBindVertexArray(m.vao);
    // glVertexAttribPointer stores the buffer bound at that moment in the vertex array, so the
    // buffer must be bound before the loop. draw then has no attributes to set.
    glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
    struct Attr {
        GLuint index;
        GLint size;
        std::size_t offset;
    };
    // Index and size must agree with the layout locations in the vertex shader; offsetof keeps the
    // offsets right if UiVertex's members move.
    const Attr attrs[] = {
        {0, 2, offsetof(UiVertex, pos)},   {1, 2, offsetof(UiVertex, uv)},    {2, 2, offsetof(UiVertex, local)},
        {3, 2, offsetof(UiVertex, half)},  {4, 4, offsetof(UiVertex, style)}, {5, 4, offsetof(UiVertex, color)},
    };
    for (const Attr& a : attrs) {
        glEnableVertexAttribArray(a.index);
        glVertexAttribPointer(a.index, a.size, GL_FLOAT, GL_FALSE, sizeof(UiVertex), reinterpret_cast<const void*>(a.offset));
    }
    glBindVertexArray(0);
    m.ready = true;
    // The result is not checked: without fonts the images are still drawn.
    m.batcher.load_fonts();
    return true;
}

void UiRenderer::draw(Engine& engine, glm::ivec2 viewport) {
    Impl& m = *impl_;
    // Reset before the early returns, so a frame that draws nothing reports zero and not the
    // previous numbers.
    m.draw_calls = 0;
    m.covered_share = 0.0f;
    // An empty viewport would also mean dividing by zero in the covered share.
    if (!m.ready || viewport.x <= 0 || viewport.y <= 0) return;
    m.batcher.build(engine, viewport, m.batch);
    if (m.batch.vertices().empty()) return;
    const std::vector<UiVertex>& v = m.batch.vertices();
    double area = 0.0;
    for (std::size_t i = 0; i + 2 < v.size(); i += 3) {
        const glm::vec2 a = v[i + 1].pos - v[i].pos, b = v[i + 2].pos - v[i].pos;
        // Half the cross product of two edges, made positive so that either winding counts. A
        // 100x50 image is two triangles of 2500 each, 5000 in all.
        area += 0.5 * std::abs(static_cast<double>(a.x * b.y - a.y * b.x));
    }
    m.covered_share = static_cast<float>(area / (static_cast<double>(viewport.x) * viewport.y));
    // Must follow build, which may have put new glyphs in the atlas that this frame's vertices
    // refer to.
    m.pages.upload(m.batcher.atlas());

    OverlayState overlay(viewport);
    m.program.use();
    glUniform2f(m.viewport_uniform, static_cast<float>(viewport.x), static_cast<float>(viewport.y));
    glBindVertexArray(m.vao);
    glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
    const std::size_t bytes = m.batch.vertices().size() * sizeof(UiVertex);
    if (bytes > m.vbo_capacity) {
        // Taking twice the need keeps regrowth rare: 10000 bytes reserve 20000, and later frames
        // up to that size fit.
        m.vbo_capacity = bytes * 2;
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(m.vbo_capacity), nullptr, GL_STREAM_DRAW);
    } else {
        // Fresh storage of the same size lets the driver keep the old block for draws still in
        // progress, so the write below need not wait for them.
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(m.vbo_capacity), nullptr, GL_STREAM_DRAW);  // orphan
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), m.batch.vertices().data());
    glActiveTexture(GL_TEXTURE0);
    // Runs in batch order, so later shapes land on earlier ones; grouping the calls by page would
    // save binds but break the overlap.
    for (const UiDrawCall& call : m.batch.draw_calls()) {
        m.pages.bind(call.page);
        glDrawArrays(GL_TRIANGLES, static_cast<GLint>(call.first), static_cast<GLsizei>(call.count));
        ++m.draw_calls;
    }
}

int UiRenderer::draw_calls() const { return impl_->draw_calls; }
float UiRenderer::covered_share() const { return impl_->covered_share; }

}  // namespace bt::frontend
