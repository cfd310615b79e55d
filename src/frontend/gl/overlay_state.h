// OverlayState: while it lives, GL draws flat 2D layers over the frame (no depth test, no
// culling or scissor, alpha blending over what is there) in a viewport of `size`; it puts the
// switches it found back when it goes.
#pragma once

#include <GLES3/gl3.h>

#include <glm/vec2.hpp>

namespace bt::frontend {

class OverlayState {
public:
    explicit OverlayState(glm::ivec2 size);
    ~OverlayState();
    OverlayState(const OverlayState&) = delete;
    OverlayState& operator=(const OverlayState&) = delete;

private:
    GLboolean depth_, cull_, blend_, scissor_;
};

}  // namespace bt::frontend
