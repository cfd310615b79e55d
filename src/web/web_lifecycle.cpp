#include "web/web_lifecycle.h"

#include <emscripten.h>

#include <utility>

namespace bt::web {

namespace {
WebLifecycle::Handler& handler() {
    static WebLifecycle::Handler h;
    return h;
}
bool g_present = true;  // as the page's listeners last told it

// clang-format off
// A page frozen while hidden is still away when it resumes; "pageshow" and "resume" bring it
// back only as far as the other reasons allow.
EM_JS(void, js_watch_lifecycle, (), {
    if (Module.btLifecycle) return;
    const state = { hidden: document.visibilityState === "hidden", gone: false, frozen: false };
    const tell = () => _bt_page_presence(state.hidden || state.gone || state.frozen ? 0 : 1);
    document.addEventListener("visibilitychange", () => { state.hidden = document.visibilityState === "hidden"; tell(); });
    window.addEventListener("pagehide", () => { state.gone = true; tell(); });
    window.addEventListener("pageshow", () => { state.gone = false; tell(); });
    document.addEventListener("freeze", () => { state.frozen = true; tell(); });
    document.addEventListener("resume", () => {
        state.frozen = false;
        state.hidden = document.visibilityState === "hidden";
        tell();
    });
    Module.btLifecycle = state;
    tell();
});
// clang-format on
}  // namespace

void WebLifecycle::watch(Handler h) {
    handler() = std::move(h);
    if (handler()) js_watch_lifecycle();
}

}  // namespace bt::web

extern "C" EMSCRIPTEN_KEEPALIVE void bt_page_presence(int present) {
    const bool now = present != 0;
    if (now == bt::web::g_present) return;
    bt::web::g_present = now;
    if (bt::web::handler()) bt::web::handler()(now);
}
