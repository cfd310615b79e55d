// WebPage: the page around the game. It reads the page's size and the machine's memory, opens
// outside pages in a new tab, and publishes the game's state as `window.barktown` for the
// page's scripts and tests:
//   { scene: "menu" | "destruction" | "quest", frames, ready, advert, away, storeSyncs, store: { key: value },
//     saveNotice, buttons: { "/Canvas/Main Menu/Play": [x, y], ... }, stick: [x, y, half width] | null,
//     advertClose: [x, y] | null, dog: [x, y, z] | null, portrait, safeInsets: [l, t, r, b], gameTime,
//     renderScale, renderSize: [w, h], canvasSize: [w, h], qualityDrop }
// `ready` turns true with the first frame drawn in the menu; `advert` is true while a
// full-screen advert covers the game; `away` while the page is hidden or frozen; `store` holds
// the values of a few stored keys as of the last finished sync to the browser's storage;
// `saveNotice` is what the strip that says saves are failing shows, empty while it is hidden;
// `portrait` is true while the page is taller than wide and shows its "turn your phone" screen;
// `safeInsets` are the page's safe-area insets in CSS pixels, as the UI keeps clear of them.
// `renderSize` is the 3D world's pixels, drawn at `renderScale` of its base size and stretched
// over the canvas's `canvasSize` device pixels, where the UI is drawn pixel for pixel;
// `qualityDrop` counts the quality steps the frame times took off.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace bt::web {

struct PageState {
    std::string scene;
    int frames = 0;
    bool ready = false;
    bool advert = false;
    bool away = false;
    int store_syncs = 0;
    std::map<std::string, int> store;
    std::string save_notice;
    // The buttons a click reaches now, by hierarchy path, at their middle in CSS pixels: a script
    // driving the page presses them by name, wherever the layout puts them.
    std::vector<std::pair<std::string, glm::vec2>> buttons;
    // Where a finger steers: the on-screen stick's middle and half its width, CSS pixels.
    std::optional<glm::vec3> stick;
    std::optional<glm::vec2> advert_close;  // the full-screen advert's close button's middle, CSS pixels
    std::optional<glm::vec3> dog;           // the steered animal's position in the world, metres
    bool portrait = false;
    double game_time = 0;  // the engine's scaled seconds: they stand still while the world waits
    glm::vec4 safe_insets{0.0f};  // left, top, right, bottom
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
    // The edges the phone draws over (notch, rounded corners, home indicator) in CSS pixels:
    // left, top, right, bottom, from the page's CSS env(safe-area-inset-*).
    static glm::vec4 safe_insets();
    static void show_turn_screen(bool shown);  // the page's "turn your phone" screen
};

}  // namespace bt::web
