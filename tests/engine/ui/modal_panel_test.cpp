// Modal panels in hit testing: a shown dialog takes every click, what lies above it still
// gets its own, and hiding or disabling it gives the screen under it back.
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/modal_panel.h"
#include "ui_fixture.h"

using namespace bt;
using bt::test::UiFixture;

namespace {

constexpr glm::vec2 centre{640, 360};
// Screen y points down, anchored positions up: OK at {0, -100} is at centre + (0, 100).
constexpr glm::vec2 left_of_dialog{240, 360};  // under the screen button, outside the dialog

// A screen with a full-width button, and over it a 400x300 dialog with an OK button.
class ModalHitTest : public UiFixture {
public:
    ModalHitTest() {
        behind = &add_button(canvas.game_object(), "Behind", {0, 0}, {1200, 600});
        // The dialog sits in a full-screen holder, as a screen's dialogs do.
        holder = &element(canvas.game_object(), "Holder", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}).game_object();
        RectTransform& d = box(*holder, "Dialog", {0, 0}, {400, 300});
        dialog = &d.game_object();
        dialog->add_component<Image>();
        modal = &dialog->add_component<ModalPanel>();
        ok = &add_button(*dialog, "OK", {0, -100}, {120, 60});
    }
    Button& add_button(GameObject& parent, const char* name, glm::vec2 position, glm::vec2 size) {
        RectTransform& r = box(parent, name, position, size);
        r.game_object().add_component<Image>();
        return r.game_object().add_component<Button>();
    }

    Button* behind = nullptr;
    GameObject* holder = nullptr;
    GameObject* dialog = nullptr;
    ModalPanel* modal = nullptr;
    Button* ok = nullptr;
    Button* none = nullptr;
};

TEST_F(ModalHitTest, ShownDialogTakesEveryClick) {
    EXPECT_EQ(ui.hit_test(centre + glm::vec2(0, 100)), ok);
    EXPECT_EQ(ui.hit_test(centre), nullptr);          // the dialog's own face
    EXPECT_EQ(ui.hit_test(left_of_dialog), nullptr);  // outside it, over the screen's button
    EXPECT_EQ(ui.click_at(left_of_dialog), nullptr);
    // Even a dialog with nothing to click, and no picture of its own, blocks what is under it.
    ok->game_object().set_active(false);
    dialog->get_component<Image>()->set_enabled(false);
    EXPECT_EQ(ui.hit_test(centre), nullptr);
    EXPECT_EQ(ui.hit_test(left_of_dialog), nullptr);
}

TEST_F(ModalHitTest, HiddenOrDisabledDialogGivesTheScreenBack) {
    struct Case {
        const char* what;
        void (*release)(GameObject& holder, GameObject& dialog, ModalPanel& modal);
        Button* ModalHitTest::*at_centre;  // what a click on the dialog's place reaches then
    };
    const Case cases[] = {
        {"dialog hidden", [](GameObject&, GameObject& d, ModalPanel&) { d.set_active(false); }, &ModalHitTest::behind},
        {"holder hidden", [](GameObject& h, GameObject&, ModalPanel&) { h.set_active(false); }, &ModalHitTest::behind},
        // Still drawn, no longer modal: its face takes a click on it, the rest is free.
        {"modal disabled", [](GameObject&, GameObject&, ModalPanel& m) { m.set_enabled(false); }, &ModalHitTest::none},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(ui.hit_test(left_of_dialog), nullptr);
        c.release(*holder, *dialog, *modal);
        EXPECT_EQ(ui.hit_test(left_of_dialog), behind);
        EXPECT_EQ(ui.hit_test(centre), this->*c.at_centre);
        EXPECT_EQ(ui.hit_test(centre + glm::vec2(0, 100)), modal->enabled() ? behind : ok);
        holder->set_active(true);
        dialog->set_active(true);
        modal->set_enabled(true);
    }
}

TEST_F(ModalHitTest, WhatIsDrawnAboveTheDialogStillTakesClicks) {
    // A later sibling (a toast, a loading overlay) and a canvas sorted above are over the dialog.
    Button& later = add_button(canvas.game_object(), "Later", {-400, 0}, {100, 100});
    Canvas& top = make_canvas("Top", 3);
    Button& on_top = add_button(top.game_object(), "OnTop", {400, 0}, {100, 100});
    EXPECT_EQ(ui.hit_test(left_of_dialog), &later);
    EXPECT_EQ(ui.hit_test(centre + glm::vec2(400, 0)), &on_top);
    EXPECT_EQ(ui.hit_test(centre + glm::vec2(-500, 250)), nullptr);  // under the dialog still blocked

    // A canvas sorted below is under the dialog: its buttons are blocked too.
    Canvas& low = make_canvas("Low", -1);
    Button& on_low = add_button(low.game_object(), "OnLow", {0, -300}, {100, 60});
    EXPECT_EQ(ui.hit_test(centre + glm::vec2(0, 300)), nullptr);
    modal->set_enabled(false);
    EXPECT_EQ(ui.hit_test(centre + glm::vec2(0, 300)), &on_low);
}

TEST_F(ModalHitTest, NestedDialogBlocksItsParentAndEarlierSiblings) {
    // A confirmation over a panel that is itself modal: only the confirmation answers.
    Button& panel_button = add_button(*dialog, "Panel Button", {100, 100}, {80, 60});
    RectTransform& c = box(*dialog, "Confirm", {0, 0}, {160, 80});
    c.game_object().add_component<ModalPanel>();
    Button& yes = add_button(c.game_object(), "Yes", {0, 0}, {60, 40});
    EXPECT_EQ(ui.hit_test(centre), &yes);
    EXPECT_EQ(ui.hit_test(centre + glm::vec2(100, -100)), nullptr);  // the panel's button is under it
    EXPECT_EQ(ui.hit_test(centre + glm::vec2(0, 100)), nullptr);    // and so is OK
    c.game_object().set_active(false);
    EXPECT_EQ(ui.hit_test(centre + glm::vec2(100, -100)), &panel_button);
    EXPECT_EQ(ui.hit_test(centre + glm::vec2(0, 100)), ok);
    EXPECT_EQ(ui.hit_test(left_of_dialog), nullptr);
}

}  // namespace
