// YardstickFrame: the fuller yardstick for the window's frames. Where BareFrame draws only the
// game frame's counts with a trivial shader, this draws what any renderer of the same frame
// must: a depth-only pass of every caster the game's shadow map shows into a map of the
// preset's size; the main pass's calls and triangles lit with that map sampled through the
// hardware comparison (four taps blended by linear filtering, as the game does); a ground
// backdrop over the lower part of the screen and a sky over everything behind it; and a
// blended, textured layer over the share of the window the UI covered. What the game frame
// costs beyond this is what its renderer adds.
#pragma once

#include <GLES3/gl3.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "bare_frame.h"
#include "depth_map.h"

namespace bench {

class YardstickFrame {
public:
    YardstickFrame() = default;
    ~YardstickFrame() {
        glDeleteBuffers(2, buffers_);
        glDeleteVertexArrays(1, &vao_);
        for (GLuint p : {lit_, depth_, sky_, layer_}) glDeleteProgram(p);
        glDeleteTextures(1, &layer_texture_);
    }
    YardstickFrame(const YardstickFrame&) = delete;
    YardstickFrame& operator=(const YardstickFrame&) = delete;

    bool init(std::string& error) {
        lit_ = BareFrame::program(kPatchVertex, kLitFragment, error);
        depth_ = lit_ ? BareFrame::program(kPatchVertex, kDepthFragment, error) : 0;
        sky_ = depth_ ? BareFrame::program(kPatchVertex, kSkyFragment, error) : 0;
        layer_ = sky_ ? BareFrame::program(kPatchVertex, kLayerFragment, error) : 0;
        if (!layer_) return false;
        for (GLuint p : {lit_, depth_, sky_, layer_}) {
            glUseProgram(p);
            glUniform1i(glGetUniformLocation(p, "u_map"), 0);
        }
        glUseProgram(0);

        std::vector<float> vertices;
        for (int y = 0; y <= kCells; ++y)
            for (int x = 0; x <= kCells; ++x) vertices.insert(vertices.end(), {float(x) / kCells, float(y) / kCells});
        std::vector<std::uint32_t> indices;
        for (int y = 0; y < kCells; ++y)
            for (int x = 0; x < kCells; ++x) {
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
        glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 2 * sizeof(float), nullptr);
        glBindVertexArray(0);

        // The UI's atlas stand-in: a 256 texel page of soft-edged alpha.
        std::vector<std::uint8_t> texels(256 * 256 * 4);
        for (int y = 0; y < 256; ++y)
            for (int x = 0; x < 256; ++x) {
                std::uint8_t* t = &texels[static_cast<std::size_t>((y * 256 + x) * 4)];
                t[0] = static_cast<std::uint8_t>(x);
                t[1] = static_cast<std::uint8_t>(y);
                t[2] = 200;
                t[3] = static_cast<std::uint8_t>(128 + ((x ^ y) & 127));
            }
        glGenTextures(1, &layer_texture_);
        glBindTexture(GL_TEXTURE_2D, layer_texture_);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 256, 256, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glBindTexture(GL_TEXTURE_2D, 0);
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

        const bool shadowed = c.shadow_map_size > 0 && map_.ensure(c.shadow_map_size, true);
        const int main_calls = c.draw_calls - (c.shadow_map_size > 0 ? c.shadow_draw_calls : 0);
        const long main_triangles = c.triangles - (c.shadow_map_size > 0 ? c.shadow_triangles : 0);
        if (shadowed) {
            glBindFramebuffer(GL_FRAMEBUFFER, map_.framebuffer());
            glViewport(0, 0, map_.size(), map_.size());
            glClear(GL_DEPTH_BUFFER_BIT);
            glUseProgram(depth_);
            glUniform1f(glGetUniformLocation(depth_, "u_depth"), 0.5f);
            patches(depth_, c.shadow_caster_calls, c.shadow_caster_triangles);
        }
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glViewport(0, 0, viewport.x, viewport.y);
        glClearColor(0.5f, 0.7f, 0.9f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, shadowed ? map_.texture() : 0);

        // The patches, then the ground behind them over the lower 55% of the screen.
        glUseProgram(lit_);
        glUniform1f(glGetUniformLocation(lit_, "u_depth"), 0.5f);
        patches(lit_, main_calls - 1, main_triangles - 2);
        glUniform1f(glGetUniformLocation(lit_, "u_depth"), 0.99f);
        glUniform4f(glGetUniformLocation(lit_, "u_place"), -1.0f, -1.0f, 2.0f * kCells, 1.1f * kCells);
        glDrawElements(GL_TRIANGLES, 6, GL_UNSIGNED_INT, nullptr);

        // The sky: the whole screen at the far plane, shaded only where nothing is in front.
        glDepthFunc(GL_LEQUAL);
        glDepthMask(GL_FALSE);
        glUseProgram(sky_);
        glUniform1f(glGetUniformLocation(sky_, "u_depth"), 0.9999f);
        glUniform4f(glGetUniformLocation(sky_, "u_place"), -1.0f, -1.0f, 2.0f * kCells, 2.0f * kCells);
        glDrawElements(GL_TRIANGLES, 6, GL_UNSIGNED_INT, nullptr);

        // The UI: whole-screen layers for each full share it covered, then a band for the rest.
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_CULL_FACE);
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glUseProgram(layer_);
        glBindTexture(GL_TEXTURE_2D, layer_texture_);
        glUniform1f(glGetUniformLocation(layer_, "u_depth"), 0.0f);
        const GLint place = glGetUniformLocation(layer_, "u_place");
        for (float left = std::max(0.0f, c.ui_covered); left > 1e-4f; left -= 1.0f) {
            const float share = std::min(left, 1.0f);
            glUniform4f(place, -1.0f, 1.0f - 2.0f * share, 2.0f * kCells, 2.0f * share * kCells);
            glDrawElements(GL_TRIANGLES, 6, GL_UNSIGNED_INT, nullptr);
        }
        glDisable(GL_BLEND);
        glDepthMask(GL_TRUE);
        glDepthFunc(GL_LESS);
        glBindTexture(GL_TEXTURE_2D, 0);
        glBindVertexArray(0);
        glUseProgram(0);
    }

private:
    static constexpr int kCells = 64;

