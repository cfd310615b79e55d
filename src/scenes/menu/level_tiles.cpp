/*
 * Builds the lock, the tick and the notice used by the menu's level tiles. One notice serves many
 * locks: each lock's button hands its own reason text to the notice's show_reason, so the notice
 * has to exist before the first lock is made.
 */
#include "scenes/menu/level_tiles.h"

#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace bt::build::menu {

namespace {

constexpr glm::vec4 kDoneGreen{0.18f, 0.62f, 0.26f, 1.0f};
constexpr glm::vec4 kClear{0.0f};  // takes clicks, draws nothing

void no_clicks(Ui& element) {
    if (auto* image = element.object().get_component<Image>()) image->raycast_target = false;
}

}  // namespace

Ui tile_lock(Ui tile, glm::vec2 icon, LockNotice& notice, std::string reason) {
    Ui lock = tile.child("Lock").fill().image("", kClear).button(notice, "show_reason", Value(std::move(reason)));
    Ui picture = lock.child("Icon").at({0.5f, 0.5f}, {0, 0}, icon).image("lock");
    // The picture lets clicks through to the lock beneath it, which carries the button; otherwise
    // a press on the icon could miss it.
    no_clicks(picture);
    return lock;
}

Ui done_mark(Ui tile, glm::vec2 anchor) {
    Ui mark = tile.child("Done").at(anchor, {0, 0}, {40, 40}).image("tick", kDoneGreen).active(false);
    no_clicks(mark);
    return mark;
}

LockNotice& build_lock_notice(Ui canvas) {
    Ui notice = canvas.child("Lock Notice").at({0.5f, 0.1f}, {0, 0}, {560, 70}).image("notice").group().active(false);
    no_clicks(notice);
    auto& component = notice.add<LockNotice>();
    component.label = notice.child("Label").fill().text("", 28).label();
    return component;
}

}  // namespace bt::build::menu
