/*
 * Builds scene 0, the menu, entirely in code: the services it needs, a world with one stand per
 * dog, and the UI screens over it. build_menu creates the service objects first, then a
 * MenuBuilder whose methods make the screens and store pointers to them in the
 * Menus_Script_Handler, ConsentQuestion and Dog_Selection components. Nothing here switches
 * between screens. Buttons carry the name of an operation and the component to run it on, and
 * those components show and hide the objects they were handed. Order matters throughout, because
 * later children draw over earlier ones and some steps use pointers set by earlier steps.
 */
#include "scenes/menu_scene.h"

#include "scenes/prefabs/dog_prefab.h"

#include <memory>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/store/settings_store.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_settings.h"
#include "engine/ui/image.h"
#include "engine/ui/modal_panel.h"
#include "game/ads/ConsentQuestion.h"
#include "game/ads/ConsentScript.h"
#include "game/core/optimization.h"
#include "game/effects/TransitionTween.h"
#include "game/effects/TweenManager.h"
#include "game/menu/Dog_Selection.h"
#include "game/menu/LevelDoneMarks.h"
#include "game/menu/LockNotice.h"
#include "game/menu/Menus_Script_Handler.h"
#include "game/menu/MyStoreHandler.h"
#include "game/menu/NotEnough.h"
#include "game/core/SoundPanel.h"
#include "scenes/builder/sound_panel.h"
#include "scenes/builder/dog_textures.h"
#include "scenes/builder/loading_paw.h"
#include "scenes/builder/page_notice.h"
#include "scenes/builder/save_notice.h"
#include "scenes/builder/balance_looks.h"
#include "scenes/builder/ui_builder.h"
#include "scenes/menu/adverts.h"
#include "scenes/menu/level_tiles.h"
#include "scenes/menu/quest_levels.h"
#include "scenes/menu/timed_effects.h"
#include "scenes/prefabs/sound_manager_prefab.h"

using bt::build::Ui;

namespace {

constexpr glm::vec2 kButton{260.0f, 80.0f};
constexpr glm::vec2 kSmallButton{180.0f, 80.0f};
// Used for both the stands and the lamps above them, so a change moves the two together.
constexpr float kStandSpacing = 4.0f;  // metres between the dogs' stands

// Makes a button whose press runs the operation `op` on `target`, passing `arg`. The operation is
// found by its text, so a misspelt name still compiles. The caption is a child that fills the
// button, and the button is returned so callers can keep its object or chain more onto it.
Ui labelled_button(Ui parent, std::string name, std::string label, glm::vec2 anchor, glm::vec2 size,
                   bt::Component& target, std::string_view op, const bt::Value& arg = {}) {
    Ui b = parent.child(std::move(name)).at(anchor, {0, 0}, size).button(target, op, arg);
    b.child("Label").fill().text(std::move(label), 26);
    return b;
}

// The same, placed `position` away from the anchor.
Ui labelled_button(Ui parent, std::string name, std::string label, glm::vec2 anchor, glm::vec2 position, glm::vec2 size,
                   bt::Component& target, std::string_view op) {
    // The compiler picks this overload when two sizes follow the anchor instead of one: the first
    // is the offset, the second the size. It takes no argument for the operation.
    Ui b = parent.child(std::move(name)).at(anchor, position, size).button(target, op);
    b.child("Label").fill().text(std::move(label), 26);
    return b;
}

// Zero and negative prices both read "Free". dog_selection applies the same limit when it fills
// price_lines and when it decides whether a dog counts as owned, so the three must change
// together.
std::string price_text(int price) { return price > 0 ? "Price: " + std::to_string(price) + " gold" : "Free"; }

// Holds what the screen methods share while build_menu runs. It keeps references only, so it must
// not outlive that call; what lasts is the scene objects and the pointers written into the
// components.
struct MenuBuilder {
    bt::Scene& scene;
    const bt::GameContent& content;
    Menus_Script_Handler& menu;
    // Null until build_menu sets it. main_menu dereferences it for the Sound button, so it must be
    // set before that call.
    SoundPanel* sounds = nullptr;

