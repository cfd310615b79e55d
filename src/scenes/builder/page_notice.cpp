/*
 * Builds the strip and its label, gives the label to the Notice, then hides the strip. The
 * returned Notice therefore sits on an inactive object.
 */
#include "scenes/builder/page_notice.h"

namespace bt::build {

Notice& build_page_notice(const Ui& canvas) {
    Ui strip = canvas.child("Page_Notice").at({0.5f, 0.3f}, {0, 0}, {560, 90}).image("notice").group(1.0f);
    Ui label = strip.child("Label").fill().text(Notice::kPageNotOpened, 30);
    Notice& notice = strip.add<Notice>();
    notice.Label = Ref<Text>(label.object().get_component<Text>());
    strip.active(false);
    return notice;
}

}  // namespace bt::build
