// SimAdState: one advert inside the SDK stand-in, shared by the handle the game holds and the
// SDK's pending answers. The flags the game's thread reads while the SDK's thread writes them
// are atomics; the listener sits behind its own lock, so it can be swapped while the SDK's
// thread delivers.
#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>

#include "sdk/ads/ad_event.h"
#include "sdk/ads/ad_types.h"

namespace bt::ads {

class SimAdState {
public:
    SimAdState(uint64_t id, AdFormat format, std::string unit, AdSize size = {}, AdPosition position = AdPosition::Top)
        : id(id), format(format), unit(std::move(unit)), size(size), position(position) {}

    const uint64_t id;
    const AdFormat format;
    const std::string unit;
    const AdSize size;          // banners
    const AdPosition position;  // banners

    std::atomic<bool> loaded{false};     // filled and not shown yet (banners: on screen)
    std::atomic<bool> destroyed{false};

    // Under the SDK's lock.
    uint64_t load_serial = 0;  // the latest load; an answer to an earlier one is dropped
    bool shown = false;        // full-screen adverts show once

    void set_listener(AdListener listener);
    // Calls the listener as it is now (none after destroy). The SDK's thread.
    void emit(const AdEvent& event) const;

private:
    mutable std::mutex mutex_;
    AdListener listener_;
};

}  // namespace bt::ads
