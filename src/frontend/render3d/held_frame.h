// HeldFrame: a copy of the last scene frame drawn, shown dimmed while a full-screen panel
// covers the world (the camera's hold_last_frame), so the player still sees where the game
// stopped rather than what the world looks like with most of it hidden.
#pragma once

#include <GLES3/gl3.h>

#include <string>

#include <glm/vec2.hpp>

#include "frontend/gl/gl_program.h"

namespace bt::frontend {

class HeldFrame {
public:
    static constexpr float kBrightness = 0.45f;  // of the held frame behind a panel

    HeldFrame() = default;
    ~HeldFrame();
    HeldFrame(const HeldFrame&) = delete;
    HeldFrame& operator=(const HeldFrame&) = delete;

    bool init(std::string& error);
    // Copies (0, 0)..size of the framebuffer `source` (drawn this frame) as the frame to hold.
    void keep(GLuint source, glm::ivec2 size);
    // A frame of this size is held.
    bool holds(glm::ivec2 size) const { return kept_ && size == size_; }
    void forget() { kept_ = false; }
    // Draws the held frame, times `brightness`, over (0, 0)..size of the bound framebuffer.
    void draw(glm::ivec2 size, float brightness);

private:
    bool ensure(glm::ivec2 size);
    void release();

    GlProgram program_;
    GLuint vao_ = 0;
    GLuint framebuffer_ = 0, colour_ = 0;
    glm::ivec2 size_{0};
    bool kept_ = false;
    bool told_ = false;
};

}  // namespace bt::frontend
