// The HUD's hint towards the nearest target (TargetPointer): a layer over the whole canvas with
// the marker, a dark disc in a light ring that reads on sky, grass and paving alike, and its
// gold arrow. Nothing in it takes clicks, so it never hides a button from a tap.
#pragma once

#include <initializer_list>

#include "scenes/builder/ui_builder.h"

class TargetPointer;

namespace bt::build {

TargetPointer& build_target_pointer(const Ui& canvas);

// The HUD's panels and controls the hint keeps clear of, by their objects (absent ones skipped).
void keep_clear_of(TargetPointer& pointer, std::initializer_list<GameObject*> controls);

}  // namespace bt::build
