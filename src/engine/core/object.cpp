/*
 * Hands out slots to objects and takes them back, reusing freed ones. The first object gets index
 * 1, generation 1; after its release the slot comes back as generation 2, so the old handle no
 * longer matches.
 */
#include "engine/core/object.h"

namespace bt {

std::vector<ObjectTable::Slot>& ObjectTable::slots() {
    static std::vector<Slot> table(1);  // slot 0 stays empty: the null handle
    return table;
}

std::vector<uint32_t>& ObjectTable::free_slots() {
    static std::vector<uint32_t> list;
    return list;
}

Handle ObjectTable::acquire(Object* object) {
    auto& s = slots();
    auto& free = free_slots();
    uint32_t index;
    if (!free.empty()) {
        index = free.back();
        free.pop_back();
    } else {
        index = static_cast<uint32_t>(s.size());
        s.emplace_back();
    }
    s[index].object = object;
    return Handle{index, s[index].generation};
}

void ObjectTable::release(Handle handle) {
    auto& s = slots();
    if (handle.index == 0 || handle.index >= s.size()) return;
    Slot& slot = s[handle.index];
    // Ignores a second release of the same handle, which would otherwise list the slot as free
    // twice and give it to two objects.
    if (slot.generation != handle.generation) return;
    slot.object = nullptr;
    ++slot.generation;
    if (slot.generation == 0) slot.generation = 1;  // never hand out generation 0 again
    free_slots().push_back(handle.index);
}

std::size_t ObjectTable::live_count() { return slots().size() - 1 - free_slots().size(); }

}  // namespace bt
