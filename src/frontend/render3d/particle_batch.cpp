/*
 * Walks the object trees each frame, packs the particles it finds into one float array and draws
 * them as instanced quads. init() has to succeed before draw(): it records in the vertex array a
 * shared four-corner strip at location 0 and the per-particle values at locations 1 to 3. draw()
 * empties the array, lets gather() refill it from each scene's roots, then uploads it. The record
 * layout is written in gather() and described again in init(), so both must change together, along
 * with the inputs of the particle vertex shader.
 */
#include "frontend/render3d/particle_batch.h"

#include <algorithm>

#include <glm/gtc/type_ptr.hpp>

#include "engine/core/engine.h"
#include "engine/particles/particle_system.h"
#include "frontend/render3d/frame_view.h"
#include "frontend/render3d/shaders.h"
#include "frontend/render3d/surface_pass.h"

namespace bt::frontend {

namespace {
constexpr int kFloatsPerParticle = 11;  // position and size, velocity and alpha, colour
constexpr float kFadeFrom = 0.7f;  // share of the lifetime after which a particle fades
}

ParticleBatch::~ParticleBatch() {
    // GL ignores the name 0, so a batch that was never initialised deletes nothing here. The GL
    // context must still be current.
    glDeleteVertexArrays(1, &vao_);
    GLuint buffers[] = {corners_, instances_};
    glDeleteBuffers(2, buffers);
}

bool ParticleBatch::init(std::string& error) {
    if (!program_.build("particles", shaders::kParticleVertex, shaders::kParticleFragment, error)) return false;
    view_proj_ = program_.uniform("u_view_proj");
    eye_ = program_.uniform("u_eye");
    right_ = program_.uniform("u_camera_right");
    up_ = program_.uniform("u_camera_up");
    // Strip order: the two triangles share the diagonal from (1, -1) to (-1, 1).
    const float corners[] = {-1, -1, 1, -1, -1, 1, 1, 1};
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &corners_);
    glGenBuffers(1, &instances_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, corners_);
    glBufferData(GL_ARRAY_BUFFER, sizeof corners, corners, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 2 * sizeof(float), nullptr);
    glBindBuffer(GL_ARRAY_BUFFER, instances_);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, kFloatsPerParticle * sizeof(float), nullptr);
    // A divisor of 1 moves the attribute on once per particle, so all four corners read the same
    // record.
    glVertexAttribDivisor(1, 1);
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, kFloatsPerParticle * sizeof(float),
                          reinterpret_cast<const void*>(4 * sizeof(float)));
    glVertexAttribDivisor(2, 1);
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 3, GL_FLOAT, GL_FALSE, kFloatsPerParticle * sizeof(float),
                          reinterpret_cast<const void*>(8 * sizeof(float)));
    glVertexAttribDivisor(3, 1);
    glBindVertexArray(0);
    return true;
}

void ParticleBatch::gather(const GameObject& object, const FrameView& view) {
    // An inactive object hides its whole subtree, while a layer the view leaves out skips only the
    // object's own components and still visits its children.
    if (!object.active_self()) return;
    if (view.draws_layer(object.layer()))
        for (const auto& c : object.components()) {
            const auto* system = dynamic_cast<const ParticleSystem*>(c.get());
            if (!system || !system->is_active_and_enabled()) continue;
            for (const Particle& p : system->particles()) {
                // A lifetime of zero or less counts as fully spent, which avoids the division and
                // gives an alpha of 0.
                const float life = p.lifetime > 0 ? std::clamp(p.age / p.lifetime, 0.0f, 1.0f) : 1.0f;
                // With age 1.7 of a lifetime of 2, life is 0.85 and fade is 1 - 0.15 / 0.3 = 0.5.
                const float fade = life < kFadeFrom ? 1.0f : 1.0f - (life - kFadeFrom) / (1.0f - kFadeFrom);
                const Color c = system->color_of(p);
                data_.insert(data_.end(), {p.position.x, p.position.y, p.position.z, p.size, p.velocity.x, p.velocity.y,
                                           p.velocity.z, std::clamp(c.a, 0.0f, 1.0f) * fade, c.r, c.g, c.b});
            }
        }
    for (const auto& child : object.children()) gather(*child, view);
}

void ParticleBatch::draw(Engine& engine, const FrameView& view, PassStats& stats) {
    data_.clear();
    for (Scene* scene : {&engine.survivors(), engine.active_scene()}) {
        if (!scene) continue;
        for (const auto& root : scene->roots()) gather(*root, view);
    }
    // Returns before any GL state is touched when there is nothing to draw.
    if (data_.empty()) return;
    program_.use();
    glUniformMatrix4fv(view_proj_, 1, GL_FALSE, glm::value_ptr(view.view_proj));
    glUniform3fv(eye_, 1, glm::value_ptr(view.eye));
    glUniform3fv(right_, 1, glm::value_ptr(view.right));
    glUniform3fv(up_, 1, glm::value_ptr(view.up));
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, instances_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data_.size() * sizeof(float)), data_.data(), GL_STREAM_DRAW);
    // A streak's axes come from its flight, so its quad can wind either way on screen.
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // The particles are not sorted, so they must not write depth, or a near one drawn first would
    // cut out those behind it.
    glDepthMask(GL_FALSE);
    const GLsizei count = static_cast<GLsizei>(data_.size() / kFloatsPerParticle);
    glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, count);
    ++stats.draw_calls;
    stats.triangles += 2L * count;
    // glClear obeys the depth mask too, so leaving it off would keep a later clear from resetting
    // depth.
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glEnable(GL_CULL_FACE);
}

}  // namespace bt::frontend