    void main_menu(Ui canvas, ConsentQuestion& consent) {
        // Left active, so this is the screen the player sees first; the other screens this struct
        // builds start hidden.
        Ui screen = canvas.child("Main Menu").fill();
        menu.main_menu_screen = &screen.object();
        // The dog on its stand fills the middle: the title and Play stand to its left.
        screen.child("Title").at({0.2f, 0.7f}, {0, 0}, {440, 110}).text("Barktown", 68);
        labelled_button(screen, "Play", "Play", {0.2f, 0.45f}, {300, 110}, menu, "playButton");
        labelled_button(screen, "Rate Us", "Rate", {0.2f, 0.12f}, kSmallButton, menu, "rateUSButton");
        labelled_button(screen, "More Apps", "More games", {0.35f, 0.12f}, kSmallButton, menu, "moreAppsButton");
        labelled_button(screen, "Privacy", "Privacy", {0.5f, 0.12f}, kSmallButton, menu, "privacyButton_Click");
        labelled_button(screen, "Social", "Follow us", {0.65f, 0.12f}, kSmallButton, menu, "Facebook");
        // The target is the consent component, not the menu, so the same question panel serves the
        // first start and later changes of mind.
        labelled_button(screen, "Ad Choices", "Ad choices", {0.8f, 0.12f}, kSmallButton, consent, "openQuestion");
        labelled_button(screen, "Cross Promo", "New game!", {0.9f, 0.85f}, kSmallButton, menu, "tamsel_cp");
        labelled_button(screen, "Sound", "Sound", {0.2f, 0.28f}, kSmallButton, *sounds, "open");
    }

    void mode_selection(Ui canvas) {
        Ui screen = canvas.child("Mode Selection").fill().active(false);
        menu.Mode_Selections = &screen.object();
        screen.child("Title").at({0.5f, 0.85f}, {0, 0}, {800, 100}).text("Choose a mode", 48);
        labelled_button(screen, "Mode 1", "Quest chain", {0.25f, 0.5f}, {300, 200}, menu, "Select_Mode1");
        labelled_button(screen, "Mode 2", "Destruction", {0.5f, 0.5f}, {300, 200}, menu, "Select_Mode2");
        labelled_button(screen, "Mode 3", "Quest levels", {0.75f, 0.5f}, {300, 200}, menu, "selected_Mode3");
        labelled_button(screen, "Back", "Back", {0.08f, 0.9f}, kSmallButton, menu, "backbutton_Modeselection");
    }

    void level_list(Ui canvas, LockNotice& notice) {
        Ui screen = canvas.child("Level Selection").fill().active(false);
        menu.level_selection = &screen.object();
        // Added while the list is hidden: its marks are set each time the list opens.
        auto& done = screen.add<LevelDoneMarks>();
        // Worked through: a stored 4 means levels 1 to 3 are finished, hence the offset of -1.
        // With nothing stored, the default 1 and the offset come to 0, so a new player has no
        // finished levels.
        done.progressKey = "unlockLevel_mode2";  // one past the levels finished
        done.progressDefault = 1;
        done.doneOffset = -1;
        screen.child("Title").at({0.5f, 0.9f}, {0, 0}, {800, 100}).text("Destruction levels", 48);
        Ui levels = screen.child("Levels").at({0.5f, 0.5f}, {0, 0}, {1000, 360});
        // Just the level tiles go under this parent, in level order; the title and the other
        // buttons hang on the screen itself. Keep it so, since this object is what the menu is
        // given to reach the tiles.
        menu.levelParent_Mode1 = &levels.object();
        for (int n = 1; n <= Menus_Script_Handler::kMaxLevel; ++n) {
            // Five tiles to a row. Level 7 gives column 1 and row 1, so it sits at x 0.3, y 0.25.
            // The layout has room for two rows: a level 11 would get column 0 and y 0.25, right on
            // top of level 6.
            const int col = (n - 1) % 5, row = (n - 1) / 5;
            Ui button = levels.child("Level " + std::to_string(n))
                            .at({0.1f + 0.2f * static_cast<float>(col), row == 0 ? 0.75f : 0.25f}, {0, 0}, {160, 160})
                            .button(menu, "PlayLevel", n)
                            .interactable(false);
            // The lock is the first child: while it shows, the level is locked.
            bt::build::menu::tile_lock(button, {80, 80}, notice, "Finish level " + std::to_string(n - 1) + " to unlock");
            // Added after the lock to keep the lock as child 0. At 0.15 of the tile's height the
            // number stays below the lock picture, so it can be read on a locked tile too.
            button.child("Number").at({0.5f, 0.15f}, {0, 0}, {150, 40}).text(std::to_string(n), 32);
            done.marks.emplace_back(&bt::build::menu::done_mark(button, {0.84f, 0.84f}).object());
            // A looping pulse between 1.15 and normal size. It is added switched off, so a tile
            // stays still until other code enables its tween.
            auto& pulse = button.add<TweenManager>();
            pulse.isPosition = false;
            pulse.isScale = true;
            pulse.isScaleLoop = true;
            pulse.startScale = 1.15f;
            pulse.endScale = 1.0f;
            pulse.duration = 0.6f;
            pulse.set_enabled(false);
        }
        Ui video = labelled_button(screen, "Rewarded Video", "Watch to unlock", {0.81f, 0.1f}, {300, 80}, menu,
                                   "showRewardedAd");
        menu.rewardedAdsButton = &video.object();
        labelled_button(screen, "Back", "Back", {0.08f, 0.9f}, kSmallButton, menu, "backButton_levelselection");
    }

