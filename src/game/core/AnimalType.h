// AnimalType: the marker on every countable target of a quest (enemy animals, armed people,
// collectables): its kind, and the icon the enemy health panel shows for it. No behaviour.
#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/reflect.h"
#include "game/core/Animals.h"

class AnimalType : public bt::Component {
    BT_COMPONENT(AnimalType, bt::Component)
public:
    Animals Animtype = Animals::Wolf;
    std::string AnimalIcon;  // sprite name
};
