#include "web/web_page.h"

#include <emscripten.h>

#include <nlohmann/json.hpp>

namespace bt::web {

namespace {
// clang-format off
EM_JS(int, js_inner_width, (), { return window.innerWidth | 0; });
EM_JS(int, js_inner_height, (), { return window.innerHeight | 0; });

EM_JS(void, js_publish, (const char* json), {
    window.barktown = JSON.parse(UTF8ToString(json));
});

// window.open gives null when the browser blocked the tab; the page it opens gets no hold on
// this one.
EM_JS(int, js_open_tab, (const char* address), {
    const tab = window.open(UTF8ToString(address), "_blank");
    if (tab === null) return 0;
    tab.opener = null;
    return 1;
});

// SDL's audio context starts suspended until the page is pressed; every context the page made
// is resumed on the first press or key.
EM_JS(void, js_start_audio_on_first_press, (), {
    const start = function() {
        const sdl = Module.SDL2;
        if (sdl && sdl.audioContext && sdl.audioContext.state === "suspended") sdl.audioContext.resume();
        if (sdl && sdl.audioContext && sdl.audioContext.state === "running") {
            window.removeEventListener("pointerdown", start, true);
            window.removeEventListener("keydown", start, true);
        }
    };
    window.addEventListener("pointerdown", start, true);
    window.addEventListener("keydown", start, true);
});
// clang-format on
}  // namespace

glm::ivec2 WebPage::inner_size() { return {js_inner_width(), js_inner_height()}; }

void WebPage::publish(const PageState& state) {
    nlohmann::json page = {{"scene", state.scene},
                           {"frames", state.frames},
                           {"ready", state.ready},
                           {"storeSyncs", state.store_syncs},
                           {"store", state.store}};
    js_publish(page.dump().c_str());
}

bool WebPage::open_tab(const std::string& address, std::string& why) {
    if (js_open_tab(address.c_str())) return true;
    why = "the browser did not open a tab";
    return false;
}

void WebPage::start_audio_on_first_press() { js_start_audio_on_first_press(); }

}  // namespace bt::web
