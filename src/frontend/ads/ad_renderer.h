// AdRenderer: draws an AdCanvas over the frame (no clear) with alpha blending, in OpenGL ES
// 3.0: one small program, one streamed vertex buffer, one texture per page of the canvas's
// glyph atlas.
#pragma once

#include <memory>
#include <string>

#include <glm/vec2.hpp>

namespace bt::frontend {

class AdCanvas;

class AdRenderer {
public:
    AdRenderer();
    ~AdRenderer();
    AdRenderer(const AdRenderer&) = delete;
    AdRenderer& operator=(const AdRenderer&) = delete;

    bool init(std::string& error);  // with a GL ES 3 context current
    void draw(AdCanvas& canvas, glm::ivec2 viewport);
    int draw_calls() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace bt::frontend