    // `calls` patches in a grid over clip space, `triangles` shared out among them.
    void patches(GLuint program, int calls, long triangles) {
        if (calls <= 0) return;
        const GLint place = glGetUniformLocation(program, "u_place");
        const GLint color = glGetUniformLocation(program, "u_color");
        const int columns = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(calls))));
        const int rows = (calls + columns - 1) / columns;
        const float w = 2.0f / static_cast<float>(columns), h = 2.0f / static_cast<float>(rows);
        const long most = kCells * kCells * 2;
        for (int i = 0; i < calls; ++i) {
            const long share = std::max(0L, triangles) / calls + (i < std::max(0L, triangles) % calls ? 1 : 0);
            const long per_call = std::clamp(share, 1L, most);
            const int cx = i % columns, cy = i / columns;
            glUniform4f(place, -1.0f + static_cast<float>(cx) * w, -1.0f + static_cast<float>(cy) * h, w, h);
            if (color >= 0) glUniform3f(color, 0.3f + 0.05f * static_cast<float>(i % 8), 0.5f, 0.6f);
            glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(per_call * 3), GL_UNSIGNED_INT, nullptr);
        }
    }

    // u_place: the patch's corner and size in clip space (in patches of kCells); u_depth its
    // depth. v_uv is where it lands on the screen (0..1), which is where it lands in the map too.
    static constexpr const char* kPatchVertex = R"(#version 300 es
layout(location = 0) in vec2 a_position;
uniform vec4 u_place;
uniform float u_depth;
out vec2 v_uv;
out vec3 v_normal;
void main() {
    vec2 p = u_place.xy + a_position * u_place.zw;
    v_uv = p * 0.5 + 0.5;
    v_normal = normalize(vec3(a_position - 0.5, -1.0));
    gl_Position = vec4(p, u_depth, 1.0);
}
)";
    static constexpr const char* kLitFragment = R"(#version 300 es
precision mediump float;
uniform mediump sampler2DShadow u_map;
uniform vec3 u_color;
in vec2 v_uv;
in vec3 v_normal;
out vec4 o_color;
void main() {
    float d = max(dot(normalize(v_normal), vec3(0.3, 0.5, -0.8)), 0.0);
    float lit = texture(u_map, vec3(v_uv, 0.7 + 0.1 * v_uv.x));
    o_color = vec4(u_color * (0.3 + 0.7 * d * lit), 1.0);
}
)";
    static constexpr const char* kDepthFragment = R"(#version 300 es
precision mediump float;
void main() {}
)";
    static constexpr const char* kSkyFragment = R"(#version 300 es
precision mediump float;
in vec2 v_uv;
out vec4 o_color;
void main() {
    vec3 horizon = vec3(0.85, 0.9, 0.95), zenith = vec3(0.3, 0.55, 0.9);
    float sun = pow(max(0.0, 1.0 - distance(v_uv, vec2(0.7, 0.8)) * 4.0), 3.0);
    o_color = vec4(mix(horizon, zenith, smoothstep(0.3, 1.0, v_uv.y)) + vec3(sun), 1.0);
}
)";
    static constexpr const char* kLayerFragment = R"(#version 300 es
precision mediump float;
uniform sampler2D u_map;
in vec2 v_uv;
out vec4 o_color;
void main() {
    o_color = texture(u_map, v_uv * 3.0) * vec4(1.0, 1.0, 1.0, 0.8);
}
)";

    GLuint lit_ = 0, depth_ = 0, sky_ = 0, layer_ = 0;
    GLuint vao_ = 0;
    GLuint buffers_[2] = {0, 0};
    GLuint layer_texture_ = 0;
    DepthMap map_;
};

}  // namespace bench
