#include "engine/assets/asset_key.h"

#include <cstring>

namespace bt {

AssetKey::AssetKey(std::string_view kind) : key_(kind) {}

AssetKey& AssetKey::add(float value) {
    // The value's bits: exact, and the same text on every platform's library.
    std::uint32_t bits = 0;
    static_assert(sizeof bits == sizeof value);
    std::memcpy(&bits, &value, sizeof bits);
    return add(bits);
}

AssetKey& AssetKey::add(int value) {
    key_ += '|';
    key_ += std::to_string(value);
    return *this;
}

AssetKey& AssetKey::add(std::uint32_t value) {
    key_ += '|';
    key_ += std::to_string(value);
    return *this;
}

AssetKey& AssetKey::add(std::string_view text) {
    // The length first: a name holding '|' cannot be mistaken for further parameters.
    key_ += '|';
    key_ += std::to_string(text.size());
    key_ += ':';
    key_ += text;
    return *this;
}

}  // namespace bt
