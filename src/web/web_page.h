// WebPage: the page around the game. It reads the page's size and the machine's memory, opens
// outside pages in a new tab, and publishes the game's state as `window.barktown` for the
// page's scripts and tests:
//   { scene: "menu" | "destruction" | "quest", frames, ready, advert, storeSyncs, store: { key: value },
//     buttons: { "/Canvas/Main Menu/Play": [x, y], ... },
//     renderScale, renderSize: [w, h], canvasSize: [w, h], qualityDrop }
// `ready` turns true with the first frame drawn in the menu; `advert` is true while a
// full-screen advert covers the game; `store` holds the values of a few stored keys as of the
// last finished sync to the browser's storage. `renderSize` is the 3D world's pixels, drawn at
// `renderScale` of its base size and stretched over the canvas's `canvasSize` device pixels,
// where the UI is drawn pixel for pixel; `qualityDrop` counts the quality steps the frame times
// took off.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <glm/vec2.hpp>

namespace bt::web {

struct PageState {
    std::string scene;
    int frames = 0;
    bool ready = false;
    bool advert = false;
    int store_syncs = 0;
    std::map<std::string, int> store;
    // The buttons a click reaches now, by hierarchy path, at their middle in CSS pixels: a script
    // driving the page presses them by name, wherever the layout puts them.
    std::vector<std::pair<std::string, glm::vec2>> buttons;
    float render_scale = 1.0f;
    glm::ivec2 render_size{0};
    glm::ivec2 canvas_size{0};
    int quality_drop = 0;
};

class WebPage {
public:
    static glm::ivec2 inner_size();  // the page's size in CSS pixels
    // The machine's memory as the browser tells it (the heap's size says nothing of it).
    static std::optional<int> device_memory_mb();
    static void publish(const PageState& state);
    static bool open_tab(const std::string& address, std::string& why);
    static void hide_loading_note();  // the page's own note shown while the files download
    static void show_note(const std::string& text);  // a line of text over the page's middle
};

}  // namespace bt::web
