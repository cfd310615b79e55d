// LineBatch: every line renderer of a frame as flat bands facing the camera, built on the CPU
// into one vertex buffer and drawn in one call. A band's colour is the line's colour times
// its material's, when it has one.
#pragma once

#include <GLES3/gl3.h>

#include <string>
#include <vector>

#include "engine/render/draw_list.h"
#include "frontend/gl/gl_program.h"

namespace bt::frontend {

struct FrameView;
struct PassStats;

class LineBatch {
public:
    LineBatch() = default;
    ~LineBatch();
    LineBatch(const LineBatch&) = delete;
    LineBatch& operator=(const LineBatch&) = delete;

    bool init(std::string& error);
    void draw(const DrawList& list, const FrameView& view, PassStats& stats);

private:
    void band(const glm::vec3& a, const glm::vec3& b, float half_width, const glm::vec4& colour, const glm::vec3& eye);

    GlProgram program_;
    GLint view_proj_ = -1, eye_ = -1, fog_on_ = -1, fog_color_ = -1, fog_range_ = -1;
    GLuint vao_ = 0, buffer_ = 0;
    std::vector<float> vertices_;  // position, colour
};

}  // namespace bt::frontend
