// The common base of everything a Ref<T> can point at (game objects and components): each
// live object holds a slot in a generation-checked table, so a stale handle reads empty.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace bt {

struct Handle {
    uint32_t index = 0;       // 0 is the null slot
    uint32_t generation = 0;
    bool operator==(const Handle&) const = default;
};

class Object;

// The slot table. Main thread only, like the rest of the object model.
class ObjectTable {
public:
    static Handle acquire(Object* object);
    static void release(Handle handle);
    static Object* resolve(Handle handle) {
        auto& s = slots();
        if (handle.index >= s.size()) return nullptr;
        const Slot& slot = s[handle.index];
        return slot.generation == handle.generation ? slot.object : nullptr;
    }
    static std::size_t live_count();

private:
    struct Slot {
        Object* object = nullptr;
        uint32_t generation = 1;
    };
    static std::vector<Slot>& slots();
    static std::vector<uint32_t>& free_slots();
};

class Object {
public:
    Object() : handle_(ObjectTable::acquire(this)) {}
    // A copy is a new object with a fresh handle; only the name carries over.
    Object(const Object& other) : handle_(ObjectTable::acquire(this)), name_(other.name_) {}
    Object& operator=(const Object&) = delete;
    virtual ~Object() { ObjectTable::release(handle_); }

    Handle handle() const { return handle_; }
    const std::string& name() const { return name_; }
    void set_name(std::string name) { name_ = std::move(name); }

private:
    Handle handle_;
    std::string name_;
};

}  // namespace bt
