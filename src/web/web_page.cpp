#include "web/web_page.h"

#include <emscripten.h>

#include <nlohmann/json.hpp>

namespace bt::web {

namespace {
// clang-format off
EM_JS(int, js_inner_width, (), { return window.innerWidth | 0; });
EM_JS(int, js_inner_height, (), { return window.innerHeight | 0; });
// navigator.deviceMemory: the phone's or computer's memory in GB, rounded and capped at 8 by the
// browser; 0 where the browser does not tell.
EM_JS(int, js_device_memory_mb, (), {
    const gb = navigator.deviceMemory;
    return typeof gb === "number" && gb > 0 ? Math.round(gb * 1024) : 0;
});

// Merged into what is there, so the page's other scripts may add their own fields.
EM_JS(void, js_publish, (const char* json), {
    window.barktown = Object.assign(window.barktown || {}, JSON.parse(UTF8ToString(json)));
});

// The page it opens gets no hold on this one, nor learns where it came from. With "noopener"
// window.open gives null whether the tab opened or the browser blocked it, so there is nothing
// to tell apart.
EM_JS(void, js_open_tab, (const char* address), {
    window.open(UTF8ToString(address), "_blank", "noopener,noreferrer");
});

EM_JS(void, js_show_note, (const char* text), {
    const note = document.getElementById("status");
    if (!note) return;
    note.textContent = UTF8ToString(text);
    note.className = "";
});

// The shell's probe element is padded by env(safe-area-inset-*); 0 where there is none.
EM_JS(double, js_safe_inset, (int side), {
    const probe = document.getElementById("safe-area");
    if (!probe) return 0;
    const style = getComputedStyle(probe);
    const names = ["padding-left", "padding-top", "padding-right", "padding-bottom"];
    const px = parseFloat(style.getPropertyValue(names[side]));
    return isFinite(px) && px > 0 ? px : 0;
});

EM_JS(void, js_show_turn_screen, (int shown), {
    const turn = document.getElementById("turn");
    if (turn) turn.className = shown ? "" : "gone";
});

EM_JS(void, js_hide_loading_note, (), {
    const note = document.getElementById("status");
    if (note) note.className = "gone";
});
// clang-format on
}  // namespace

glm::ivec2 WebPage::inner_size() { return {js_inner_width(), js_inner_height()}; }

std::optional<int> WebPage::device_memory_mb() {
    const int mb = js_device_memory_mb();
    return mb > 0 ? std::optional<int>(mb) : std::nullopt;
}

void WebPage::publish(const PageState& state) {
    nlohmann::json page = {{"scene", state.scene},
                           {"frames", state.frames},
                           {"ready", state.ready},
                           {"advert", state.advert},
                           {"away", state.away},
                           {"storeSyncs", state.store_syncs},
                           {"saveNotice", state.save_notice},
                           {"store", state.store},
                           {"portrait", state.portrait},
                           {"gameTime", state.game_time},
                           {"safeInsets", {state.safe_insets.x, state.safe_insets.y, state.safe_insets.z, state.safe_insets.w}},
                           {"renderScale", state.render_scale},
                           {"renderSize", {state.render_size.x, state.render_size.y}},
                           {"canvasSize", {state.canvas_size.x, state.canvas_size.y}},
                           {"qualityDrop", state.quality_drop}};
    nlohmann::json buttons = nlohmann::json::object();
    for (const auto& [path, at] : state.buttons) buttons[path] = {at.x, at.y};
    page["buttons"] = std::move(buttons);
    page["stick"] = state.stick ? nlohmann::json{state.stick->x, state.stick->y, state.stick->z} : nlohmann::json();
    page["advertClose"] =
        state.advert_close ? nlohmann::json{state.advert_close->x, state.advert_close->y} : nlohmann::json();
    page["dog"] = state.dog ? nlohmann::json{state.dog->x, state.dog->y, state.dog->z} : nlohmann::json();
    js_publish(page.dump().c_str());
}

bool WebPage::open_tab(const std::string& address, std::string&) {
    js_open_tab(address.c_str());
    return true;
}

void WebPage::hide_loading_note() { js_hide_loading_note(); }

void WebPage::show_note(const std::string& text) { js_show_note(text.c_str()); }

glm::vec4 WebPage::safe_insets() {
    return {static_cast<float>(js_safe_inset(0)), static_cast<float>(js_safe_inset(1)), static_cast<float>(js_safe_inset(2)),
            static_cast<float>(js_safe_inset(3))};
}

void WebPage::show_turn_screen(bool shown) { js_show_turn_screen(shown ? 1 : 0); }

}  // namespace bt::web

