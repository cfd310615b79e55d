// ModalPanel: marks a piece of UI (a dialog) that takes every click while it is shown. While
// its object is active in the hierarchy and the component is enabled, hit testing reaches only
// what is drawn on the panel or above it; a click anywhere else hits nothing instead of the
// buttons under it. Scripts' presses call buttons directly and are not affected.
#pragma once

#include "engine/core/component.h"
#include "engine/core/reflect.h"

namespace bt {

class GameObject;

class ModalPanel : public Component {
    BT_COMPONENT(ModalPanel, Component)
public:
    // Whether an enabled ModalPanel sits on this object.
    static bool is_modal(const GameObject& object);
};

}  // namespace bt
