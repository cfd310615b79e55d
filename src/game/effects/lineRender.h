// lineRender: keeps a two-point line between two anchors: point 0 at startPosition's world
// position and point 1 at endPosition's, every frame after the frame's moves.
#pragma once

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/reflect.h"
#include "engine/render/line_renderer.h"

class lineRender : public bt::Component {
    BT_COMPONENT(lineRender, bt::Component)
public:
    bt::Ref<bt::LineRenderer> lineredering;
    bt::Ref<bt::GameObject> startPosition, endPosition;  // the anchors

protected:
    void late_update() override;
};
