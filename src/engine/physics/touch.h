// Touch: one pair of colliders in contact, kept in the record of the earlier-registered one
// (its list sorted by the other's registration number, so walking the colliders in order walks
// the pairs in report order). Physics sources only.
#pragma once

#include <cstdint>

namespace bt {

struct ColliderProxy;

struct Touch {
    ColliderProxy* other = nullptr;  // the later-registered collider
    uint32_t other_seq = 0;
    uint64_t seen = 0;      // the last step the two touched
    bool trigger = false;   // a trigger contact (else solid)
    bool fresh = true;      // began this step: its enter is still to be told
    bool switched = false;  // was the other kind until this step: a leave of that comes first
};

}  // namespace bt