    // Separate from dog_selection so that build_menu can add the Dog_Selection component to the
    // panel while it is already hidden, and then pass that component in to be filled.
    Ui dog_panel(Ui canvas) {
        Ui panel = canvas.child("Dog Selection").fill().active(false);
        menu.Dog_Selection_Panel = &panel.object();
        return panel;
    }

    // The panel's UI and the stands in the world; `dogs` is the panel's component.
    void dog_selection(Ui panel, Dog_Selection& dogs, bt::GameObject& camera) {
        dogs.cameraObject = &camera;
        // The gold balance with the picture and caption every screen gives gold, inside the pill.
        Ui gold = panel.child("Gold").at({0.88f, 0.92f}, {0, 0}, {240, 60}).image("gold");
        // The "0" is a placeholder; Dog_Selection gets the label below and can write the balance
        // into it. Right alignment keeps the last digit in place as the number grows.
        Ui amount = gold.child("Amount").at({0.5f, 0.5f}, {40, 0}, {120, 60}).text("0", 32, bt::TextAlignment::MiddleRight);
        dogs.GoldCoinstext = amount.label();
        gold.child("Caption").at({0.0f, 0.5f}, {96, 0}, {70, 40}).text(bt::build::kGoldLook.caption, 22);
        Ui coin = gold.child("Coin").at({0.0f, 0.5f}, {34, 0}, {44, 44}).image(bt::build::kGoldLook.sprite, bt::build::kGoldLook.tint);
        // The coin is decoration, so it is taken out of the press test and does not catch presses
        // meant for something else.
        coin.object().get_component<bt::Image>()->raycast_target = false;

        Ui cards = panel.child("Cards").at({0.18f, 0.5f}, {0, 0}, {320, 380});
        // What a locked dog costs: shown only while the dog on the stand is locked. Its
        // requirement badge sits here, clear of the lock floating above the dog.
        Ui price = panel.child("Price").at({0.5f, 0.14f}, {0, 0}, {340, 150}).image("panel");
        Ui badges = price.child("Badges").at({0.5f, 0.78f}, {0, 0}, {320, 44});
        // The stands are scene objects, not children of the panel, so hiding the panel leaves them
        // standing. That is how the main menu can show a dog too.
        auto stands_root = &scene.create_object("Dog Stands");
        // One texture per dog, in the order of content.dogs: the loop below reads coats[i] with
        // the dog's index and does no range check.
        const auto coats = bt::build::make_dog_textures(content);
        // The meshes and the stand and lock materials are made once and shared by the whole row,
        // so recolouring one padlock's material recolours them all. The stand is 0.3 m high around
        // its origin, which puts its top at 0.15, the height the dog is placed at.
        const bt::MeshPtr stand_mesh = bt::Mesh::cylinder(1.2f, 0.3f);
        // A padlock over a locked dog: a body and a shackle of three bars.
        const bt::MeshPtr lock_body_mesh = bt::Mesh::box({0.56f, 0.44f, 0.24f});
        const bt::MeshPtr shackle_side = bt::Mesh::cylinder(0.055f, 0.28f, 12);
        const bt::MeshPtr shackle_top = bt::Mesh::cylinder(0.055f, 0.4f, 12);
        auto stand_material = std::make_shared<bt::Material>("Stand");
        stand_material->color = {0.55f, 0.55f, 0.6f, 1.0f};
        auto lock_material = std::make_shared<bt::Material>("Lock");
        lock_material->color = {0.95f, 0.75f, 0.2f, 1.0f};

        // Dog_Selection's lists run in parallel: entry i of each belongs to dog i. Every pass must
        // therefore add exactly one entry to each list, even where a dog has nothing to show.
        for (std::size_t i = 0; i < content.dogs.size(); ++i) {
            const bt::DogContent& dog = content.dogs[i];
            Ui card = cards.child("Card " + dog.name).fill().image("card").active(false);
            // The first text names the child object and also steers the loop below, which gives
            // "Name" a larger font and treats "Price" specially.
            const std::pair<const char*, std::string> lines[] = {
                {"Name", dog.name},
                {"Speed", "Speed " + std::to_string(dog.speed)},
                {"Health", "Health " + std::to_string(dog.health)},
                {"Power", "Power " + std::to_string(dog.power)},
                {"Price", price_text(dog.price)},
            };
            // Five lines, 0.17 apart, at heights 0.85, 0.68, 0.51, 0.34 and 0.17. A sixth would
            // land at 0, on the card's bottom edge.
            float y = 0.85f;
            for (const auto& [name, value] : lines) {
                // The names are plain C strings, so one side is made a std::string to compare the
                // text; a bare == would compare addresses.
                Ui line = card.child(name).at({0.5f, y}, {0, 0}, {300, 50}).text(value, name == std::string("Name") ? 40 : 28);
                // A paid dog's line is stored so that it can be changed later. A free dog adds an
                // empty reference instead, which keeps the list in step with the dog index.
                if (name == std::string("Price") && dog.price > 0) dogs.price_lines.emplace_back(&line.object());
                else if (name == std::string("Price")) dogs.price_lines.emplace_back();  // a free dog keeps "Free"
                y -= 0.17f;
            }
            dogs.characters_stats.emplace_back(&card.object());
            Ui badge = badges.child("Badge " + dog.name).fill().text(dog.badge, 28).active(false);
            dogs.Badges_required.emplace_back(&badge.object());
            dogs.Coins_Required.push_back(dog.price);

            // The stand, the dog on it, its lock above, and where the camera stands to look at it.
            bt::GameObject& stand = stands_root->create_child("Stand " + dog.name);
            // Stands line up along x from the origin: dog 2 is at x = 8. This must come before the
            // camera point is aimed below, which reads the stand's world position.
            stand.transform().set_position({kStandSpacing * static_cast<float>(i), 0, 0});
            stand.add_component<bt::MeshRenderer>().mesh = stand_mesh;
            stand.get_component<bt::MeshRenderer>()->material = stand_material;
            bt::GameObject& model = stand.create_child("Dog " + dog.name);
            model.transform().set_local_position({0, 0.15f, 0});  // on the stand's top
            model.transform().set_local_euler_angles({0, 200, 0});  // three-quarters to the camera
            model.transform().set_local_scale(glm::vec3(1.6f));
            // Unlike the stand and the lock, each dog needs its own material, because each carries
            // a different coat texture.
            auto coat = std::make_shared<bt::Material>("Dog " + dog.name);
            coat->set_main_texture(coats[i]);
            build_dog_model(model, coat);
            dogs.characters.emplace_back(&model);
            bt::GameObject& lock = stand.create_child("Lock");
            lock.transform().set_local_position({0, 2.15f, 0});
            lock.transform().set_local_euler_angles({0, 90, 0});  // its face to the camera point
            // Adds one bar or block to this dog's lock. `roll` turns it about z, which lays an
            // upright cylinder on its side.
            const auto lock_part = [&](const char* name, const bt::MeshPtr& mesh, glm::vec3 at, float roll) {
                bt::GameObject& part = lock.create_child(name);
                part.transform().set_local_position(at);
                part.transform().set_local_euler_angles({0, 0, roll});
                auto& renderer = part.add_component<bt::MeshRenderer>();
                renderer.mesh = mesh;
                renderer.material = lock_material;
            };
            lock_part("Body", lock_body_mesh, {0, 0, 0}, 0);
            lock_part("Shackle Left", shackle_side, {-0.17f, 0.34f, 0}, 0);
            // Each side bar is 0.28 long around y 0.34, so it runs from 0.20 to 0.48. The body's
            // top is at 0.22, so the bars sink 0.02 into it and leave no gap.
            lock_part("Shackle Right", shackle_side, {0.17f, 0.34f, 0}, 0);
            // Rolled by 90 degrees, the 0.4 long bar spans x from -0.2 to 0.2, enough to cap both
            // side bars at 0.17 either way.
            lock_part("Shackle Top", shackle_top, {0, 0.48f, 0}, 90);
            // A dog already owned (or free) shows no lock, even before the dog panel opens.
            const bool owned = dog.price <= 0 ||
                               bt::Engine::get().store().get_int(Dog_Selection::unlock_key(static_cast<int32_t>(i)), 0) == 1;
            lock.set_active(!owned);
            dogs.locks.emplace_back(&lock);
            bt::GameObject& point = stand.create_child("Camera Point");
            // Five metres in front of the stand and 1.6 m up. Aimed at 0.8 m above the stand's
            // origin, the view tilts down by about 9 degrees.
            point.transform().set_local_position({0, 1.6f, -5.0f});
            point.transform().look_at(stand.transform().position() + glm::vec3(0, 0.8f, 0));
            dogs.CameraTransform.push_back(TransitionTween{bt::Ref<bt::GameObject>(&point), 1.0f});
        }
        // With no dogs in the content the list is empty and front() would be undefined, so the
        // camera then stays where it was. Otherwise it starts on the first dog, which is the view
        // behind the main menu.
        if (!dogs.CameraTransform.empty()) {
            const bt::Transform& first = dogs.CameraTransform.front().endingTransform->transform();
            camera.transform().set_position_and_rotation(first.position(), first.rotation());
        }

        // The arrows flank the dog on its stand, clear of it.
        Ui next = labelled_button(panel, "Next", ">", {0.66f, 0.5f}, {80, 100}, dogs, "next");
        // A second operation on the same button, as with Select below: a press runs "next" and
        // "Next". The names differ only in case and are two separate operations, so neither line
        // is a repeat.
        next.button(dogs, "Next");
        dogs.next_btn = &next.object();
        Ui previous = labelled_button(panel, "Previous", "<", {0.345f, 0.5f}, {80, 100}, dogs, "previous");
        previous.button(dogs, "Previous");
        dogs.previous_btn = &previous.object();
        // Stores the dog, then the menu loads the game scene.
        Ui select = labelled_button(panel, "Select", "Select", {0.7f, 0.12f}, kButton, dogs, "select_button");
        select.button(menu, "Select_Dog");
        dogs.select_btn = &select.object();
        Ui video = labelled_button(panel, "Video", "Watch to unlock", {0.88f, 0.12f}, kButton, dogs, "show_rewarded");
        dogs.video_btn = &video.object();
        // A child of the price box, so it appears and disappears with it and cannot be pressed
        // while the box is hidden.
        labelled_button(price, "Buy", "Buy with gold", {0.5f, 0.3f}, {240, 64}, dogs, "Buy");
        // The whole box is handed over, so switching this one object covers the badges and the Buy
        // button together.
        dogs.Dog_Price = &price.object();
        labelled_button(panel, "Back", "Back", {0.08f, 0.9f}, kSmallButton, menu, "backButton_Dogselection");

        // A child of the panel, so closing the panel ends its countdown too.
        Ui notice = panel.child("Not Enough Coins").at({0.5f, 0.5f}, {0, 0}, {520, 140}).image("notice").active(false);
        notice.child("Label").fill().text("Not enough gold for this dog", 32);
        notice.add<NotEnough>();
        dogs.NotEnoughCoins = &notice.object();
    }

