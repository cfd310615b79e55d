#include "frontend/render3d/shadow_map.h"

#include <algorithm>
#include <cmath>
#include <string>

#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "frontend/render3d/frame_view.h"

namespace bt::frontend {

namespace {
constexpr float kCasterReach = 60.0f;  // metres behind the fitted sphere (towards the sun) still casting
// The frustum's centre moves in steps of this share of the map's side; the sphere grows by the
// diagonal of a step, so the view slice stays inside wherever the centre lands in its step.
constexpr int kSnapSteps = 32;
}

ShadowMap::~ShadowMap() { release(); }

void ShadowMap::release() {
    if (framebuffer_) glDeleteFramebuffers(1, &framebuffer_);
    if (depth_) glDeleteTextures(1, &depth_);
    framebuffer_ = depth_ = 0;
    size_ = 0;
}

bool ShadowMap::ensure(int size, std::string& error) {
    if (size == size_ && depth_) return true;
    release();
    glGenTextures(1, &depth_);
    glBindTexture(GL_TEXTURE_2D, depth_);
    // 16 bits are a few millimetres over the sun's depth range, and half the memory of 24
    // (a 2048 map and the cache's copy of it hold 16 MB between them).
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT16, size, size, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_SHORT, nullptr);
    // Hardware comparison with linear filtering: four taps blended for soft edges.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glBindTexture(GL_TEXTURE_2D, 0);

    GLint previous = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    glGenFramebuffers(1, &framebuffer_);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, depth_, 0);
    const GLenum none = GL_NONE;
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
    const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        error = "render3d: the shadow map's framebuffer of " + std::to_string(size) + " texels is incomplete (status " +
                std::to_string(status) + ")";
        release();
        return false;
    }
    size_ = size;
    return true;
}

void ShadowMap::fit(FrameView& view, const glm::vec3& direction, float shadow_distance) const {
    // A sphere around the near slice of the view: its size does not change as the camera
    // turns, so neither does the texel size.
    const float n = view.near_clip, f = std::max(n + 1.0f, std::min(view.far_clip, shadow_distance));
    const float tan_half = std::tan(glm::radians(view.field_of_view) * 0.5f);
    const float mid = 0.5f * (n + f);
    const glm::vec3 centre = view.eye + view.forward * mid;
    float radius = 0.0f;
    for (float d : {n, f})
        for (float sx : {-1.0f, 1.0f})
            for (float sy : {-1.0f, 1.0f}) {
                const glm::vec3 corner = view.eye + view.forward * d + view.right * (sx * d * tan_half * view.aspect) +
                                         view.up * (sy * d * tan_half);
                radius = std::max(radius, glm::distance(corner, centre));
            }
    radius = std::ceil(radius / (1.0f - std::sqrt(2.0f) * 2.0f / kSnapSteps));

    const glm::vec3 dir = glm::normalize(direction);
    const glm::vec3 up = std::abs(dir.y) > 0.99f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
    // The engine's left-handed conventions, so the sun's pass shares the camera's winding.
    glm::mat4 light_view = glm::lookAtLH(glm::vec3(0.0f), dir, up);
    // Snap the centre to whole steps (each a whole number of texels) in the light's plane and
    // along its rays.
    const int size = std::max(size_, kSnapSteps);
    const float texel = 2.0f * radius / static_cast<float>(size);
    const float step = texel * static_cast<float>(size / kSnapSteps);
    glm::vec3 c = glm::vec3(light_view * glm::vec4(centre, 1.0f));
    c = glm::floor(c / step) * step;
    const glm::mat4 projection =
        glm::orthoLH_NO(c.x - radius, c.x + radius, c.y - radius, c.y + radius, c.z - radius - kCasterReach, c.z + radius);
    view.light_view_proj = projection * light_view;
    const glm::mat4 to_texture = glm::translate(glm::mat4(1.0f), glm::vec3(0.5f)) * glm::scale(glm::mat4(1.0f), glm::vec3(0.5f));
    view.shadow_matrix = to_texture * view.light_view_proj;
    view.shadowed_view_proj = glm::perspectiveLH_NO(glm::radians(view.field_of_view), view.aspect, n, f) * view.view;
    view.caster_sweep = dir * kCasterReach;
}

void ShadowMap::begin(bool clear) const {
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glViewport(0, 0, size_, size_);
    glDepthMask(GL_TRUE);
    if (clear) glClear(GL_DEPTH_BUFFER_BIT);
}

void ShadowMap::copy_from(const ShadowMap& from) const { copy_from(from, {0, 0, size_, size_}); }

void ShadowMap::copy_from(const ShadowMap& from, const glm::ivec4& t) const {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, from.framebuffer_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, framebuffer_);
    glBlitFramebuffer(t.x, t.y, t.z, t.w, t.x, t.y, t.z, t.w, GL_DEPTH_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
}

}  // namespace bt::frontend
