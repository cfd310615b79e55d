/*
 * Keeps the look-up in a function-local static, built on first use, so registering works even
 * during static initialisation.
 */
#include "game/ads/AdManagerLink.h"

namespace {
AdManagerLink::Lookup& lookup_slot() {
    static AdManagerLink::Lookup lookup;
    return lookup;
}
}  // namespace

void AdManagerLink::set_lookup(Lookup lookup) { lookup_slot() = std::move(lookup); }

AdManagerLink* AdManagerLink::find() {
    const Lookup& lookup = lookup_slot();
    return lookup ? lookup() : nullptr;
}
