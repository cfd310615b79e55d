/*
 * Sets the padlock on each dog stand turning; it finds the stands by name, so it must run after
 * they are built and does nothing without them.
 */
#include "scenes/menu/timed_effects.h"

#include "game/effects/Rotate.h"

namespace bt::build::menu {

namespace {
// A full turn takes 360 / 60 = 6 seconds.
constexpr float kLockTurn = 60;  // degrees per real second
}  // namespace

void build_timed_effects(Scene& scene) {
    GameObject* stands = scene.find_root("Dog Stands");
    if (!stands) return;
    for (const auto& stand : stands->children())
        if (GameObject* lock = stand->find_child("Lock")) {
            auto& turn = lock->add_component<Rotate>();
            turn.rot = {0, kLockTurn, 0};
            turn.speed = 1;
        }
}

}  // namespace bt::build::menu
