// Ref<T>: a weak handle to a game object or component. It reads empty once its target is
// destroyed, so "is my partner still there?" is a plain `if (ref)`.
#pragma once

#include <cstddef>
#include <type_traits>

#include "engine/core/object.h"

namespace bt {

template <typename T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) : handle_(target ? static_cast<const Object*>(target)->handle() : Handle{}) {}
    Ref(T& target) : Ref(&target) {}
    template <typename U>
        requires(std::is_base_of_v<T, U> && !std::is_same_v<T, U>)
    Ref(const Ref<U>& other) : handle_(other.handle()) {}

    T* get() const { return static_cast<T*>(ObjectTable::resolve(handle_)); }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }

    // The target as a more derived type, empty when it is not one.
    template <typename U>
    Ref<U> as() const { return Ref<U>(dynamic_cast<U*>(get())); }

    Handle handle() const { return handle_; }
    void reset() { handle_ = {}; }
    bool operator==(const Ref& other) const { return get() == other.get(); }
    bool operator==(std::nullptr_t) const { return get() == nullptr; }
    bool operator==(const T* other) const { return get() == other; }

private:
    Handle handle_;
};

}  // namespace bt