    // Asked at the first start (under the loading overlay until it lifts) and from the main
    // menu's Ad choices: personalised adverts or not, the privacy policy a tap away.
    void consent_question(Ui canvas, ConsentQuestion& consent) {
        // The dim picture covers the whole screen and the ModalPanel below keeps presses from the
        // screens under it. Built hidden; the consent component gets the panel to show it.
        Ui panel = canvas.child("Consent").fill().image("dim", {0, 0, 0, 0.45f}).active(false);
        panel.add<bt::ModalPanel>();
        consent.questionPanel = &panel.object();
        // The box is a sibling of the texts and buttons, not their parent, so it must be created
        // before them to be drawn behind them.
        panel.child("Box").at({0.5f, 0.5f}, {0, 0}, {820, 460}).image("dialog");
        panel.child("Title").at({0.5f, 0.5f}, {0, 170}, {760, 60}).text("Adverts that suit you?", 40);
        panel.child("Question")
            .at({0.5f, 0.5f}, {0, 70}, {740, 120})
            .text("Barktown is free because it shows adverts. May our advert partners choose them for you "
                  "from what they know of your device and your play? You see as many adverts either way.",
                  24);
        // Empty at first; the consent component holds this label and fills in the text.
        Ui choice = panel.child("Choice").at({0.5f, 0.5f}, {0, -20}, {740, 40}).text("", 22);
        consent.choiceText = choice.label();
        labelled_button(panel, "Yes", "Yes, personalised", {0.5f, 0.5f}, {-180, -100}, {320, 80}, consent,
                        "acceptPersonalised");
        labelled_button(panel, "No", "No thanks", {0.5f, 0.5f}, {180, -100}, {320, 80}, consent, "declinePersonalised");
        // Goes to the menu's handler, the same operation as the main menu's Privacy button, while
        // the two answers above go to the consent component.
        labelled_button(panel, "Privacy", "Privacy policy", {0.5f, 0.5f}, {0, -185}, {260, 80}, menu,
                        "privacyButton_Click");
    }

