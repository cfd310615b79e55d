/*
 * Hides the whole list of variants, then shows the one at a random index.
 */
#include "game/effects/enableRondomObject.h"

#include "engine/core/random.h"

BT_REFLECT(enableRondomObject) { t.field("enablerandomobject", &enableRondomObject::enablerandomobject); }

void enableRondomObject::on_enable() {
    // Hiding all of them first clears the variant an earlier enable left showing.
    for (const bt::Ref<bt::GameObject>& o : enablerandomobject)
        if (o) o->set_active(false);
    // An empty list has no index to draw.
    if (enablerandomobject.empty()) return;
    const auto count = static_cast<int32_t>(enablerandomobject.size());
    // A variant that is gone leaves the spot empty this time.
    if (bt::GameObject* chosen = enablerandomobject[static_cast<std::size_t>(bt::Random::range(0, count))].get())
        chosen->set_active(true);
}
