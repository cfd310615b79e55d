// PEDestoryTimed: a marker that quest-scene effects carry; it has no settings and no behaviour.
#pragma once

#include "engine/core/component.h"
#include "engine/core/reflect.h"

class PEDestoryTimed : public bt::Component {
    BT_COMPONENT(PEDestoryTimed, bt::Component)
};
