// ShadowMap: the sun's depth map. Fitted each frame around the part of the camera's view
// nearer than the quality's shadow distance, its centre snapped to steps of a thirty-second of
// the map (whole texels, so the edges do not crawl), so the sun's frustum stays put while the
// camera moves within a step and a map of the still casters can be kept (ShadowCache).
#pragma once

#include <GLES3/gl3.h>

#include <string>

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace bt::frontend {

struct FrameView;

class ShadowMap {
public:
    ShadowMap() = default;
    ~ShadowMap();
    ShadowMap(const ShadowMap&) = delete;
    ShadowMap& operator=(const ShadowMap&) = delete;

    // (Re)makes the depth texture when the size changes; false (with `error`) when the
    // driver refuses the framebuffer.
    bool ensure(int size, std::string& error);
    int size() const { return size_; }
    GLuint texture() const { return depth_; }

    // Sets view.light_view_proj and view.shadow_matrix for a sun shining along `direction`,
    // and what the caster test needs: view.shadowed_view_proj and view.caster_sweep.
    void fit(FrameView& view, const glm::vec3& direction, float shadow_distance) const;

    // Binds the map's framebuffer and viewport and clears its depth (unless `clear` is false).
    void begin(bool clear = true) const;
    // Copies `from`'s depth (a map of the same size) into this one: all of it, or the texels
    // (x0, y0) to (x1, y1).
    void copy_from(const ShadowMap& from) const;
    void copy_from(const ShadowMap& from, const glm::ivec4& texels) const;

private:
    void release();

    int size_ = 0;
    GLuint depth_ = 0;
    GLuint framebuffer_ = 0;
};

}  // namespace bt::frontend
