/*
 * Gives the game its view of the device: memory size, outside pages, sleep and frame rate
 * settings, quality level, and notice of low memory and focus changes. Most settings are checked,
 * logged and stored here for others to read. Two values are held steady on purpose: the memory
 * size for the length of a scene, and the back press for the length of a frame. Handlers run
 * inside the call that raises the event, so they may call back into this object.
 */
#include "engine/device/device.h"

#include <unistd.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>

#include "engine/assets/asset_cache.h"
#include "engine/core/log.h"
#include "engine/core/plain_text.h"

namespace bt {
namespace {

// Counted in bytes: 2048 still passes, 2049 is refused.
constexpr std::size_t kMaxAddressLength = 2048;

// The size test must come first, because std::equal reads prefix.size() characters from s.
bool starts_with_nocase(std::string_view s, std::string_view prefix) {
    return s.size() >= prefix.size() &&
           std::equal(prefix.begin(), prefix.end(), s.begin(), [](char a, char b) {
               // tolower is undefined for negative values, which a plain char can hold, hence the
               // casts.
               return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
           });
}

}  // namespace

Device::Device(bool headless) : headless_(headless), system_mb_(system_memory_mb()) {}

Device::Device(bool headless, int system_mb) : headless_(headless), system_mb_(system_mb) {}

Device::~Device() = default;

// ------------------------------------------------------------------------------ memory

int Device::system_memory_mb() {
    const long pages = sysconf(_SC_PHYS_PAGES);
    const long page_size = sysconf(_SC_PAGE_SIZE);
    // sysconf gives -1 for a value it does not know. The product is taken in 64 bits because long
    // may have 32: 1048576 pages of 4096 bytes are 4 GiB, which gives 4096 MB.
    if (pages > 0 && page_size > 0)
        return static_cast<int>(static_cast<int64_t>(pages) * page_size / (1024 * 1024));
    std::ifstream meminfo("/proc/meminfo");
    std::string line;
    while (std::getline(meminfo, line)) {
        if (!line.starts_with("MemTotal:")) continue;
        // Skips the nine characters of "MemTotal:" and reads the number in kB, so 8000000 becomes
        // 7812 MB.
        std::istringstream fields(line.substr(9));
        int64_t kb = 0;
        if (fields >> kb && kb > 0) return static_cast<int>(kb / 1024);
    }
    log("Device: could not read the memory size (sysconf and /proc/meminfo); taking 0 MB");
    return 0;
}

// The first call in a scene fixes the answer until scene_unloading clears it, so a set_memory_mb
// made after that call shows here only once the scene has gone. told_no_memory_ is not cleared
// with it, which keeps the message from repeating in each scene.
int Device::scene_memory_mb() {
    if (!scene_mb_) {
        scene_mb_ = memory_mb();
        if (*scene_mb_ <= 0 && !told_no_memory_) {
            told_no_memory_ = true;
            log("Device: the memory size is not known (", *scene_mb_, " MB); the quality rules take the lowest tier");
        }
    }
    return *scene_mb_;
}

void Device::scene_unloading(Scene&) { scene_mb_.reset(); }

void Device::set_memory_mb(int mb) {
    if (mb <= 0) {
        log("Device: refused memory size ", mb, " MB; keeping ", memory_mb(), " MB");
        return;
    }
    override_mb_ = mb;
    log("Device: memory ", mb, " MB");
}

// ------------------------------------------------------------------------------ small things

void Device::vibrate() {
    ++vibrations_;
    log("Device: vibrate");
}

void Device::set_sleep_timeout(int seconds) {
    // Zero is accepted; of the negative values only the two named constants are.
    if (seconds < 0 && seconds != kNeverSleep && seconds != kSystemSleep) {
        log("Device: refused sleep timeout ", seconds, "; keeping ", sleep_timeout_);
        return;
    }
    sleep_timeout_ = seconds;
}

void Device::begin_frame() {
    // Moves the press into the current frame, so code sees the same answer throughout it. A press
    // that becomes pending later waits for the next begin_frame, and each lasts one frame.
    back_this_frame_ = back_pending_;
    back_pending_ = false;
}

void Device::quit() {
    // Only records the request and returns, so the caller's code runs on.
    quit_requested_ = true;
    log("Device: quit");
}

// ------------------------------------------------------------------------------ outside pages

bool Device::openable(std::string_view address, std::string& why) {
    if (address.size() > kMaxAddressLength) {
        why = "it is longer than " + std::to_string(kMaxAddressLength) + " characters";
        return false;
    }
    // A bidirectional override would show the player another address than the one opened.
    if (!is_plain_text(address, why)) {
        why = "it holds " + why;
        return false;
    }
    if (std::any_of(address.begin(), address.end(), [](char c) { return c == ' '; })) {
        why = "it holds a space";
        return false;
    }
    static constexpr std::array<std::string_view, 3> kSchemes = {"http://", "https://", "market://"};
    for (std::string_view scheme : kSchemes) {
        if (!starts_with_nocase(address, scheme)) continue;
        const std::string_view rest = address.substr(scheme.size());
        // The host part ends at the first of / ? or #, or at the end of the address. From
        // "host/a@b" it takes "host", so an @ in the path passes the test below.
        const std::string_view host = rest.substr(0, rest.find_first_of("/?#"));
        if (host.empty()) {
            why = "it names no host after " + std::string(scheme);
            return false;
        }
        // "https://bank.example@elsewhere.example" opens elsewhere.
        if (host.find('@') != std::string_view::npos) {
            why = "it holds a user name before the host";
            return false;
        }
        return true;
    }
    why = "only http://, https:// and market:// addresses are opened";
    return false;
}

bool Device::open_url(std::string_view address) {
    std::string why;
    if (!openable(address, why)) {
        log("Device: refused to open '", address, "': ", why);
        return false;
    }
    if (open_fails_) {
        log("Device: could not open ", address, ": opening pages is switched off");
        return false;
    }
    log("Device: open ", address);
    // Without a screen the request counts as opened once it has passed the checks, and the opener
    // is not called.
    if (headless_) return true;
    // Set beforehand so that a missing opener is logged with this reason and not an empty one.
    why = "this platform has no page opener";
    if (page_opener_ && page_opener_(std::string(address), why)) return true;
    log("Device: could not open ", address, ": ", why);
    return false;
}

// ------------------------------------------------------------------------------ low memory

void Device::on_low_memory(LowMemoryHandler handler) {
    // An empty handler is dropped here because raise_low_memory calls its entries without testing
    // them.
    if (!handler) return;
    handlers_.push_back({std::move(handler), {}, false});
}

void Device::on_low_memory(Object& owner, LowMemoryHandler handler) {
    if (!handler) return;
    // The true flag marks the entry as owned. An entry without an owner has an empty Ref as well,
    // so the Ref alone could not tell "never had an owner" from "the owner is gone".
    handlers_.push_back({std::move(handler), Ref<Object>(&owner), true});
}

void Device::raise_low_memory() {
    log("Device: low memory");
    std::erase_if(handlers_, [](const Handler& h) { return h.owned && !h.owner; });
    // Fixes how many entries this round covers: if the first of three handlers adds a fourth, that
    // one waits for the next event. The second loop test is needed because a handler that raises
    // low memory again can shrink the list through the erase above.
    const std::size_t count = handlers_.size();
    for (std::size_t i = 0; i < count && i < handlers_.size(); ++i) {
        if (handlers_[i].owned && !handlers_[i].owner) continue;  // destroyed by an earlier handler
        LowMemoryHandler call = handlers_[i].call;  // a handler may add others and move the list
        call();
    }
}

// ------------------------------------------------------------------------------ focus

void Device::on_focus_change(FocusHandler handler) {
    if (!handler) return;
    focus_handlers_.push_back({std::move(handler), {}, false});
}

void Device::on_focus_change(Object& owner, FocusHandler handler) {
    if (!handler) return;
    focus_handlers_.push_back({std::move(handler), Ref<Object>(&owner), true});
}

void Device::set_focused(bool focused) {
    if (focused == focused_) return;
    // Stored before any handler runs, so handlers that ask see the new state, and a nested
    // set_focused compares against it. If handler A answers false with true, the nested call tells
    // everyone true; the outer loop then stops, or B would hear the outdated false last.
    focused_ = focused;
    if (!focused) ++focus_losses_;
    log(focused ? "Device: the player is back" : "Device: the player has put the game away");
    std::erase_if(focus_handlers_, [](const FocusEntry& h) { return h.owned && !h.owner; });
    const std::size_t count = focus_handlers_.size();
    for (std::size_t i = 0; i < count && i < focus_handlers_.size(); ++i) {
        if (focus_handlers_[i].owned && !focus_handlers_[i].owner) continue;
        FocusHandler call = focus_handlers_[i].call;  // a handler may add others and move the list
        call(focused);
        if (focused_ != focused) return;  // a handler changed it again: the newer change has told everyone
    }
}

// ------------------------------------------------------------------------------ rendering load

void Device::set_target_frame_rate(int fps) {
    // -1 is the one value accepted outside 1..1000; zero is refused.
    if (fps != -1 && (fps < 1 || fps > 1000)) {
        log("Device: refused target frame rate ", fps, "; keeping ", target_frame_rate_);
        return;
    }
    target_frame_rate_ = fps;
}

void Device::set_quality_level(int level) {
    // Unlike the frame rate, a level out of range is moved to the nearest end and not refused: -3
    // becomes 0.
    const int clamped = std::clamp(level, 0, kQualityLevels - 1);
    if (clamped != level) log("Device: quality level ", level, " is outside 0..", kQualityLevels - 1, "; using ", clamped);
    quality_level_ = clamped;
    log("Device: quality level ", quality_level_, " (", quality_name(), ")");
}

const std::string& Device::quality_name(int level) {
    static const std::array<std::string, kQualityLevels> kNames = {"Very Low", "Low",       "Medium",
                                                                   "High",     "Very High", "Ultra"};
    // Clamped again because callers can pass a level that never went through set_quality_level.
    // The names are static, so the returned reference stays valid.
    return kNames[static_cast<std::size_t>(std::clamp(level, 0, kQualityLevels - 1))];
}

void Device::unload_unused_assets() {
    // Counts requests, including those made while there is no cache.
    ++unloads_;
    log("Device: unload unused assets");
    if (AssetCache* cache = AssetCache::current()) cache->unload_unused();
    else log("Device: the engine has no asset cache; nothing to unload");
}

}  // namespace bt
