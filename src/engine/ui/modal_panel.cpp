/*
 * Tells whether an object itself carries an enabled ModalPanel, without looking at its parents or
 * active state.
 */
#include "engine/ui/modal_panel.h"

#include "engine/core/game_object.h"

namespace bt {

BT_REFLECT(ModalPanel) {}

bool ModalPanel::is_modal(const GameObject& object) {
    for (const ModalPanel* m : object.get_components<ModalPanel>())
        if (m->enabled()) return true;
    return false;
}

}  // namespace bt
