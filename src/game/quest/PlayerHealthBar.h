// PlayerHealthBar: the dog's health on the quest HUD, shown while something can hurt the dog:
// an armed hunter that still stands somewhere in the scene. The bar's fill is the dog's health
// (entry 1 of its stats) over its maximum, the text the health in whole points. Once the dog is
// down the bar stays, empty, until the scene ends.
#pragma once

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/reflect.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

class PlayerHealthBar : public bt::Component {
    BT_COMPONENT(PlayerHealthBar, bt::Component)
public:
    static constexpr float kLookAgainSeconds = 0.25f;  // real time between looks for hunters

    bt::Ref<bt::GameObject> player;   // the dog
    bt::Ref<bt::GameObject> panel;    // shown and hidden
    bt::Ref<bt::Image> bar;           // filled by the health
    bt::Ref<bt::Text> healthText;     // the health in points
    bool threatened = false;          // an armed hunter stands (read-only to scripts)

    // Whether an armed hunter is alive and in the scene.
    static bool armed_hunter_present();

protected:
    void on_enable() override;
    void update() override;

private:
    void refresh();
    double next_look_ = 0;  // real time of the next look for hunters
};
