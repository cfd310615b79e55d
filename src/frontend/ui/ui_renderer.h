// UiRenderer: draws every canvas of the engine's UI over what the frame holds (no clear), in
// the UI service's draw order with alpha blending, in OpenGL ES 3.0. Images, icons and texts
// share one shader and the atlas, so a screen is one draw call per atlas page it touches.
#pragma once

#include <memory>
#include <string>

#include <glm/vec2.hpp>

namespace bt {
class Engine;
}

namespace bt::frontend {

class UiRenderer {
public:
    UiRenderer();
    ~UiRenderer();
    UiRenderer(const UiRenderer&) = delete;
    UiRenderer& operator=(const UiRenderer&) = delete;

    // After a GL ES 3 context is current. Missing fonts are logged and only stop texts.
    bool init(std::string& error);
    void draw(Engine& engine, glm::ivec2 viewport);
    // Draw calls of the last draw().
    int draw_calls() const;
    // The pixels the last draw() blended, over the viewport's (overlaps counted each time).
    float covered_share() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace bt::frontend
