// TextMirror: keeps the Text on its object showing what another Text shows, so one number can
// appear in two places (a HUD counter repeated on a dialog) without its writers knowing.
#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/reflect.h"
#include "engine/ui/text.h"

namespace bt {

class TextMirror : public Component {
    BT_COMPONENT(TextMirror, Component)
public:
    Ref<Text> source;

    void on_enable() override { copy(); }
    void update() override { copy(); }

private:
    void copy();
};

}  // namespace bt
