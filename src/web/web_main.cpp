// The web build's entry: loads the stored files from the browser, then hands the game's frames
// to the browser's animation loop. main() returns at once; the page keeps running.
#include <emscripten.h>

#include <memory>
#include <string>

#include "engine/core/log.h"
#include "web/web_app.h"
#include "web/web_page.h"
#include "web/web_storage.h"
#include "web/web_tab_lock.h"

namespace {
std::unique_ptr<bt::web::WebApp> g_app;

// A page cannot close itself: when the game quits, the page says so.
void frame() {
    if (!g_app->frame()) {
        emscripten_cancel_main_loop();
        g_app.reset();
        bt::web::WebPage::show_note("Barktown has closed. Reload the page to play again.");
    }
}

void start() {
    bt::web::WebStorage::load([](const std::string& storage_error) {
        g_app = std::make_unique<bt::web::WebApp>();
        std::string error;
        if (!g_app->start(storage_error, error)) {
            bt::log("barktown: ", error);
            EM_ASM({ console.error("barktown: " + UTF8ToString($0)); }, error.c_str());
            g_app.reset();
            return;
        }
        emscripten_set_main_loop(frame, 0, false);
    });
}
}  // namespace

// The stored files are opened only by the one tab that holds the lock.
int main() {
    bt::web::WebTabLock::acquire(start);
    return 0;
}
