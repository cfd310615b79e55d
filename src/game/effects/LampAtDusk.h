// LampAtDusk: a street lamp's light that burns only while the sun is down. It follows `sun`
// (the day's directional light): when a level switches to its evening or rainy sky the sun goes
// off and the lamp comes on; under the day sky it stays dark. Without a sun it stays lit.
#pragma once

#include "engine/core/component.h"
#include "engine/core/reflect.h"
#include "engine/render/light.h"

class LampAtDusk : public bt::Component {
    BT_COMPONENT(LampAtDusk, bt::Component)
public:
    bt::Ref<bt::Light> sun;  // the day's sun
    bt::Ref<bt::Light> lamp;  // the lamp's own light

protected:
    void start() override { follow(); }
    void update() override { follow(); }

private:
    void follow();
};
