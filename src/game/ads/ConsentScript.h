// ConsentScript: records that consent was asked for and starts the advertising SDK when enabled,
// with the player's answer to the consent question (ConsentQuestion) as its consent, then asks
// once more two seconds of game time later in case the first start did not take.
#pragma once

#include "engine/core/component.h"
#include "engine/core/reflect.h"

class ConsentScript : public bt::Component {
    BT_COMPONENT(ConsentScript, bt::Component)
public:
    void InitilizedSDKs();  // called by name, 2 s after enabling

protected:
    void on_enable() override;
};
