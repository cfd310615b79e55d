// Test helpers for the 3D renderer: one hidden SDL window with a GL ES 3.0 context for the
// whole test program (it needs a display: run under xvfb-run), an offscreen framebuffer the
// renderer draws into, pixel read-back, and a small world builder.
#pragma once

#include <GLES3/gl3.h>
#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_settings.h"
#include "frontend/render3d/scene_renderer.h"

namespace render3d_test {

// The context lives for the whole program; made on first use.
class GlContext {
public:
    // The static is built on the first call and kept, so a failed start is not tried again: each
    // later test reads the same stored error.
    static GlContext& get() {
        static GlContext context;
        return context;
    }
    bool ok() const { return context_ != nullptr; }
    const std::string& error() const { return error_; }

private:
    // Stops at the first step that fails and leaves context_ null, which is what ok() looks at;
    // error_ then names the step.
    GlContext() {
        if (SDL_Init(SDL_INIT_VIDEO) != 0) {
            error_ = std::string("SDL_Init: ") + SDL_GetError() + " (these tests need a display; run them under xvfb-run)";
            return;
        }
        // The attributes must be set before SDL_CreateWindow, because SDL chooses the window's
        // pixel format from them.
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
        window_ = SDL_CreateWindow("render3d tests", 0, 0, 64, 64, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        if (!window_) {
            error_ = std::string("SDL_CreateWindow: ") + SDL_GetError();
            return;
        }
        // SDL also makes the new context current on this thread, so the GL calls in the tests need
        // no further setup.
        context_ = SDL_GL_CreateContext(window_);
        if (!context_) error_ = std::string("SDL_GL_CreateContext (GL ES 3.0): ") + SDL_GetError();
    }
    // Left to the process's exit: unloading the GL driver would hide, from the leak checker,
    // which library the driver's own small leaks come from (see lsan_suppressions.cpp).
    ~GlContext() = default;

    SDL_Window* window_ = nullptr;
    SDL_GLContext context_ = nullptr;
    std::string error_;
};

// An RGBA8 + depth framebuffer of a fixed size, bound while it lives.
class OffscreenTarget {
public:
    // Needs a current GL context. The framebuffer is left bound at the end, ready for complete()
    // and for drawing.
    OffscreenTarget(int width, int height) : width_(width), height_(height) {
        glGenRenderbuffers(2, buffers_);
        glBindRenderbuffer(GL_RENDERBUFFER, buffers_[0]);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
        glBindRenderbuffer(GL_RENDERBUFFER, buffers_[1]);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
        glGenFramebuffers(1, &framebuffer_);
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, buffers_[0]);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, buffers_[1]);
    }
    ~OffscreenTarget() {
        // The default framebuffer goes back first, so the one being deleted is no longer bound.
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glDeleteFramebuffers(1, &framebuffer_);
        glDeleteRenderbuffers(2, buffers_);
    }
    // Asks about the framebuffer bound at this moment, not framebuffer_ by name, so call it right
    // after construction, as SetUp does.
    bool complete() const { return glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE; }
    glm::ivec2 size() const { return {width_, height_}; }

    // All pixels, rows top to bottom, channels 0..1.
    std::vector<glm::vec4> read() const {
        std::vector<unsigned char> bytes(static_cast<std::size_t>(width_ * height_ * 4));
        // Bound again because drawing may have left another framebuffer bound.
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
        glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, bytes.data());
        std::vector<glm::vec4> out(static_cast<std::size_t>(width_ * height_));
        for (int y = 0; y < height_; ++y)
            for (int x = 0; x < width_; ++x) {
                // GL stores the bottom row first, so the rows are turned over here. With 160 x
                // 120, the top-left pixel (0, 0) comes from row 119, at byte 119 * 160 * 4 =
                // 76160.
                const unsigned char* p = &bytes[static_cast<std::size_t>(((height_ - 1 - y) * width_ + x) * 4)];
                out[static_cast<std::size_t>(y * width_ + x)] = glm::vec4(p[0], p[1], p[2], p[3]) / 255.0f;
            }
        return out;
    }
    // The pixel at a screen point (pixels from the top-left, as Camera::world_to_screen_point gives).
    glm::vec4 at(const glm::vec3& screen) const {
        // Reads back the whole picture for one pixel; to look at several points of one frame, keep
        // the result of read() instead.
        const auto all = read();
        // A point off the screen gives the nearest edge pixel: x = 160 on a target 160 wide
        // becomes 159.
        const int x = std::clamp(static_cast<int>(screen.x), 0, width_ - 1);
        const int y = std::clamp(static_cast<int>(screen.y), 0, height_ - 1);
        return all[static_cast<std::size_t>(y * width_ + x)];
    }

