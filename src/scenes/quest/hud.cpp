// The quest HUD on the canvas "Canvas": gold, level and quest numbers, the objective, the
// quest information with its target slots, the enemy and shooter health bars, the hint, the
// tongue, jump, camera, pause and coin video buttons; and the on-screen controls on
// "Control_Canvas".
#include <glm/vec4.hpp>

#include "engine/anim/animator.h"
#include "engine/ui/image.h"
#include "game/quest/GamePlayUIHandler.h"
#include "game/effects/BalanceCounter.h"
#include "game/quest/QuestHudCounters.h"
#include "game/quest/nextTaskupdate.h"
#include "scenes/builder/balance_looks.h"
#include "scenes/quest/quest_parts.h"

namespace bt::build::quest {

namespace {
constexpr glm::vec4 kPanelTint{0.0f, 0.0f, 0.0f, 0.45f};
constexpr glm::vec4 kWhite{1.0f};
constexpr glm::vec4 kGold{1.0f, 0.84f, 0.0f, 1.0f};
constexpr glm::vec4 kStickTint{0.25f, 0.27f, 0.3f, 0.85f};  // with the sprite's light rim
constexpr glm::vec2 kTopLeft{0, 1}, kTopRight{1, 1}, kTopCentre{0.5f, 1}, kCentre{0.5f, 0.5f};

template <typename T>
Ref<T> ref_of(const Ui& ui) {
    return Ref<T>(ui.object().get_component<T>());
}

// Text for the dark captions and for over the world: white, so it reads on both.
Ui light_label(const Ui& parent, std::string name, std::string text, glm::vec2 anchor, glm::vec2 position,
               glm::vec2 size, int font_size) {
    Ui t = label(parent, std::move(name), std::move(text), anchor, position, size, font_size);
    t.label()->color = kWhite;
    return t;
}

Image& filled_bar(Ui& bar, glm::vec4 colour) {
    bar.image("bar_fill", colour);
    Image& image = *bar.object().get_component<Image>();
    image.image_type = ImageType::Filled;
    image.fill_method = FillMethod::Horizontal;
    image.fill_origin = 0;
    image.set_fill_amount(1);
    return image;
}

// A balance's pill on `pill`, placed: its picture and caption, and the balance counting up as
// it is paid.
void balance_pill(Ui pill, const BalanceLook& look, const char* key) {
    pill.image("coin_counter", kPanelTint);
    Ui shown = light_label(pill, "Shown", "0", kCentre, {60, 0}, {110, 56}, 32);
    auto& counter = shown.add<BalanceCounter>();
    counter.key = key;
    counter.text = ref_of<Text>(shown);
    counter.settle();
    pill.child("Icon").at({0, 0.5f}, {32, 0}, {44, 44}).image(look.sprite, look.tint);
    light_label(pill, "Caption", look.caption, {0, 0.5f}, {96, 0}, {80, 40}, 20);
}

// Gold and coins, the chain's number, the objective and the quest information.
void numbers(Ui& canvas, GamePlayUIHandler& gph) {
    // Child 0 of the gold pill carries the balance its writers set, not shown: the pill shows the
    // same balance counting up when a quest pays its gold.
    Ui gold = canvas.child("Gold_stars_UI");
    gold.at(kTopLeft, {140, -50}, {240, 64});
    light_label(gold, "Gold_Text", "0", kCentre, {60, 0}, {110, 56}, 32).active(false);
    balance_pill(gold, kGoldLook, "GoldCollected");
    gph.Gold_stars_UI = Ref<GameObject>(&gold.object());
    // The wallet, which the coin video and a quest level's win pay into.
    balance_pill(canvas.child("Coins_Pill").at(kTopLeft, {390, -50}, {240, 64}), kCoinsLook, "totalCoins_Earned");

    Ui numbers = canvas.child("Quest_Numbers");
    // The chain's number is how many quests are done: 0 on the first, 24 once quest level 23 is won.
    numbers.at(kTopLeft, {160, -124}, {280, 64}).image("caption", kPanelTint);
    light_label(numbers, "Level_Caption", "Quests done", {0.4f, 0.5f}, {0, 0}, {180, 40}, 22);
    gph.LevelnoText = ref_of<Text>(light_label(numbers, "LevelnoText", "0", {0.82f, 0.5f}, {0, 0}, {60, 40}, 28));

    Ui objective = canvas.child("Objective_text_Obj");
    objective.at(kTopCentre, {0, -240}, {760, 120}).image("objective_panel", kPanelTint);
    gph.ObjectiveText = ref_of<Text>(light_label(objective, "ObjectiveText", "", kCentre, {0, 0}, {720, 100}, 30));
    gph.Objective_text_Obj = Ref<GameObject>(&objective.object());
    objective.active(false);

    // The one target counter: all the quest's targets, with a caption; the slots below it show
    // each kind's picture, and their own counts only when the quest asks for more than one kind.
    Ui info = canvas.child("Questinfo");
    info.at(kTopRight, {-150, -50}, {260, 64}).image("caption", kPanelTint);
    light_label(info, "Caption", "Targets", {0.2f, 0.5f}, {0, 0}, {100, 40}, 22);
    gph.Animals_Remaining = ref_of<Text>(light_label(info, "Animals_Remaining", "0", {0.55f, 0.5f}, {0, 0}, {60, 50}, 32));
    light_label(info, "Slash", "/", {0.7f, 0.5f}, {0, 0}, {30, 50}, 32);
    gph.Total_AnimalsEnemy = ref_of<Text>(light_label(info, "Total_AnimalsEnemy", "0", {0.85f, 0.5f}, {0, 0}, {60, 50}, 32));
    gph.Questinfo = Ref<GameObject>(&info.object());
    info.active(false);

    Ui jumps = canvas.child("Jumps");
    jumps.at(kTopRight, {-150, -50}, {260, 64}).image("caption", kPanelTint);
    light_label(jumps, "Caption", "Jumps", {0.3f, 0.5f}, {0, 0}, {100, 40}, 22);
    auto& counters = canvas.add<QuestHudCounters>();
    counters.total = Ref<GameObject>(&info.object());
    counters.jumps = Ref<GameObject>(&jumps.object());
    counters.jumpsText = ref_of<Text>(light_label(jumps, "Count", "0 / 5", {0.75f, 0.5f}, {0, 0}, {110, 50}, 32));
    jumps.active(false);
}

// Three target slots: the kind's icon with child 0 the count asked, child 1 a separator
// and child 2 the count achieved.
std::vector<GameObject*> target_slots(Ui& canvas) {
    Ui list = canvas.child("Enemy_info");
    list.at(kTopRight, {-150, -220}, {260, 240});
    std::vector<GameObject*> slots;
    for (int i = 0; i < 3; ++i) {
        Ui slot = list.child("Target_" + std::to_string(i));
        slot.at({0, 1}, {40, -40.0f - 80.0f * static_cast<float>(i)}, {64, 64}).image("icon_wolf", kWhite);
        light_label(slot, "Asked", "0", {1, 0.5f}, {150, 0}, {60, 50}, 30);
        light_label(slot, "Of", "/", {1, 0.5f}, {100, 0}, {40, 40}, 30);
        light_label(slot, "Achieved", "0", {1, 0.5f}, {50, 0}, {60, 50}, 30);
        slot.active(false);
        slots.push_back(&slot.object());
    }
    return slots;
}

// The enemy bar (child 0 the bar, child 1 the enemy's icon) and the shooter bar (child 0).
void health_bars(Ui& canvas, GamePlayUIHandler& gph) {
    Ui enemy = canvas.child("EnemyHealth");
    enemy.at(kTopCentre, {0, -135}, {420, 70}).image("caption", kPanelTint);
    Ui back = enemy.child("Bar_Back");
    back.at(kCentre, {30, 0}, {320, 28}).image("bar_back", {0.2f, 0.2f, 0.2f, 1});
    Ui bar = back.child("EnemyHealthBar");
    bar.fill();
    gph.EnemyHealthBar = Ref<Image>(&filled_bar(bar, {0.9f, 0.2f, 0.2f, 1}));
    enemy.child("Enemy_Icon").at({0, 0.5f}, {40, 0}, {56, 56}).image("icon_wolf", kWhite);
    gph.EnemyHealth = Ref<GameObject>(&enemy.object());
    enemy.active(false);

    Ui shooter = canvas.child("Shooter_Health");
    shooter.at(kTopCentre, {0, -135}, {420, 70}).image("caption", kPanelTint);
    Ui shooter_bar = shooter.child("Shooter_Bar");
    shooter_bar.at(kCentre, {30, 0}, {320, 28});
    filled_bar(shooter_bar, {1.0f, 0.6f, 0.1f, 1});
    shooter.child("Shooter_Icon").at({0, 0.5f}, {40, 0}, {56, 56}).image("icon_human", kWhite);
    gph.Shooter_Health = Ref<GameObject>(&shooter.object());
    shooter.active(false);
}

// The hint: its text and an animator that pops it in and lets it settle.
void hint(Ui& canvas, GamePlayUIHandler& gph) {
    Ui next = canvas.child("Next_Task");
    next.at({0.5f, 0.7f}, {0, 0}, {700, 90}).image("hint_panel", {0.1f, 0.3f, 0.1f, 0.8f});
    auto& task = next.add<nextTaskupdate>();
    task.msg = ref_of<Text>(light_label(next, "msg", "", kCentre, {0, 0}, {680, 80}, 32));
    auto& animator = next.add<Animator>();
    animator.unscaled_time = true;  // the horn panel's hint shows while the game is stopped
    animator.add_state("Pop", 0.4f);
    animator.add_state("Shown");
    animator.add_transition({"Pop", "Shown", {}, true});
    task.animator = Ref<Animator>(&animator);
    gph.nexttaskupdate = Ref<nextTaskupdate>(&task);
}

void buttons(Ui& canvas, GamePlayUIHandler& gph, Hud& hud) {
    labelled_button(canvas, "Pause_Button", "II", kTopCentre, {0, -50}, {80, 80}, gph, "Pause");
    Ui video = labelled_button(canvas, "Coin_Video_Button", "+500", kTopRight, {-340, -50}, {120, 80}, gph,
                               "showRewardedAd");
    Ui video_label(*video.object().find_child("Label"));
    video_label.at(kCentre, {-14, 0}, {84, 64}).label()->font_size = 24;
    Ui video_coin = video.child("Icon").at(kCentre, {40, 0}, {30, 30}).image(kCoinsLook.sprite, kCoinsLook.tint);
    video_coin.object().get_component<Image>()->raycast_target = false;

    Ui tongue = canvas.child("Tounge_Button");
    tongue.at({1, 0}, {-420, 300}, {140, 100}).image("button_tongue", {1.0f, 0.8f, 0.86f, 1.0f}).button(gph, "tougebuttonPressed");
    gph.toungebutton = Ref<GameObject>(&tongue.object());
    // The jump pad's button: the running quest's pad takes the press (see quest_table.cpp).
    Ui jump = canvas.child("Jump_Pad_Button");
    jump.at({1, 0}, {-420, 420}, {140, 100}).image("button_jump_pad", kWhite);
    jump.child("Label").fill().text("Jump!", 28);
    gph.jumpbtn = Ref<GameObject>(&jump.object());
    Ui wao = canvas.child("Wao");
    wao.at({0.5f, 0.6f}, {0, 0}, {420, 110}).image("wao_popup", kGold);
    label(wao, "Text", "Wao! Great jump!", kCentre, {0, 0}, {400, 100}, 36);
    hud.wao = &wao.object();
    wao.active(false);

    // The camera buttons: main, left and right follow points, one shown at a time.
    Ui cams = canvas.child("Camera_Buttons");
    cams.at({1, 0.5f}, {-60, 120}, {100, 100});
    // Each says where it puts the camera: an arrow under the camera, to the left, the right or
    // back behind the dog.
    auto cam_button = [&](const char* name, float arrow_degrees) {
        Ui b = cams.child(name);
        b.fill().image("button_camera", kWhite);
        Ui arrow = b.child("Arrow").at({0.5f, 0.3f}, {0, 0}, {44, 44}).image("target_arrow", {0.3f, 0.3f, 0.3f, 1});
        arrow.object().get_component<Image>()->rotation = arrow_degrees;
        arrow.object().get_component<Image>()->raycast_target = false;
        return &b.object();
    };
    hud.cam_left = cam_button("l_CamButton", -90.0f);
    hud.cam_right = cam_button("r_CamButton", 90.0f);
    hud.cam_main = cam_button("m_CamButton", 180.0f);
    hud.cam_right->set_active(false);
    hud.cam_main->set_active(false);
}

void controls(Scene& scene, GamePlayUIHandler& gph, Hud& hud) {
    Ui controls = Ui::canvas(scene, "Control_Canvas", {1280.0f, 720.0f}, 1);
    Ui stick = controls.child("Joystick");
    stick.at({0, 0}, {190, 190}, {280, 280}).image("joystick_area", kStickTint);
    stick.child("Knob").at(kCentre, {0, 0}, {110, 110}).image("joystick_knob", {1, 1, 1, 0.95f});
    Ui pad = controls.child("Buttons");
    pad.at({1, 0}, {-200, 170}, {340, 220});
    Ui jump = pad.child("Jump");
    jump.at({0.75f, 0.7f}, {0, 0}, {120, 120}).image("button_jump", kWhite);
    Ui attack = pad.child("Attack");
    attack.at({0.25f, 0.3f}, {0, 0}, {130, 130}).image("button_attack", kWhite);
    hud.jump_control = &jump.object();
    hud.attack_control = &attack.object();
    gph.Control_Canvas = Ref<GameObject>(&controls.object());
}
}  // namespace

Hud build_hud(Scene& scene, GamePlayUIHandler& gph) {
    Hud hud{Ui::canvas(scene, "Canvas"), {}};
    numbers(hud.canvas, gph);
    hud.enemy_info = target_slots(hud.canvas);
    health_bars(hud.canvas, gph);
    hint(hud.canvas, gph);
    buttons(hud.canvas, gph, hud);
    controls(scene, gph, hud);
    return hud;
}

}  // namespace bt::build::quest
