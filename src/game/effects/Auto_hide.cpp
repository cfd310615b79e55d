/*
 * Swaps in a random picture on enable, then starts a routine that deactivates the object it runs
 * on. The picture step may give up early without affecting the hiding.
 */
#include "game/effects/Auto_hide.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/random.h"

BT_REFLECT(Auto_hide) { t.field("Slogan_sprites", &Auto_hide::Slogan_sprites).field("Slogan", &Auto_hide::Slogan); }

void Auto_hide::on_enable() {
    show_random_picture();
    start_routine(hide_later());
}

void Auto_hide::show_random_picture() {
    if (!Slogan) return;
    if (Slogan_sprites.empty()) {
        // The popup still hides itself; it just keeps the picture it has.
        bt::log("Auto_hide: ", game_object().name(), " has no pictures in Slogan_sprites; its image keeps \"",
                Slogan->sprite, "\"");
        return;
    }
    const auto count = static_cast<int32_t>(Slogan_sprites.size());
    // With three pictures the index must be 0, 1 or 2, so this relies on range() leaving out its
    // upper bound.
    Slogan->sprite = Slogan_sprites[static_cast<std::size_t>(bt::Random::range(0, count))];
    // Comes after the sprite change, since the size is taken from the current picture.
    Slogan->set_native_size();
}

bt::Routine Auto_hide::hide_later() {
    co_await bt::wait_seconds(kShownSeconds);
    game_object().set_active(false);
}
