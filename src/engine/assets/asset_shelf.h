// AssetShelf<T>: the cached assets of one kind, by key.
//
// The shelf keeps every asset it made and hands out leases: shared_ptrs that share one control
// block per asset for as long as any of them lives. A lease that has expired means nothing
// outside the shelf refers to the asset any more, and release_unused() lets it go. A lease
// holds its asset by itself, so an asset outlives the shelf while anyone still uses it, and a
// weak_ptr to a lease (the GPU cache keeps those) expires when the last user lets go.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>

#include "engine/assets/asset_bytes.h"

namespace bt {

struct AssetTally {
    std::size_t count = 0;
    std::size_t bytes = 0;

    AssetTally& operator+=(const AssetTally& other) {
        count += other.count;
        bytes += other.bytes;
        return *this;
    }
};

template <typename T>
class AssetShelf {
public:
    using Ptr = std::shared_ptr<const T>;

    // The asset under `key`, made by `make()` the first time; a null result is passed on and
    // not kept, so a failed request fails (and says why) every time.
    template <typename Make>
    Ptr get(const std::string& key, Make&& make) {
        auto it = entries_.find(key);
        if (it == entries_.end()) {
            Ptr asset = std::forward<Make>(make)();
            if (!asset) return nullptr;
            it = entries_.emplace(key, Entry{asset, {}, asset_bytes(*asset)}).first;
        }
        Entry& entry = it->second;
        if (Ptr lease = entry.lease.lock()) return lease;
        Ptr lease(entry.asset.get(), Release{entry.asset});
        entry.lease = lease;
        return lease;
    }

    bool holds(const std::string& key) const { return entries_.count(key) > 0; }

    AssetTally held() const {
        AssetTally t;
        for (const auto& [key, entry] : entries_) t += {1, entry.bytes};
        return t;
    }

    AssetTally unused() const {
        AssetTally t;
        for (const auto& [key, entry] : entries_)
            if (entry.lease.expired()) t += {1, entry.bytes};
        return t;
    }

    // Drops every asset no lease refers to; what was dropped.
    AssetTally release_unused() {
        AssetTally freed;
        for (auto it = entries_.begin(); it != entries_.end();) {
            if (it->second.lease.expired()) {
                freed += {1, it->second.bytes};
                it = entries_.erase(it);
            } else {
                ++it;
            }
        }
        return freed;
    }

private:
    // The lease's deleter: lets go of the asset as soon as the last lease goes, not when the
    // last weak_ptr to the lease does (the control block, and this, live until then).
    struct Release {
        Ptr keep;
        void operator()(const T*) { keep.reset(); }
    };

    struct Entry {
        Ptr asset;
        std::weak_ptr<const T> lease;
        std::size_t bytes = 0;
    };

    std::unordered_map<std::string, Entry> entries_;
};

}  // namespace bt
