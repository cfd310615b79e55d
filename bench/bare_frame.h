// BareFrame: the yardstick for the window's frames. It draws the counts of one game frame —
// its draw calls and triangles, its shadow map pass at the map's size — with nothing but a
// trivial lit shader: patches of a grid in front of a backdrop that fills the screen, so each
// pixel is shaded about once. What the game's frame costs beyond this is the renderer's own.
#pragma once

#include <GLES3/gl3.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include "depth_map.h"

namespace bench {

// What one frame drew: in all, and of that its shadow map pass (none when the size is 0);
// every caster the map shows (drawn this frame or kept from before), and the share of the
// window's pixels the UI blended.
struct FrameCounts {
    int draw_calls = 0;
    long triangles = 0;
    int shadow_draw_calls = 0;
    long shadow_triangles = 0;
    int shadow_map_size = 0;
    int shadow_caster_calls = 0;
    long shadow_caster_triangles = 0;
    float ui_covered = 0.0f;
};

class BareFrame {
public:
    BareFrame() = default;
    ~BareFrame() {
        glDeleteBuffers(2, buffers_);
        glDeleteVertexArrays(1, &vao_);
        glDeleteProgram(lit_);
        glDeleteProgram(depth_);
    }
    BareFrame(const BareFrame&) = delete;
    BareFrame& operator=(const BareFrame&) = delete;

    // Call once, with a GL ES 3 context current, before draw(). On false, `error` holds the
    // message and a program that did link stays in its field for the destructor.
    bool init(std::string& error) {
        lit_ = program(kLitVertex, kLitFragment, error);
        depth_ = program(kDepthVertex, kDepthFragment, error);
        if (!lit_ || !depth_) return false;
        lit_view_proj_ = glGetUniformLocation(lit_, "u_view_proj");
        lit_place_ = glGetUniformLocation(lit_, "u_place");
        lit_color_ = glGetUniformLocation(lit_, "u_color");
        lit_depth_ = glGetUniformLocation(lit_, "u_depth");
        depth_view_proj_ = glGetUniformLocation(depth_, "u_view_proj");
        depth_place_ = glGetUniformLocation(depth_, "u_place");
        depth_depth_ = glGetUniformLocation(depth_, "u_depth");

        // A unit patch of kCells x kCells quads facing the camera, rows bottom to top: the
        // first n triangles of its indices are a band of whole rows.
        std::vector<float> vertices;
        // There is one more vertex than cells each way: 65 x 65 = 4225 vertices for 64 x 64 cells.
        for (int y = 0; y <= kCells; ++y)
            for (int x = 0; x <= kCells; ++x)
                vertices.insert(vertices.end(), {float(x) / kCells, float(y) / kCells, 0.0f});
        std::vector<std::uint32_t> indices;
        for (int y = 0; y < kCells; ++y)
            for (int x = 0; x < kCells; ++x) {
                // The first cell has a = 0, b = 1, c = 65, d = 66, giving triangles 0-1-65 and
                // 1-66-65. Both run counter-clockwise, which draw() relies on since it culls back
                // faces.
                const auto a = static_cast<std::uint32_t>(y * (kCells + 1) + x), b = a + 1, c = a + kCells + 1, d = c + 1;
                indices.insert(indices.end(), {a, b, c, b, d, c});
            }
        glGenVertexArrays(1, &vao_);
        glGenBuffers(2, buffers_);
        glBindVertexArray(vao_);
        glBindBuffer(GL_ARRAY_BUFFER, buffers_[0]);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(float)), vertices.data(),
                     GL_STATIC_DRAW);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffers_[1]);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint32_t)),
                     indices.data(), GL_STATIC_DRAW);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 3 * sizeof(float), nullptr);
        // The element buffer binding belongs to the vertex array, so the array is unbound while
        // that buffer is still bound; draw() then needs to bind only the array.
        glBindVertexArray(0);
        return true;
    }

    // Draws `c` into the default framebuffer's (0, 0)..viewport; the caller swaps.
    void draw(const FrameCounts& c, glm::ivec2 viewport) {
        glBindVertexArray(vao_);
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LESS);
        glDepthMask(GL_TRUE);
        glEnable(GL_CULL_FACE);
        glCullFace(GL_BACK);
        glFrontFace(GL_CCW);
        glDisable(GL_BLEND);
        glDisable(GL_SCISSOR_TEST);
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);

        const int main_calls = c.draw_calls - (c.shadow_map_size > 0 ? c.shadow_draw_calls : 0);
        const long main_triangles = c.triangles - (c.shadow_map_size > 0 ? c.shadow_triangles : 0);
        // Patches over the square of clip space [-1, 1]: the same placement for both passes.
        const glm::mat4 flat = glm::mat4(1.0f);
        if (c.shadow_map_size > 0 && map_.ensure(c.shadow_map_size, false)) {
            glBindFramebuffer(GL_FRAMEBUFFER, map_.framebuffer());
            glViewport(0, 0, map_.size(), map_.size());
            glClear(GL_DEPTH_BUFFER_BIT);
            glUseProgram(depth_);
            glUniformMatrix4fv(depth_view_proj_, 1, GL_FALSE, glm::value_ptr(flat));
            glUniform1f(depth_depth_, 0.5f);
            patches(c.shadow_draw_calls, c.shadow_triangles, depth_place_, -1);
        }
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glViewport(0, 0, viewport.x, viewport.y);
        glClearColor(0.5f, 0.7f, 0.9f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glUseProgram(lit_);
        glUniformMatrix4fv(lit_view_proj_, 1, GL_FALSE, glm::value_ptr(flat));
        // The patches first, then the backdrop behind them: the patch's first cell stretched
        // over the screen (one call, two triangles).
        glUniform1f(lit_depth_, 0.5f);
        patches(main_calls - 1, main_triangles - 2, lit_place_, lit_color_);
        glUniform1f(lit_depth_, 0.99f);
        glUniform4f(lit_place_, -1.0f, -1.0f, 2.0f * kCells, 2.0f * kCells);
        glUniform3f(lit_color_, 0.4f, 0.6f, 0.3f);
        glDrawElements(GL_TRIANGLES, 6, GL_UNSIGNED_INT, nullptr);

        glBindVertexArray(0);
        glUseProgram(0);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_CULL_FACE);
    }

    // Returns 0 on failure, with the compiler's log in `error`.
    static GLuint shader(GLenum type, const char* source, std::string& error) {
        const GLuint s = glCreateShader(type);
        glShaderSource(s, 1, &source, nullptr);
        glCompileShader(s);
        GLint ok = 0;
        glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
        if (!ok) {
            char log[1024] = {};
            glGetShaderInfoLog(s, sizeof log, nullptr, log);
            error = std::string("bare frame shader: ") + log;
            glDeleteShader(s);
            return 0;
        }
        return s;
    }
    static GLuint program(const char* vertex, const char* fragment, std::string& error) {
        const GLuint v = shader(GL_VERTEX_SHADER, vertex, error);
        // If the vertex shader failed, the fragment shader isn't compiled, so `error` keeps the
        // first message.
        const GLuint f = v ? shader(GL_FRAGMENT_SHADER, fragment, error) : 0;
        if (!f) {
            glDeleteShader(v);
            return 0;
        }
        const GLuint p = glCreateProgram();
        glAttachShader(p, v);
        glAttachShader(p, f);
        glLinkProgram(p);
        // Still attached, the shaders are only marked here; GL frees them along with the program.
        glDeleteShader(v);
        glDeleteShader(f);
        GLint ok = 0;
        glGetProgramiv(p, GL_LINK_STATUS, &ok);
        if (!ok) {
            error = "bare frame program does not link";
            glDeleteProgram(p);
            return 0;
        }
        return p;
    }

