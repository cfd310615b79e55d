// WebApp: the game in a browser page. Built once the stored files are loaded; the browser then
// calls frame() once per animation frame (the main loop never blocks). Each frame: the window's
// events, a step of the real time since the last frame, the drawing, then the store's writes go
// to the browser's storage and the page sees the game's state.
#pragma once

#include <chrono>
#include <memory>
#include <string>

#include "web/web_page.h"
#include "web/web_storage.h"

namespace bt {
class Engine;
class DataDirLock;
class AnimalPlayerControls;
struct GameContent;
namespace frontend {
class WindowedGame;
class PortraitGuard;
}
}  // namespace bt

namespace bt::web {

class WebApp {
public:
    WebApp();
    ~WebApp();
    WebApp(const WebApp&) = delete;
    WebApp& operator=(const WebApp&) = delete;

    // Content, store, services, window and the menu; false with `error` set.
    bool start(const std::string& storage_error, std::string& error);
    // False once the game has quit.
    bool frame();

    Engine& engine() { return *engine_; }
    WebStorage& storage() { return storage_; }
    frontend::WindowedGame& game() { return *game_; }

private:
    void publish();
    void follow_page();  // the page's shape and safe-area insets, before the frame

    using Clock = std::chrono::steady_clock;
    Clock::time_point started_ = Clock::now();
    Clock::time_point last_;
    std::unique_ptr<DataDirLock> lock_;     // held while the store is open
    std::unique_ptr<GameContent> content_;  // before the engine, whose scenes read it
    std::unique_ptr<Engine> engine_;
    std::unique_ptr<AnimalPlayerControls> controls_;
    std::unique_ptr<frontend::WindowedGame> game_;
    std::unique_ptr<frontend::PortraitGuard> portrait_;
    WebStorage storage_;
    PageState page_;
    bool first_frame_ = true;
};

}  // namespace bt::web
