/*
 * Switches GL to flat, blended drawing for as long as the object lives. The constructor reads the
 * four switches before changing them and the destructor restores them; blend function, blend
 * equation and viewport stay as set here, and no vertex array stays bound.
 */
#include "frontend/gl/overlay_state.h"

namespace bt::frontend {

OverlayState::OverlayState(glm::ivec2 size)
    : depth_(glIsEnabled(GL_DEPTH_TEST)),
      cull_(glIsEnabled(GL_CULL_FACE)),
      blend_(glIsEnabled(GL_BLEND)),
      scissor_(glIsEnabled(GL_SCISSOR_TEST)) {
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_SCISSOR_TEST);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glBlendEquation(GL_FUNC_ADD);
    glViewport(0, 0, size.x, size.y);
}

OverlayState::~OverlayState() {
    glBindVertexArray(0);
    if (depth_) glEnable(GL_DEPTH_TEST);
    if (cull_) glEnable(GL_CULL_FACE);
    if (!blend_) glDisable(GL_BLEND);
    if (scissor_) glEnable(GL_SCISSOR_TEST);
}

}  // namespace bt::frontend
