#include "game/effects/lineRender.h"

#include "engine/core/log.h"

BT_REFLECT(lineRender) {
    t.field("lineredering", &lineRender::lineredering)
        .field("startPosition", &lineRender::startPosition)
        .field("endPosition", &lineRender::endPosition);
}

// Late, so anchors moved by this frame's updates, tweens and agents are drawn where they are.
void lineRender::late_update() {
    bt::LineRenderer* line = lineredering.get();
    if (!line || !startPosition || !endPosition) return;
    if (line->position_count() < 2) {
        bt::log("lineRender: ", game_object().name(), " gives the line of ", line->game_object().name(),
                " the two points it draws (it had ", line->position_count(), ")");
        line->set_position_count(2);
    }
    line->set_position(0, startPosition->transform().position());
    line->set_position(1, endPosition->transform().position());
}
