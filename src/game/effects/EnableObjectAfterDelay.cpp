/*
 * Turns two lists of objects with matching delays into one waiting routine per usable entry, all
 * started together on enable. Both lists go through schedule(), which pairs an object with its
 * delay, and set_active_later(), which waits and switches it. The lists know nothing of each
 * other, so an object in both gets two routines and the later one decides how it ends up.
 */
#include "game/effects/EnableObjectAfterDelay.h"

#include <cstddef>

#include "engine/core/log.h"

BT_REFLECT(EnableObjectAfterDelay) {
    using E = EnableObjectAfterDelay;
    t.field("EnableObjects", &E::EnableObjects)
        .field("EnableTime", &E::EnableTime)
        .field("DisableObjects", &E::DisableObjects)
        .field("DisableTime", &E::DisableTime)
        .field("isDisabletoEnable", &E::isDisabletoEnable)
        .field("enableobjectondisable", &E::enableobjectondisable);
}

namespace {
// The first place of `object` in `list`: an object listed twice keeps its first delay.
std::size_t first_place(const std::vector<bt::Ref<bt::GameObject>>& list, const bt::GameObject* object) {
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == object) return i;
    // The list's size stands for "not found".
    return list.size();
}
}  // namespace

void EnableObjectAfterDelay::on_enable() {
    schedule(EnableObjects, EnableTime, "EnableTime", true);
    schedule(DisableObjects, DisableTime, "DisableTime", false);
}

void EnableObjectAfterDelay::on_disable() {
    // Needs both the flag and an object to show.
    if (isDisabletoEnable && enableobjectondisable) enableobjectondisable->set_active(true);
}

void EnableObjectAfterDelay::schedule(const std::vector<bt::Ref<bt::GameObject>>& objects,
                                      const std::vector<float>& delays, const char* list, bool show) {
    for (const bt::Ref<bt::GameObject>& entry : objects) {
        bt::GameObject* object = entry.get();
        if (!object) continue;
        // With objects {A, B, A} and delays {1, 2, 5}, both entries of A find place 0 and wait 1
        // second; the 5 goes unused, and the second switch repeats the first.
        const std::size_t i = first_place(objects, object);
        if (i >= delays.size()) {
            bt::log("EnableObjectAfterDelay: ", game_object().name(), " has no ", list, "[", i, "] for ",
                    object->name(), "; it is left ", object->active_self() ? "shown" : "hidden");
            continue;
        }
        start_routine(set_active_later(entry, delays[i], show));
    }
}

// Takes the reference by value, so the routine keeps its own copy after schedule()'s loop has
// moved on.
bt::Routine EnableObjectAfterDelay::set_active_later(bt::Ref<bt::GameObject> object, float seconds, bool show) {
    co_await bt::wait_real_seconds(seconds);
    // Tested after the wait, because the object may have gone in the meantime.
    if (object) object->set_active(show);
}
