/*
 * Registers the component type with reflection, exposing no fields at all.
 */
#include "game/actors/PEDestoryTimed.h"

BT_REFLECT(PEDestoryTimed) {}
