/*
 * Turns each visible line's segments into camera-facing quads and draws them all together. init()
 * must succeed before draw(), which refills vertices_ through band() every frame, uploads the
 * result and leaves the vertex array and buffer bound.
 */
#include "frontend/render3d/line_batch.h"

#include <glm/geometric.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "frontend/render3d/frame_view.h"
#include "frontend/render3d/shaders.h"
#include "frontend/render3d/surface_pass.h"

namespace bt::frontend {

namespace {
// Three floats of position and four of colour, 28 bytes. The attribute layout in init(), the push
// in band() and the vertex count in draw() all depend on it.
constexpr int kFloatsPerVertex = 7;
}

LineBatch::~LineBatch() {
    glDeleteVertexArrays(1, &vao_);
    glDeleteBuffers(1, &buffer_);
}

bool LineBatch::init(std::string& error) {
    // A failed build returns before the GL objects are made; their names stay 0, which the
    // destructor's deletes ignore.
    if (!program_.build("lines", shaders::kLineVertex, shaders::kLineFragment, error)) return false;
    view_proj_ = program_.uniform("u_view_proj");
    eye_ = program_.uniform("u_eye");
    fog_on_ = program_.uniform("u_fog_on");
    fog_color_ = program_.uniform("u_fog_color");
    fog_range_ = program_.uniform("u_fog_range");
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &buffer_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, buffer_);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, kFloatsPerVertex * sizeof(float), nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, kFloatsPerVertex * sizeof(float),
                          reinterpret_cast<const void*>(3 * sizeof(float)));
    glBindVertexArray(0);
    return true;
}

void LineBatch::band(const glm::vec3& a, const glm::vec3& b, float half_width, const glm::vec4& c, const glm::vec3& eye) {
    const glm::vec3 along = b - a;
    // Perpendicular to both the segment and the direction from its middle to the eye, so the
    // band's flat side faces the camera. From (0,0,0) to (2,0,0) with the eye at (1,0,5) it is
    // (0,-10,0), which a half width of 0.1 scales to (0,-0.1,0).
    glm::vec3 side = glm::cross(along, eye - 0.5f * (a + b));
    const float len = glm::length(side);
    if (len < 1e-8f) return;  // seen end on, or a zero-length segment
    side *= half_width / len;
    const glm::vec3 quad[6] = {a - side, b - side, b + side, a - side, b + side, a + side};
    for (const glm::vec3& p : quad) vertices_.insert(vertices_.end(), {p.x, p.y, p.z, c.r, c.g, c.b, c.a});
}

void LineBatch::draw(const DrawList& list, const FrameView& view, PassStats& stats) {
    vertices_.clear();
    for (const LineItem& line : list.lines) {
        // Written as a negation so that a NaN width is skipped along with zero and negative ones.
        if (!view.draws_layer(line.layer) || !(line.width > 0.0f)) continue;
        glm::vec4 colour = line.color.to_vec4();
        if (line.material) colour *= line.material->color.to_vec4();
        const float half = 0.5f * line.width;
        // The sum on the left keeps a line of no points from wrapping the unsigned count.
        for (std::size_t i = 0; i + 1 < line.count; ++i)
            band(list.line_points[line.first + i], list.line_points[line.first + i + 1], half, colour, view.eye);
        // With two points the closing segment would lie on the first one and blend its colour
        // twice.
        if (line.loop && line.count > 2)
            band(list.line_points[line.first + line.count - 1], list.line_points[line.first], half, colour, view.eye);
    }
    if (vertices_.empty()) return;
    program_.use();
    glUniformMatrix4fv(view_proj_, 1, GL_FALSE, glm::value_ptr(view.view_proj));
    glUniform3fv(eye_, 1, glm::value_ptr(view.eye));
    glUniform1f(fog_on_, view.fog ? 1.0f : 0.0f);
    glUniform3fv(fog_color_, 1, glm::value_ptr(view.fog_color));
    glUniform2f(fog_range_, view.fog_start, view.fog_end);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, buffer_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(float)), vertices_.data(),
                 GL_STREAM_DRAW);
    // Bands are seen from both sides; blended so a faded line shows what is behind it.
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // Each segment gives 6 vertices, so 42 floats come to 6 vertices and 2 triangles.
    const GLsizei count = static_cast<GLsizei>(vertices_.size() / kFloatsPerVertex);
    glDrawArrays(GL_TRIANGLES, 0, count);
    ++stats.draw_calls;
    stats.triangles += count / 3;
    // Leaves blending off and culling on whatever they were before, so the next pass starts from
    // that state.
    glDisable(GL_BLEND);
    glEnable(GL_CULL_FACE);
}

}  // namespace bt::frontend
