// EnableObjectAfterDelay: timed show and hide lists. Each time it is enabled, every listed
// object is shown (or hidden) once after its own delay in real time, so the lists play
// behind a pause too. Optionally shows one object when the component is disabled.
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/reflect.h"

class EnableObjectAfterDelay : public bt::Component {
    BT_COMPONENT(EnableObjectAfterDelay, bt::Component)
public:
    std::vector<bt::Ref<bt::GameObject>> EnableObjects;
    std::vector<float> EnableTime;     // real seconds, by the entry's first place in EnableObjects
    std::vector<bt::Ref<bt::GameObject>> DisableObjects;
    std::vector<float> DisableTime;    // real seconds, by the entry's first place in DisableObjects
    bool isDisabletoEnable = false;    // show enableobjectondisable when this component is disabled
    bt::Ref<bt::GameObject> enableobjectondisable;

protected:
    void on_enable() override;
    void on_disable() override;

private:
    void schedule(const std::vector<bt::Ref<bt::GameObject>>& objects, const std::vector<float>& delays,
                  const char* list, bool show);
    bt::Routine set_active_later(bt::Ref<bt::GameObject> object, float seconds, bool show);
};
