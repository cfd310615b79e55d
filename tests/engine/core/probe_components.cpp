/*
 * Owns the single journal that the probes append to, and lists the fields and operations of Probe
 * that can be reached by name.
 */
#include "probe_components.h"

namespace bt::test {
std::vector<std::string>& journal() {
    // Built on the first call and shared by every caller, so entries stay until someone clears
    // them.
    static std::vector<std::string> j;
    return j;
}
}  // namespace bt::test

namespace bt::test {
BT_REFLECT(Probe) {
    t.field("label", &Probe::label)
        .field("partner", &Probe::partner)
        .field("peer", &Probe::peer)
        .field("items", &Probe::items)
        .field("counter", &Probe::counter)
        .op("bump", &Probe::bump)
        .op("add", &Probe::add);
}
}  // namespace bt::test
