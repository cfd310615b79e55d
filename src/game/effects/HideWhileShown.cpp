/*
 * Switches listed objects off on enable and records which ones it switched off; disable turns just
 * those back on and empties the record.
 */
#include "game/effects/HideWhileShown.h"

BT_REFLECT(HideWhileShown) { t.field("hidden", &HideWhileShown::hidden); }

void HideWhileShown::on_enable() {
    put_away_.clear();
    for (const bt::Ref<bt::GameObject>& o : hidden)
        if (o && o->active_self()) {
            o->set_active(false);
            put_away_.push_back(o);
        }
}

void HideWhileShown::on_disable() {
    for (const bt::Ref<bt::GameObject>& o : put_away_)
        if (o) o->set_active(true);
    put_away_.clear();
}
