// Auto_hide: a popup that hides itself. Each time it is shown it puts one of its pictures,
// chosen at random, into its image (at the picture's own size) and hides its object 1.2
// seconds of game time later, so a popup stays up while the game is stopped.
#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/reflect.h"
#include "engine/ui/image.h"

class Auto_hide : public bt::Component {
    BT_COMPONENT(Auto_hide, bt::Component)
public:
    static constexpr float kShownSeconds = 1.2f;  // game time

    std::vector<std::string> Slogan_sprites;  // the pictures to choose from
    bt::Ref<bt::Image> Slogan;                // optional: shows the chosen picture

protected:
    void on_enable() override;

private:
    void show_random_picture();
    bt::Routine hide_later();
};
