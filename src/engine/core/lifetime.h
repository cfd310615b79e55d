// Lifetime: destroys its object a while after the object first wakes. Short-lived effects
// (a coin flying to the counter, a puff) carry one so their copies do not pile up.
#pragma once

#include "engine/core/component.h"
#include "engine/core/reflect.h"

namespace bt {

class Lifetime : public Component {
    BT_COMPONENT(Lifetime, Component)
public:
    float seconds = 1.0f;
    bool real_time = true;  // also runs out behind a pause (time scale 0.001)

protected:
    void start() override;

private:
    Routine expire();
};

}  // namespace bt