private:
    static constexpr int kCells = 64;

    // `calls` patches in a grid over clip space, `triangles` shared out among them.
    void patches(int calls, long triangles, GLint place, GLint color) {
        if (calls <= 0) return;
        const int columns = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(calls))));
        const int rows = (calls + columns - 1) / columns;
        const float w = 2.0f / static_cast<float>(columns), h = 2.0f / static_cast<float>(rows);
        const long most = kCells * kCells * 2;
        for (int i = 0; i < calls; ++i) {
            // The remainder goes to the first patches: 103 triangles over 10 calls give 11 to the
            // first three and 10 to the rest.
            const long share = triangles / calls + (i < triangles % calls ? 1 : 0);
            // Each call draws at least one triangle, even if the share is zero or negative, and at
            // most the 64 * 64 * 2 = 8192 that the index buffer holds. A larger share is cut to
            // that.
            const long per_call = std::clamp(share, 1L, most);
            const int cx = i % columns, cy = i / columns;
            glUniform4f(place, -1.0f + static_cast<float>(cx) * w, -1.0f + static_cast<float>(cy) * h, w, h);
            if (color >= 0) glUniform3f(color, 0.3f + 0.05f * static_cast<float>(i % 8), 0.5f, 0.6f);
            glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(per_call * 3), GL_UNSIGNED_INT, nullptr);
        }
    }

    // u_place: the patch's corner and size in clip space; u_depth its depth.
    static constexpr const char* kLitVertex = R"(#version 300 es
layout(location = 0) in vec3 a_position;
uniform mat4 u_view_proj;
uniform vec4 u_place;
uniform float u_depth;
out vec3 v_normal;
void main() {
    v_normal = normalize(vec3(a_position.xy - 0.5, -1.0));
    gl_Position = u_view_proj * vec4(u_place.xy + a_position.xy * u_place.zw, u_depth, 1.0);
}
)";
    static constexpr const char* kLitFragment = R"(#version 300 es
precision mediump float;
in vec3 v_normal;
uniform vec3 u_color;
out vec4 o_color;
void main() {
    float d = max(dot(normalize(v_normal), vec3(0.3, 0.5, -0.8)), 0.0);
    o_color = vec4(u_color * (0.3 + 0.7 * d), 1.0);
}
)";
    static constexpr const char* kDepthVertex = R"(#version 300 es
layout(location = 0) in vec3 a_position;
uniform mat4 u_view_proj;
uniform vec4 u_place;
uniform float u_depth;
void main() {
    gl_Position = u_view_proj * vec4(u_place.xy + a_position.xy * u_place.zw, u_depth, 1.0);
}
)";
    static constexpr const char* kDepthFragment = R"(#version 300 es
precision mediump float;
void main() {}
)";

    GLuint lit_ = 0, depth_ = 0;
    GLint lit_view_proj_ = -1, lit_place_ = -1, lit_color_ = -1, lit_depth_ = -1;
    GLint depth_view_proj_ = -1, depth_place_ = -1, depth_depth_ = -1;
    GLuint vao_ = 0;
    GLuint buffers_[2] = {0, 0};
    DepthMap map_;
};

}  // namespace bench
