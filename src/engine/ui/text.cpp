/*
 * Registers the text component's fields for reflection, with the colour going through the shared
 * colour helper.
 */
#include "engine/ui/text.h"

#include "engine/ui/ui_reflect.h"

namespace bt {

BT_REFLECT(Text) {
    t.field("text", &Text::text).field("font", &Text::font).field("font_size", &Text::font_size);
    reflect_color(t, &Text::color);
    t.field("alignment", &Text::alignment);
}

}  // namespace bt
