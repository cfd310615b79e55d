#include "engine/assets/asset_key.h"

#include <array>
#include <charconv>

namespace bt {

AssetKey::AssetKey(std::string_view kind) : key_(kind) {}

AssetKey& AssetKey::add(float value) {
    std::array<char, 32> text{};
    auto [end, error] = std::to_chars(text.data(), text.data() + text.size(), value);
    key_ += '|';
    if (error == std::errc()) key_.append(text.data(), end);
    return *this;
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
