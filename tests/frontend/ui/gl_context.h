// A hidden SDL window with an OpenGL ES 3.0 context for the renderer's tests, and an offscreen
// framebuffer of any size to draw into and read back.
#pragma once

#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

namespace bt::test {

class GlContext {
public:
    GlContext();
    ~GlContext();
    GlContext(const GlContext&) = delete;
    GlContext& operator=(const GlContext&) = delete;

    bool ok() const { return error_.empty(); }
    const std::string& error() const { return error_; }
    // True when there is no display to open a window on at all (the test is then skipped).
    bool no_display() const { return no_display_; }

    // Binds a framebuffer of `size` pixels cleared to `background`.
    void begin(glm::ivec2 size, glm::vec4 background);
    // The framebuffer's pixels, row 0 at the top, RGBA 0..255.
    struct Pixels {
        glm::ivec2 size{0};
        std::vector<unsigned char> rgba;
        glm::ivec4 at(int x, int y) const;
    };
    Pixels read() const;

private:
    void* window_ = nullptr;
    void* context_ = nullptr;
    unsigned fbo_ = 0, colour_ = 0;
    glm::ivec2 size_{0};
    std::string error_;
    bool no_display_ = false;
};

}  // namespace bt::test
