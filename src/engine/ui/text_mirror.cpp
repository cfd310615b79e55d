/*
 * Copies the source's string into the Text on the same object, writing only when the two differ.
 */
#include "engine/ui/text_mirror.h"

#include "engine/core/game_object.h"

namespace bt {

BT_REFLECT(TextMirror) { t.field("source", &TextMirror::source); }

void TextMirror::copy() {
    Text* own = game_object().get_component<Text>();
    if (own && source && own->text != source->text) own->text = source->text;
}

}  // namespace bt
