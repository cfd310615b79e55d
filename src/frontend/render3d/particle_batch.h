// ParticleBatch: the live particles of every particle system in the loaded scenes as
// camera-facing quads (streaks along fast flight, as rain and bullets are), each in its
// system's colour for its age, faded out over the last part of their life, blended and drawn
// in one instanced call.
#pragma once

#include <GLES3/gl3.h>

#include <string>
#include <vector>

#include "frontend/gl/gl_program.h"

namespace bt {
class Engine;
class GameObject;
}  // namespace bt

namespace bt::frontend {

struct FrameView;
struct PassStats;

class ParticleBatch {
public:
    ParticleBatch() = default;
    ~ParticleBatch();
    ParticleBatch(const ParticleBatch&) = delete;
    ParticleBatch& operator=(const ParticleBatch&) = delete;

    bool init(std::string& error);
    void draw(Engine& engine, const FrameView& view, PassStats& stats);

private:
    void gather(const GameObject& object, const FrameView& view);

    GlProgram program_;
    GLint view_proj_ = -1, eye_ = -1, right_ = -1, up_ = -1;
    GLuint vao_ = 0, corners_ = 0, instances_ = 0;
    std::vector<float> data_;  // position, size, velocity, alpha, colour per particle
};

}  // namespace bt::frontend
