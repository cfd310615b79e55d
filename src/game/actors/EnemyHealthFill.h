// EnemyHealthFill: on an enemy animal that the dog can bite. Every physics step it shows the
// animal's health (entry AnimalStats::kHealth against its maximum) in the Enemy_Health image
// that the animal's DisplayEnemyHealth volume reads.
#pragma once

#include "engine/core/component.h"
#include "engine/core/reflect.h"
#include "engine/ui/image.h"

class EnemyHealthFill : public bt::Component {
    BT_COMPONENT(EnemyHealthFill, bt::Component)
public:
    bt::Ref<bt::Image> Enemy_Health;

    // Health over maximum health of the AnimalStats on this object; 0 without one.
    float health_share() const;

protected:
    void start() override;
    void fixed_update() override;
};
