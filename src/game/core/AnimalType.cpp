/*
 * Registers the kind and icon of AnimalType for reflection by name.
 */
#include "game/core/AnimalType.h"

BT_REFLECT(AnimalType) {
    t.field("Animtype", &AnimalType::Animtype).field("AnimalIcon", &AnimalType::AnimalIcon);
}
