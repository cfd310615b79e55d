// SkyRenderer: the sky material drawn as a dome around the camera on the far plane, after the
// solid surfaces so it only fills what they left. Without a picture of its own the sky is a
// gradient from its colour with the sun's glow and procedural clouds; "_Rotation" (degrees
// about +y) turns it, "_Exposure" scales it and a "_MainTex" is wrapped round it as a panorama.
#pragma once

#include <GLES3/gl3.h>

#include <string>

#include "engine/render/material.h"
#include "engine/render/texture.h"
#include "frontend/gl/gl_program.h"

namespace bt::frontend {

struct FrameView;
struct PassStats;
class GpuCache;

class SkyRenderer {
public:
    SkyRenderer() = default;
    ~SkyRenderer();
    SkyRenderer(const SkyRenderer&) = delete;
    SkyRenderer& operator=(const SkyRenderer&) = delete;

    bool init(std::string& error);
    // `sun_direction`: where the main directional light shines (zero without one).
    void draw(const Material& sky, const FrameView& view, const glm::vec3& sun_direction, const glm::vec3& sun_color,
              GpuCache& cache, PassStats& stats);

private:
    GlProgram program_;
    GLint view_proj_rotation_ = -1, sky_rotation_ = -1, sky_color_ = -1, sky_tex_ = -1, panorama_ = -1,
          sun_direction_ = -1, sun_color_ = -1, fog_on_ = -1, fog_color_ = -1;
    GLuint vao_ = 0, vertices_ = 0, indices_ = 0;
    GLsizei index_count_ = 0;
    TexturePtr clouds_;
};

}  // namespace bt::frontend
