#include "scenes/builder/save_notice.h"

#include "engine/ui/image.h"
#include "game/effects/SaveNotice.h"
#include "scenes/builder/ui_builder.h"

namespace bt::build {

namespace {
constexpr int kOverEverything = 30;  // canvases sort up to the loading screen's 10
}

void build_save_notice(Scene& scene) {
    Ui canvas = Ui::canvas(scene, "Save Notice Canvas", {1280.0f, 720.0f}, kOverEverything);
    Ui strip = canvas.child("Save_Notice").at({0.5f, 0.0f}, {0, 24}, {600, 38}).image("notice");
    strip.object().get_component<Image>()->raycast_target = false;  // a click goes to what is under it
    Ui label = strip.child("Label").fill().text(StoreHealth::kCannotSave, 22);
    SaveNotice& notice = canvas.add<SaveNotice>();
    notice.Strip = Ref<GameObject>(&strip.object());
    notice.Label = Ref<Text>(label.label());
    strip.active(false);
}

}  // namespace bt::build