    // Over the whole screen, dimming it: while it shows, only its buttons take clicks.
    void exit_dialog(Ui canvas) {
        Ui dialog = canvas.child("Exit Dialog").fill().image("dim", {0, 0, 0, 0.45f}).active(false);
        dialog.add<bt::ModalPanel>();
        menu.Exit_screen = &dialog.object();
        dialog.child("Box").at({0.5f, 0.5f}, {0, 0}, {600, 320}).image("dialog");
        dialog.child("Question").at({0.5f, 0.5f}, {0, 60}, {560, 80}).text("Leave Barktown?", 40);
        labelled_button(dialog, "Yes", "Yes", {0.5f, 0.5f}, {-120, -80}, {200, 80}, menu, "ExitYes");
        labelled_button(dialog, "No", "No", {0.5f, 0.5f}, {120, -80}, {200, 80}, menu, "ExitNo");
    }

    void loading_overlay(Ui canvas) {
        // Last on the canvas: drawn over every screen.
        Ui overlay = canvas.child("Loading").fill().image("loading", {0.05f, 0.05f, 0.08f, 1.0f}).active(false);
        // The overlay's background is opaque and nearly black, so the label is set to a light
        // colour to be readable.
        overlay.child("Label").at({0.5f, 0.2f}, {0, 0}, {600, 80}).text("Loading...", 40).label()->color = {0.92f, 0.92f, 0.96f, 1};
        loading_paw(overlay, {0.5f, 0.38f}, {0, 0});
        menu.loadingScreenObject = &overlay.object();
    }

