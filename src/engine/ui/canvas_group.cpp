/*
 * Works out what an object inherits from its groups by following parent links to the root on each
 * query. Disabled groups are skipped. The walks for the two flags stop at the first group that
 * refuses, while the alpha walk visits them all to build its product.
 */
#include "engine/ui/canvas_group.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/log.h"

namespace bt {

BT_REFLECT(CanvasGroup) {
    t.property("alpha", &CanvasGroup::alpha, &CanvasGroup::set_alpha)
        .field("interactable", &CanvasGroup::interactable)
        .field("blocks_raycasts", &CanvasGroup::blocks_raycasts);
}

void CanvasGroup::set_alpha(float alpha) {
    // std::clamp would return NaN unchanged, and it would then spread through the product in
    // effective_alpha.
    if (std::isnan(alpha)) {
        log("UI: canvas group ", game_object().name(), " refused alpha NaN; keeps ", alpha_);
        return;
    }
    alpha_ = std::clamp(alpha, 0.0f, 1.0f);
}

float CanvasGroup::effective_alpha(const GameObject& object) {
    // Starts at 1 so that an object without groups is unchanged; 0.5 on the object and 0.5 on its
    // parent give 0.25.
    float a = 1.0f;
    for (const GameObject* o = &object; o; o = o->parent())
        for (const CanvasGroup* g : o->get_components<CanvasGroup>())
            if (g->enabled()) a *= g->alpha_;
    return a;
}

const CanvasGroup* CanvasGroup::locking_group(const GameObject& object) {
    for (const GameObject* o = &object; o; o = o->parent())
        for (const CanvasGroup* g : o->get_components<CanvasGroup>())
            if (g->enabled() && !g->interactable) return g;
    return nullptr;
}

bool CanvasGroup::effective_blocks_raycasts(const GameObject& object) {
    for (const GameObject* o = &object; o; o = o->parent())
        for (const CanvasGroup* g : o->get_components<CanvasGroup>())
            if (g->enabled() && !g->blocks_raycasts) return false;
    return true;
}

}  // namespace bt
