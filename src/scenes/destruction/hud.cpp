// The destruction HUD: the task list, the coin counters, the slogans, the hit count, the coin
// effect and the on-screen controls, on the canvases "Canvas" and "Canvas_CF".
#include <glm/vec4.hpp>

#include "engine/core/lifetime.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "game/destruction/CollisionHandler.h"
#include "game/destruction/Gameplay_Script_Handler.h"
#include "game/destruction/ListCreator.h"
#include "game/destruction/Objective.h"
#include "game/effects/RectTweener.h"
#include "scenes/builder/balance_looks.h"
#include "scenes/destruction/destruction_parts.h"

namespace bt::build::destruction {

namespace {
constexpr glm::vec4 kPanelTint{0.0f, 0.0f, 0.0f, 0.45f};
constexpr glm::vec4 kWhite{1.0f};
constexpr glm::vec4 kStickTint{0.25f, 0.27f, 0.3f, 0.85f};  // with the sprite's light rim
constexpr glm::vec2 kTopLeft{0, 1}, kTopRight{1, 1}, kTopCentre{0.5f, 1}, kCentre{0.5f, 0.5f};
constexpr glm::vec2 kRowSize{340, 120};

// The row template of the task list: the Objective and its four parts.
void build_task_row(const Ui& templates, GameObject*& item) {
    Ui row = templates.child("Task_Row");
    row.at(kTopCentre, {0, 0}, kRowSize).image("task_row", {1, 1, 1, 0.85f});
    row.rect().pivot = {0.5f, 1.0f};  // hangs from the spawn point's top edge, 134 units a row
    auto& objective = row.add<Objective>();

    Ui status = row.child("Status").at({0, 0.5f}, {40, 0}, {56, 56}).image("tick", {0.3f, 0.85f, 0.3f, 1});
    Ui text = label(row, "Objective_Text", "", {0.5f, 0.7f}, {30, 0}, {250, 40}, 26);
    Ui bar = row.child("Progress_Bar").at({0.5f, 0.3f}, {10, 0}, {220, 24}).image("bar_back", {0.2f, 0.2f, 0.2f, 1});
    Ui fill = bar.child("Progress_Fill").fill().image("bar_fill", {0.2f, 0.7f, 1.0f, 1});
    Image& filler = *fill.object().get_component<Image>();
    filler.image_type = ImageType::Filled;
    filler.fill_method = FillMethod::Horizontal;
    filler.fill_origin = 0;
    filler.set_fill_amount(0);
    Ui progress = label(row, "Progress_Text", "0/0", {1, 0.3f}, {-36, 0}, {84, 34}, 25);

    objective.objectiveStatus = Ref<Image>(status.object().get_component<Image>());
    objective.objectiveText = Ref<Text>(text.label());
    objective.objectiveProgressFiller = Ref<Image>(&filler);
    objective.objectiveProgressText = Ref<Text>(progress.label());
    status.active(false);  // shown by the row refresh once the task is done
    item = &row.object();
}

// A popping image: scaled up from small each time a copy of it is shown.
void pop_in(Ui& image) {
    auto& pop = image.add<RectTweener>();
    pop.tweenType = TweenType::Scale;
    pop.startVector = glm::vec3(0.2f, 0.2f, 1);
    pop.endVector = glm::vec3(1);
    pop.duration = 0.3f;
    pop.ease = Ease::OutBack;
}

template <typename T>
Ref<T> ref_of(const Ui& ui) {
    return Ref<T>(ui.object().get_component<T>());
}
}  // namespace

Ui build_task_list(Scene& scene) {
    Ui canvas = Ui::canvas(scene, "Canvas");
    canvas.group(1);

    Ui panel = canvas.child("Tasks_Panel");
    // Drawn at 0.8 so that three rows end above the on-screen stick.
    panel.at(kTopLeft, {162, -212}, {380, 420}).image("panel", kPanelTint);
    panel.object().transform().set_local_scale({0.8f, 0.8f, 1.0f});
    Ui viewport = panel.child("Viewport");
    viewport.fill();
    Ui content = viewport.child("Content");
    RectTransform& c = content.rect();
    c.anchor_min = {0, 1};
    c.anchor_max = {1, 1};
    c.pivot = {0.5f, 1};
    c.size_delta = {0, 0};
    Ui spawn = content.child("SpawnPoint");
    spawn.at(kTopCentre, {0, -kRowSize.y * 0.5f - 7}, kRowSize);

    // The list itself stays on an always-shown object: the panel is hidden until the dog
    // spawns, and a hidden list would miss the level's announcement.
    Ui list_object = canvas.child("Task_List");
    list_object.fill();
    auto& list = list_object.add<ListCreator>();
    list.SpawnPoint = Ref<GameObject>(&spawn.object());
    list.content = Ref<RectTransform>(&c);

    Ui templates = canvas.child("Templates");
    GameObject* item = nullptr;
    build_task_row(templates, item);
    list.item = Ref<GameObject>(item);
    templates.active(false);
    panel.active(false);
    return canvas;
}

CoinEffect build_hud(Ui canvas, Scene& scene, Gameplay_Script_Handler& gsh) {
    GameObject& canvas_object = canvas.object();
    gsh.Canvas = Ref<CanvasGroup>(canvas_object.get_component<CanvasGroup>());
    gsh.Tasks_Panel = Ref<GameObject>(canvas_object.find_child("Tasks_Panel"));
    Ui templates(*canvas_object.find_child("Templates"));

    // The running total (the score) and this level's coins, which the level pays out as gold.
    Ui total = canvas.child("Total_Coins_obj");
    total.at(kTopRight, {-150, -50}, {240, 64}).image("coin_counter", kPanelTint);
    total.child("Icon").at({0, 0.5f}, {32, 0}, {48, 48}).image(kScoreLook.sprite, kScoreLook.tint);
    label(total, "Caption", kScoreLook.caption, {0, 0.5f}, {96, 0}, {80, 40}, 20).label()->color = {1, 1, 1, 1};
    // The score the level starts from, as the dog's hit handler reads it when the dog comes out,
    // so the objective dialog already shows it.
    gsh.Total_Coins = ref_of<Text>(label(total, "Total_Coins", std::to_string(CollisionHandler::start_score()), kCentre,
                                         {60, 0}, {110, 56}, 32));
    gsh.Total_Coins->color = {1, 1, 1, 1};
    Ui level = canvas.child("Levels_Coins_Obj");
    level.at(kTopRight, {-150, -124}, {240, 64}).image("coin_counter", kPanelTint);
    level.child("Icon").at({0, 0.5f}, {32, 0}, {44, 44}).image(kGoldLook.sprite, kGoldLook.tint);
    label(level, "Caption", kGoldWonCaption, {0, 0.5f}, {100, 0}, {100, 40}, 20).label()->color = {1, 1, 1, 1};
    gsh.Level_Coins = ref_of<Text>(label(level, "Level_Coins", "0", kCentre, {60, 0}, {110, 56}, 32));
    gsh.Level_Coins->color = {1, 1, 1, 1};
    Ui objective = canvas.child("Objective_Obj");
    objective.at(kTopLeft, {162, -24}, {304, 40}).image("caption", kPanelTint);
    label(objective, "Caption", "Tasks", kCentre, {0, 0}, {290, 36}, 26).label()->color = {1, 1, 1, 1};  // on the dark caption
    gsh.Total_Coins_obj = Ref<GameObject>(&total.object());
    gsh.Levels_Coins_Obj = Ref<GameObject>(&level.object());
    gsh.Objective_Obj = Ref<GameObject>(&objective.object());
    total.active(false);
    level.active(false);
    objective.active(false);

    // Slogans and hurt messages: each flash is a fresh copy of the template.
    Ui slogans = canvas.child("Slogan_panel");
    slogans.at({0.5f, 0.72f}, {0, 0}, {480, 120});
    Ui slogan = templates.child("Slogan");
    slogan.at(kCentre, {0, 0}, {460, 110}).image("slogan_woof", kWhite);
    label(slogan, "Text", "Woof! Smashing!", kCentre, {0, 0}, {440, 90}, 40);
    pop_in(slogan);
    Ui hurts = canvas.child("Hurt_panel");
    hurts.at({0.5f, 0.58f}, {0, 0}, {420, 100});
    Ui hurt = templates.child("Hurt_Slogan");
    hurt.at(kCentre, {0, 0}, {400, 90}).image("slogan_ouch", {1, 0.4f, 0.4f, 1});
    label(hurt, "Text", "Ouch!", kCentre, {0, 0}, {380, 80}, 40);
    pop_in(hurt);
    gsh.Slogan_panel = Ref<GameObject>(&slogans.object());
    gsh.Slogans = ref_of<Image>(slogan);
    gsh.Hurt_panel = Ref<GameObject>(&hurts.object());
    gsh.Hurt_Slogan = ref_of<Image>(hurt);

    // Hit count: shown by the scene's hooks once something is counted.
    Ui hits = canvas.child("Hit_count_Object");
    hits.at({0.5f, 0.9f}, {0, 0}, {420, 70}).image("caption", kPanelTint);
    Ui hit_name = label(hits, "Total_count_collisons", "", {0.35f, 0.5f}, {0, 0}, {260, 60}, 28);
    Ui hit_points = label(hits, "Main_Total_count_collisons", "0", {0.85f, 0.5f}, {0, 0}, {110, 60}, 32);
    gsh.Total_count_collisons = ref_of<Text>(hit_name);
    gsh.Main_Total_count_collisons = ref_of<Text>(hit_points);
    gsh.Hit_count_Object = Ref<GameObject>(&hits.object());
    hit_name.active(false);
    hits.active(false);

    // The coin effect: the score's medal flies from the middle of the screen to the score.
    Ui coin_panel = canvas.child("Coin_Panel");
    coin_panel.fill();
    Ui coin = templates.child("Coin_Anim");
    coin.at(kCentre, {0, 0}, {64, 64}).image(kScoreLook.sprite, kScoreLook.tint);
    auto& fly = coin.add<RectTweener>();
    fly.tweenType = TweenType::Position;
    fly.startVector = glm::vec3(0);
    fly.endVector = glm::vec3(640 - 150, 360 - 50, 0);  // the running total's place
    fly.duration = 0.6f;
    fly.ease = Ease::InQuad;
    coin.add<Lifetime>().seconds = 0.8f;  // gone soon after it lands

    // The pause button, top centre.
    Ui gp3 = canvas.child("gp_3");
    gp3.fill();
    labelled_button(gp3, "Pause_Button", "II", kTopCentre, {0, -56}, {88, 88}, gsh, "pause_game_play");
    gsh.gp_3 = Ref<GameObject>(&gp3.object());
    gp3.active(false);

    // The touch controls on the second canvas, which fades with the HUD during a cutscene.
    Ui controls = Ui::canvas(scene, "Canvas_CF", {1280.0f, 720.0f}, 1);
    controls.group(1);
    gsh.Canvas_CF = Ref<CanvasGroup>(controls.object().get_component<CanvasGroup>());
    Ui gp1 = controls.child("gp_1");
    gp1.at({0, 0}, {190, 190}, {280, 280}).image("joystick_area", kStickTint);
    gp1.child("Knob").at(kCentre, {0, 0}, {110, 110}).image("joystick_knob", {1, 1, 1, 0.95f});
    Ui gp2 = controls.child("gp_2");
    gp2.at({1, 0}, {-200, 170}, {340, 220});
    gp2.child("Jump").at({0.75f, 0.7f}, {0, 0}, {120, 120}).image("button_jump", kWhite);
    gp2.child("Attack").at({0.25f, 0.3f}, {0, 0}, {130, 130}).image("button_attack", kWhite);
    gsh.gp_1 = Ref<GameObject>(&gp1.object());
    gsh.gp_2 = Ref<GameObject>(&gp2.object());
    gp1.active(false);
    gp2.active(false);

    return {&coin.object(), &coin_panel.object()};
}

}  // namespace bt::build::destruction
