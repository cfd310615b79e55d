// AdOverlay: the adverts in the window. The advertising SDK's stand-in keeps what is on screen;
// the overlay draws it over the game (banners, then the full-screen advert), plays a shown
// video on (its reward is earned when the countdown ends), and takes the player's input where
// an advert is:
//
//   full-screen advert   every key, click, touch and pad event is the advert's, so the game
//                        under it gets none; the close button (a click or a tap on it, Escape,
//                        the back key, a pad's B) closes it, and for an app-open advert so does
//                        the bar back to the game; closing a video early earns nothing
//   banner               a click or a tap on it is the banner's (the SDK reports it opened)
//
// Without the SDK's service (a game built without adverts) the overlay draws and takes nothing.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include <glm/vec2.hpp>

#include "engine/ui/ui_rect.h"
#include "sdk/ads/ad_screen.h"

union SDL_Event;

namespace bt {
class Engine;
namespace ads {
class SimulatedAdSdk;
}
}  // namespace bt

namespace bt::frontend {

class AdCanvas;
class AdRenderer;

class AdOverlay {
public:
    using ToPixels = std::function<glm::vec2(glm::vec2)>;

    explicit AdOverlay(Engine& engine);
    ~AdOverlay();
    AdOverlay(const AdOverlay&) = delete;
    AdOverlay& operator=(const AdOverlay&) = delete;

    // The renderer and fonts, with a GL ES 3 context current. Input works without it.
    bool init(std::string& error);
    void set_to_pixels(ToPixels f) { to_pixels_ = std::move(f); }

    // At the start of a frame, before its events: takes the SDK's screen and plays the shown
    // video on. True when a full-screen advert has come up since the last frame (the game's
    // held keys and drags should be let go).
    bool begin_frame(glm::ivec2 viewport);
    // The part of the window clear of the notch and the home indicator, viewport pixels (empty:
    // all of it). Banners, the advert's card and its buttons stay inside it.
    void set_safe_area(const UiRect& safe) { safe_ = safe; }
    bool covers_game() const;
    // How far down from the top edge the shown banners reach (0 when none sits at the top), in
    // viewport pixels: the game's UI keeps clear of it.
    float top_band() const;
    // The full-screen advert's close button, viewport pixels; none while no full-screen advert is up.
    std::optional<UiRect> close_rect() const;

    // True when the event was the adverts' and the game must not see it.
    bool handle(const SDL_Event& e);

    void draw(glm::ivec2 viewport);
    int draw_calls() const;

private:
    enum class Target { None, Close, Proceed, Banner };
    struct Press {
        Target target = Target::None;
        uint64_t banner = 0;
    };

    ads::SimulatedAdSdk* sdk() const;
    double now() const;
    void refresh();
    Press target_at(glm::vec2 p) const;
    bool pointer_down(int64_t pointer, glm::vec2 p);
    bool pointer_up(int64_t pointer, glm::vec2 p);
    void close();

    Engine& engine_;
    ToPixels to_pixels_;
    std::unique_ptr<AdCanvas> canvas_;
    std::unique_ptr<AdRenderer> renderer_;
    ads::AdScreen screen_;
    glm::ivec2 viewport_{0};
    UiRect safe_;
    bool covered_ = false;
    std::map<int64_t, Press> pressed_;  // what each pointer went down on
};

}  // namespace bt::frontend
