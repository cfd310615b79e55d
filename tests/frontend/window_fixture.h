// A game in a hidden window on the test display: the whole game installed (shipped content,
// an in-memory store), the window's loop driven frame by frame, and SDL events pushed into
// the window's queue as a player's would arrive.
#pragma once

#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <memory>
#include <string>

#include "app/animal_player_controls.h"
#include "app/game_setup.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/store/settings_store.h"
#include "frontend/windowed_game.h"
#include "scenes/content/content_loader.h"

namespace bt::test {

// Runs the installed game in a hidden SDL window, one frame at a time, with input sent through
// SDL's event queue. SetUp installs the game into a new engine and then builds the controls and
// the window on top of it. The input helpers fill in an event with the window's id and push it,
// and a later frame() lets the game take it up. The shipped content is loaded once per process and
// shared by all tests; if loading yields anything but a GameContent, std::get throws.
inline const GameContent& shipped_content() {
    static const GameContent c = std::get<GameContent>(load_content(shipped_content_dir()));
    return c;
}

struct WindowFixture : ::testing::Test {
    std::unique_ptr<Engine> engine;
    std::unique_ptr<AnimalPlayerControls> controls;
    std::unique_ptr<frontend::WindowedGame> game;

    void SetUp() override {
        Log::set_echo(false);
        engine = std::make_unique<Engine>();
        install_game(*engine, GameSetup{}, shipped_content());
        // A player who has answered the consent question: the menu opens without it.
        engine->store().set_int("ConsentValue", 2);
        controls = std::make_unique<AnimalPlayerControls>(*engine);
        game = std::make_unique<frontend::WindowedGame>(*engine, controls.get());
        frontend::WindowOptions options;
        options.hidden = true;
        std::string why;
        ASSERT_TRUE(game->open(options, why)) << why << " (DISPLAY=" << (getenv("DISPLAY") ? getenv("DISPLAY") : "") << ")";
        game->set_paced(false);
    }
    void TearDown() override {
        game.reset();
        controls.reset();
        engine.reset();
        Log::set_echo(true);
    }

    // Advances by a fixed 1/60 second, so ten frames are about 0.17 seconds of game time; false
    // means the loop should end.
    bool frame() { return game->frame(1.0 / 60); }

    void push(SDL_Event e) {
        e.common.timestamp = SDL_GetTicks();
        // SDL returns 1 when the event was queued, 0 when a filter dropped it and a negative value
        // on error.
        ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
    }
    void key(SDL_Scancode code, bool down) {
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.windowID = game->window().id();
        e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
        e.key.keysym.scancode = code;
        e.key.keysym.sym = SDL_GetKeyFromScancode(code);
        push(e);
    }
    // A full click takes two calls, down and then up, and the two may be at different points.
    void mouse_button(glm::vec2 p, bool down) {
        SDL_Event e{};
        e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        e.button.windowID = game->window().id();
        e.button.button = SDL_BUTTON_LEFT;
        e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
        e.button.clicks = 1;
        e.button.x = static_cast<Sint32>(p.x);
        e.button.y = static_cast<Sint32>(p.y);
        push(e);
    }
    void mouse_drag_to(glm::vec2 p) {
        SDL_Event e{};
        e.type = SDL_MOUSEMOTION;
        e.motion.windowID = game->window().id();
        e.motion.state = SDL_BUTTON_LMASK;
        e.motion.x = static_cast<Sint32>(p.x);
        e.motion.y = static_cast<Sint32>(p.y);
        push(e);
    }
    // `p` in screen pixels; fingers arrive in 0..1 of the window.
    void finger(Uint32 type, SDL_FingerID id, glm::vec2 p) {
        glm::ivec2 size = game->window().window_size();
        SDL_Event e{};
        e.type = type;
        e.tfinger.touchId = 1;
        e.tfinger.fingerId = id;
        // For example x = 320 in a window 640 wide arrives as 0.5.
        e.tfinger.x = p.x / size.x;
        e.tfinger.y = p.y / size.y;
        e.tfinger.windowID = game->window().id();
        push(e);
    }
};

}  // namespace bt::test
