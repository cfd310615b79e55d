// HeldFrame: the last world frame drawn, shown dimmed while a full-screen panel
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
    // The world target holds the frame drawn for this viewport. Nothing is copied: the target
    // is not drawn into again while the frame is held. (Reading the window's own framebuffer
    // back, as a copy would, stalls a browser's compositor for tens of ms a frame on a phone.)
    void keep(glm::ivec2 viewport) {
        kept_ = true;
        size_ = viewport;
    }
    // A frame for a viewport of this size is held.
    bool holds(glm::ivec2 viewport) const { return kept_ && viewport == size_; }
    void forget() { kept_ = false; }
    // Draws `frame` (the world target's colour) stretched over (0, 0)..viewport of the bound
    // framebuffer, times `brightness`.
    void draw(GLuint frame, glm::ivec2 viewport, float brightness);

private:
    GlProgram program_;
    GLuint vao_ = 0;
    glm::ivec2 size_{0};
    bool kept_ = false;
};

}  // namespace bt::frontend