private:
    int width_, height_;
    GLuint framebuffer_ = 0;
    GLuint buffers_[2] = {0, 0};
};

// The plain mean of the three channels, without weights for the eye; alpha is ignored.
inline float brightness(const glm::vec4& c) { return (c.r + c.g + c.b) / 3.0f; }

// A renderer over a fresh engine with render settings, drawing into an offscreen target.
class RenderTest : public ::testing::Test {
protected:
    static constexpr int kWidth = 160;
    static constexpr int kHeight = 120;

    // The order matters: the target and the renderer's init both make GL calls, so the context is
    // checked first. A failed ASSERT here also keeps the test's body from running.
    void SetUp() override {
        bt::Log::set_echo(false);
        ASSERT_TRUE(GlContext::get().ok()) << GlContext::get().error();
        target = std::make_unique<OffscreenTarget>(kWidth, kHeight);
        ASSERT_TRUE(target->complete());
        settings = &engine.add_service<bt::RenderSettings>();
        std::string error;
        ASSERT_TRUE(renderer.init(error)) << error;
        // A known level with shadows to start from; tests about quality set their own.
        renderer.set_quality(5);
    }

    bt::Camera& camera(const glm::vec3& at, const glm::vec3& look) {
        bt::GameObject& o = engine.create_object("Camera");
        o.set_tag(bt::Camera::kMainCameraTag);
        o.transform().set_position(at);
        // Turned after it is placed, since the direction to `look` depends on where the camera
        // stands.
        o.transform().look_at(look);
        return o.add_component<bt::Camera>();
    }
    // Shadows are off unless asked for, so that draw call counts hold the main pass alone.
    bt::Light& sun(const glm::vec3& euler, float intensity = 1.0f, bool shadows = false) {
        bt::GameObject& o = engine.create_object("Sun");
        o.transform().set_euler_angles(euler);
        auto& l = o.add_component<bt::Light>();
        l.light_type = bt::LightType::Directional;
        l.intensity = intensity;
        l.shadows = shadows;
        return l;
    }
    // Each call makes a new material. Objects meant to share one draw call must be given the same
    // pointer.
    static bt::MaterialPtr material(const bt::Color& c, bt::Shading shading = bt::Shading::Lit) {
        auto m = std::make_shared<bt::Material>("Test", shading);
        m->color = c;
        return m;
    }
    bt::MeshRenderer& object(const bt::MeshPtr& mesh, const bt::MaterialPtr& m, const glm::vec3& at) {
        bt::GameObject& o = engine.create_object("Object");
        o.transform().set_position(at);
        auto& r = o.add_component<bt::MeshRenderer>();
        r.mesh = mesh;
        r.material = m;
        return r;
    }
    // Uses the size the target is made with, so the result can go straight to OffscreenTarget::at.
    glm::vec3 screen(const bt::Camera& c, const glm::vec3& world) const {
        return c.world_to_screen_point(world, glm::vec2(kWidth, kHeight));
    }
    std::vector<glm::vec4> frame() {
        renderer.draw(engine, target->size());
        return target->read();
    }
    // Draws a new frame on every call, so changes made to the scene or the settings since the last
    // one show, and the renderer's stats are those of this frame.
    glm::vec4 pixel(const bt::Camera& c, const glm::vec3& world) {
        renderer.draw(engine, target->size());
        return target->at(screen(c, world));
    }

    // Members are destroyed from the last to the first: the target, then the renderer, then the
    // engine. The GL context is a static and outlives them, so their GL objects can still be
    // deleted. `settings` points to a service the engine holds.
    bt::Engine engine;
    bt::RenderSettings* settings = nullptr;
    bt::frontend::SceneRenderer renderer;
    std::unique_ptr<OffscreenTarget> target;
};

}  // namespace render3d_test
