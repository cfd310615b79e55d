// WebPage: the page around the game. It reads the page's size, opens outside pages in a new
// tab, lets sound start with the player's first press (browsers keep audio shut until then),
// and publishes the game's state as `window.barktown` for the page's scripts and tests:
//   { scene: "menu" | "destruction" | "quest", frames, ready, storeSyncs, store: { key: value } }
// `ready` turns true with the first frame drawn in the menu; `store` holds the values of a
// few stored keys as of the last finished sync to the browser's storage.
#pragma once

#include <map>
#include <string>

#include <glm/vec2.hpp>

namespace bt::web {

struct PageState {
    std::string scene;
    int frames = 0;
    bool ready = false;
    int store_syncs = 0;
    std::map<std::string, int> store;
};

class WebPage {
public:
    static glm::ivec2 inner_size();  // the page's size in CSS pixels
    static void publish(const PageState& state);
    static bool open_tab(const std::string& address, std::string& why);
    static void start_audio_on_first_press();
};

}  // namespace bt::web
