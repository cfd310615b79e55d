// AssetKey: the cache key of a procedural asset: its kind and every parameter that shapes it,
// written exactly (floats in their shortest round-trip form, texts with their length), so two
// requests share one asset exactly when they would have made the same one.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace bt {

class AssetKey {
public:
    explicit AssetKey(std::string_view kind);

    AssetKey& add(float value);
    AssetKey& add(int value);
    AssetKey& add(std::uint32_t value);
    AssetKey& add(std::string_view text);

    const std::string& str() const { return key_; }

private:
    std::string key_;
};

}  // namespace bt
