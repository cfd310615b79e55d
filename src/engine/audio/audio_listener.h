// AudioListener: the scene's ears. While one is live the game is heard; switching it off (its
// enabled flag) mutes everything without stopping anything. Needs an AudioService.
#pragma once

#include "engine/core/component.h"
#include "engine/core/reflect.h"

namespace bt {

class AudioListener : public Component {
    BT_COMPONENT(AudioListener, Component)

protected:
    void on_enable() override;
    void on_disable() override;

private:
    bool warned_ = false;
};

}  // namespace bt
