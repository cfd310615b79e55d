/*
 * Sets the layer by recursion; children added afterwards need their own call.
 */
#include "scenes/builder/layers.h"

namespace bt::build {

void put_on_layer(GameObject& root, int layer) {
    root.set_layer(layer);
    for (const auto& child : root.children()) put_on_layer(*child, layer);
}

}  // namespace bt::build