    void world(bt::GameObject& camera_object) {
        auto& camera = camera_object.add_component<bt::Camera>();
        camera_object.set_tag(bt::Camera::kMainCameraTag);
        camera.field_of_view = 50.0f;
        // The menu keeps a pointer to this camera; dog_selection later places the same object at
        // the first dog's camera point.
        menu._cam = &camera;

        bt::GameObject& sun = scene.create_object("Sun");
        auto& sunlight = sun.add_component<bt::Light>();
        sunlight.light_type = bt::LightType::Directional;
        sun.transform().set_euler_angles({50, -30, 0});
        // One lamp for every third stand: dogs 0, 3 and 6 get theirs at x = 0, 12 and 24. With a
        // range of 8 m, neighbouring lamps overlap, so the two stands between them are lit as
        // well.
        for (std::size_t i = 0; i < content.dogs.size(); i += 3) {
            bt::GameObject& lamp = scene.create_object("Point Light " + std::to_string(menu.point_lights.size()));
            // A negative z is the camera's side of the row, so the lamps light the dogs' fronts
            // from above.
            lamp.transform().set_position({kStandSpacing * static_cast<float>(i), 3.5f, -1.5f});
            auto& light = lamp.add_component<bt::Light>();
            light.light_type = bt::LightType::Point;
            light.color = {1.0f, 0.9f, 0.75f, 1.0f};
            light.range = 8.0f;
            menu.point_lights.emplace_back(&lamp);
        }

        auto sky = std::make_shared<bt::Material>("Menu Sky", bt::Shading::Sky);
        sky->color = {0.45f, 0.65f, 0.95f, 1.0f};
        sky->set_float("_Rotation", 0.0f);
        // The settings pointer can be null; the menu is then built without a sky.
        if (bt::RenderSettings* settings = bt::RenderSettings::current()) settings->skybox = sky;
    }
};

// Builds the whole scene in one pass. The service objects come first because the screens' buttons
// need the menu and consent components as targets. The world comes before the dog panel, and the
// loading overlay is the last screen put on the main canvas.
void build_menu(bt::Scene& scene, const bt::GameContent& content, const GameSounds& sounds) {
    build_sound_manager(scene, sounds);
    scene.create_object("optimization").add_component<optimization>();

    bt::GameObject& wallet_object = scene.create_object("MyStoreHandler");
    auto& wallet = wallet_object.add_component<MyStoreHandler>();
    // The amounts are copied out of the content, so the component has its own lists and does not
    // refer back to the content afterwards.
    wallet.totalRewardsPerLevel.assign(content.wallet.totalRewardsPerLevel.begin(), content.wallet.totalRewardsPerLevel.end());
    wallet.costOfProduct.assign(content.wallet.costOfProduct.begin(), content.wallet.costOfProduct.end());
    wallet.inMyStoreRewardedAds = content.wallet.inMyStoreRewardedAds;
    wallet.videoReward = content.wallet.videoReward;

    bt::build::menu::build_adverts(scene, content);  // before the consent step starts the SDK
    scene.create_object("ConsentScript").add_component<ConsentScript>();
    auto& consent = scene.create_object("ConsentQuestion").add_component<ConsentQuestion>();

    auto& menu = scene.create_object("Menus_Script_Handler").add_component<Menus_Script_Handler>();
    menu.rateUs_url = content.links.rate_page;
    menu.moreApps_url = content.links.developer_page;
    menu.privacy_url = content.links.privacy_page;
    menu.facebook_url = content.links.social_page;
    menu.crossPromo_url = content.links.cross_promo_page;

    bt::GameObject& camera = scene.create_object("Menu Camera");
    // The three references are filled in here and `sounds` stays null until the sound settings are
    // added below.
    MenuBuilder b{scene, content, menu};
    b.world(camera);

    Ui canvas = Ui::canvas(scene, "Canvas");
    b.sounds = &bt::build::add_sound_settings(canvas);
    // Its own canvas over the menu's, so the notice shows over whichever screen is up.
    Ui notice_canvas = Ui::canvas(scene, "Notice Canvas", {1280.0f, 720.0f}, 1);
    // Made before the level panels, because their locks are built with a reference to it.
    LockNotice& notice = bt::build::menu::build_lock_notice(notice_canvas);
    b.main_menu(canvas, consent);
    b.mode_selection(canvas);
    b.level_list(canvas, notice);
    bt::build::menu::build_quest_levels(canvas, menu, notice);
    Ui panel = b.dog_panel(canvas);
    // The component is added while the panel is hidden, so it does not start before dog_selection
    // has filled its lists.
    b.dog_selection(panel, panel.add<Dog_Selection>(), camera);
    bt::build::menu::build_timed_effects(scene);
    b.consent_question(canvas, consent);
    b.exit_dialog(canvas);
    bt::build::build_sound_panel(canvas, *b.sounds);
    b.loading_overlay(canvas);
    // Lives on the upper canvas too, so it shows over the menu's screens, full-screen ones
    // included.
    menu.pageNotice = bt::Ref<Notice>(&bt::build::build_page_notice(notice_canvas));
    bt::build::build_save_notice(scene);
}

}  // namespace

// Stores a builder that runs later, when the scene is loaded. It captures `content` and `sounds`
// by reference, so the caller must keep both alive for as long as the engine can load the menu;
// register_destruction_scene differs, taking its own copy of the content.
void register_menu_scene(bt::Engine& engine, const bt::GameContent& content, const GameSounds& sounds) {
    engine.register_scene(0, "Menu", [&content, &sounds](bt::Scene& scene) { build_menu(scene, content, sounds); });
}
