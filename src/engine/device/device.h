// Device: what the game asks of the phone it runs on — memory size, vibration, screen sleep,
// the back key, opening an outside page, quitting, low-memory warnings, frame rate, quality
// level and freeing unused assets. On the desktop most of these are log lines and flags the
// app loop and the front end read.
//
// Back key: press_back() (the window maps Escape to it) makes back_pressed_this_frame() true
// for exactly the next frame the engine runs, then false again.
//
// Outside pages: only http(s) addresses and the store's "market://" addresses are opened;
// anything else (an address holding spaces, control characters or bidirectional marks, naming
// no host, or a user name before it) is refused with a log line. Headless (the default) an accepted address is only logged; otherwise it goes to the page
// opener the front end sets (the desktop starts xdg-open, a browser opens a tab). Tests can make
// every opening fail, as on a phone with no browser (set_open_fails).
//
// Focus: the player has put the game away (window minimised or unfocused, page hidden or
// frozen, app sent to the background) or come back. Each front end feeds set_focused(); the
// handlers hear each change once, however many of the platform's events report it.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/ref.h"
#include "engine/core/service.h"

namespace bt {

class Device : public Service {
public:
    static constexpr int kNeverSleep = -1;
    static constexpr int kSystemSleep = -2;  // the phone's own setting
    static constexpr int kQualityLevels = 6;

    explicit Device(bool headless = true);
    // A platform that reports its own memory size (0: it reports none).
    Device(bool headless, int system_mb);
    ~Device() override;

    // --- memory
    int memory_mb() const { return override_mb_ > 0 ? override_mb_ : system_mb_; }
    void set_memory_mb(int mb);   // command line and scripts; not positive: refused
    void clear_memory_override() { override_mb_ = 0; }
    static int system_memory_mb();  // total RAM in MB; 0 (logged) when it cannot be read
    // The figure the quality rules go by: memory_mb() as it was at the first ask since the
    // current scene began loading, so every rule of one scene start reads the same figure
    // (a change from a script or the command line counts from the next start). A figure of 0
    // or less, a platform that reports nothing, is logged once.
    int scene_memory_mb();

    // --- small things
    void vibrate();
    int vibrations() const { return vibrations_; }
    int sleep_timeout() const { return sleep_timeout_; }
    void set_sleep_timeout(int seconds);  // seconds, kNeverSleep or kSystemSleep

    // --- back key
    void press_back() { back_pending_ = true; }
    bool back_pressed_this_frame() const { return back_this_frame_; }

    // --- outside pages
    bool headless() const { return headless_; }
    void set_headless(bool on) { headless_ = on; }
    // Opens an accepted address on this platform; false with `why` when it could not.
    using PageOpener = std::function<bool(const std::string& address, std::string& why)>;
    void set_page_opener(PageOpener opener) { page_opener_ = std::move(opener); }
    // From now on every accepted address fails to open (logged), or opens again.
    void set_open_fails(bool fails) { open_fails_ = fails; }
    bool open_fails() const { return open_fails_; }
    // True when the address was accepted (and, not headless, the page opener took it).
    bool open_url(std::string_view address);
    static bool openable(std::string_view address, std::string& why);

    // --- quitting
    void quit();
    bool quit_requested() const { return quit_requested_; }

    // --- low memory
    using LowMemoryHandler = std::function<void()>;
    void on_low_memory(LowMemoryHandler handler);                 // lives as long as the device
    void on_low_memory(Object& owner, LowMemoryHandler handler);  // skipped once the owner is destroyed
    // The handlers in the order they were added; those added meanwhile wait for the next warning.
    void raise_low_memory();
    std::size_t low_memory_handler_count() const { return handlers_.size(); }

    // --- focus
    bool focused() const { return focused_; }
    void set_focused(bool focused);
    using FocusHandler = std::function<void(bool focused)>;
    void on_focus_change(FocusHandler handler);                 // lives as long as the device
    void on_focus_change(Object& owner, FocusHandler handler);  // skipped once the owner is destroyed
    int focus_losses() const { return focus_losses_; }

    // --- rendering load
    int target_frame_rate() const { return target_frame_rate_; }
    void set_target_frame_rate(int fps);  // -1 (the platform's default) or 1..1000
    int quality_level() const { return quality_level_; }
    void set_quality_level(int level);    // clamped to 0..kQualityLevels-1, logged
    const std::string& quality_name() const { return quality_name(quality_level_); }
    static const std::string& quality_name(int level);
    // Frees what the engine's asset cache holds that nothing uses any more (see AssetCache).
    void unload_unused_assets();
    int unloads() const { return unloads_; }

    void begin_frame() override;
    void scene_unloading(Scene& scene) override;

private:
    struct Handler {
        LowMemoryHandler call;
        Ref<Object> owner;
        bool owned = false;
    };

    bool headless_;
    int system_mb_ = 0;
    int override_mb_ = 0;
    std::optional<int> scene_mb_;
    bool told_no_memory_ = false;
    int vibrations_ = 0;
    int sleep_timeout_ = kSystemSleep;
    bool back_pending_ = false;
    bool back_this_frame_ = false;
    PageOpener page_opener_;
    bool open_fails_ = false;
    bool quit_requested_ = false;
    std::vector<Handler> handlers_;
    struct FocusEntry {
        FocusHandler call;
        Ref<Object> owner;
        bool owned = false;
    };
    std::vector<FocusEntry> focus_handlers_;
    bool focused_ = true;
    int focus_losses_ = 0;
    int target_frame_rate_ = -1;
    int quality_level_ = kQualityLevels - 1;
    int unloads_ = 0;
};

}  // namespace bt
