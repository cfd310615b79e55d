// The quests' fighters. An animal walks its waypoints (or stands, when idle) and bites back in
// melee: the dog's bite lowers its stats, which fill its own health image, which its health
// volume reads to show the HUD's enemy bar and report the kill. An armed human walks its
// waypoints, shoots bursts of particle bullets at the dog, and falls when the dog's attack has
// drained the HUD's shooter bar inside its volume.
#include <cctype>

#include "engine/anim/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/particles/particle_system.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/ui/image.h"
#include "game/actors/DisplayEnemyHealth.h"
#include "game/actors/EnemyHealthFill.h"
#include "game/actors/GunScript.h"
#include "game/actors/OnParticleBulletCollision.h"
#include "game/actors/Patrol.h"
#include "game/actors/shooter_Health.h"
#include "game/core/AnimalType.h"
#include "scenes/prefabs/quest_models.h"
#include "scenes/quest/quest_parts.h"
#include "sdk/animal/animal_stats.h"
#include "sdk/animal/attack_trigger.h"
#include "sdk/animal/bite_target.h"
#include "sdk/animal/damage_receiver.h"

namespace bt::build::quest {

namespace {
constexpr float kBulletDamage = 4;  // dog health per bullet
constexpr float kAnimalGlow = 2.6f, kPersonGlow = 2.0f;  // the light discs' diameters, metres

std::string icon_for(const QuestContent& quest, Animals kind) {
    for (const auto& t : quest.targets)
        if (t.kind == kind) return t.icon;
    std::string name(animals_name(kind));
    for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return "icon_" + name;
}

// Walk, run, attack, reload and die, as Patrol and GunScript drive them.
Animator& fighter_animator(GameObject& o) {
    auto& a = o.add_component<Animator>();
    for (const char* p : {"Walk", "Run", "Shoot", "Reload"}) a.add_parameter(p, AnimatorParamKind::Bool);
    a.add_parameter("Die", AnimatorParamKind::Trigger);
    a.add_state("Idle");
    a.add_state("Walk");
    a.add_state("Run");
    a.add_state("Shoot");
    a.add_state("Reload");
    a.add_state("Death");
    using Test = AnimatorCondition::Test;
    const std::string any = AnimatorTransition::kAnyState;
    a.add_transition({any, "Death", {{"Die", Test::If, 0}}, false});
    a.add_transition({any, "Reload", {{"Reload", Test::If, 0}}, false});
    a.add_transition({any, "Shoot", {{"Shoot", Test::If, 0}, {"Reload", Test::IfNot, 0}}, false});
    a.add_transition({any, "Run", {{"Run", Test::If, 0}, {"Shoot", Test::IfNot, 0}}, false});
    a.add_transition({any, "Walk", {{"Walk", Test::If, 0}, {"Run", Test::IfNot, 0}, {"Shoot", Test::IfNot, 0}}, false});
    return a;
}

// The actor's root: on the ground, facing its yaw, with its kind, a kinematic body (so the
// dog's triggers see it, and the navigation bake does not) and its solid box.
GameObject& body(GameObject& parent, std::string name, const QuestContent& quest, const QuestActorContent& actor,
                 const glm::vec3& size) {
    GameObject& o = parent.create_child(std::move(name));
    o.transform().set_local_position(on_ground(actor.position));
    o.transform().set_local_euler_angles({0, actor.yaw, 0});
    auto& type = o.add_component<AnimalType>();
    type.Animtype = actor.kind;
    type.AnimalIcon = icon_for(quest, actor.kind);
    o.add_component<Rigidbody>().set_kinematic(true);
    auto& box = o.add_component<BoxCollider>();
    box.size = size;
    box.center = {0, size.y * 0.5f, 0};
    // The dog's bite aims at it while its box stands (a fallen hunter's goes) and it lives.
    auto& aim = o.add_component<BiteTarget>();
    aim.center = box.center;
    aim.radius = 0.25f * (size.x + size.z);
    aim.collider = Ref<Collider>(&box);
    return o;
}

// The waypoints live beside the actor in the template, so a copy walks its own copies.
std::vector<Ref<GameObject>> waypoints(GameObject& parent, const std::string& owner, const QuestActorContent& actor) {
    std::vector<Ref<GameObject>> out;
    if (actor.waypoints.empty()) return out;
    GameObject& group = parent.create_child(owner + "_Waypoints");
    int i = 0;
    for (const glm::vec2& p : actor.waypoints) {
        GameObject& point = group.create_child("Waypoint_" + std::to_string(i++));
        point.transform().set_local_position(on_ground(p));
        out.emplace_back(&point);
    }
    return out;
}

GameObject& marker(WorldKit& kit, GameObject& o, uint32_t rgb) {
    return kit.part(o, "Map_Marker", Shape::Cylinder, {0.8f, 0.05f, 0.8f}, {0, 3.2f, 0}, rgb);
}

GameObject& trigger_volume(GameObject& o, const char* name, const glm::vec3& size) {
    GameObject& v = o.create_child(name);
    auto& box = v.add_component<BoxCollider>();
    box.is_trigger = true;
    box.size = size;
    box.center = {0, size.y * 0.5f, 0};
    return v;
}

Patrol& patrol(GameObject& o, Animator& anim, GameObject& model, GameObject& map, std::vector<Ref<GameObject>> points) {
    auto& agent = o.add_component<NavMeshAgent>();
    agent.speed = Patrol::kPatrolSpeed;
    agent.angular_speed = 240;
    auto& p = o.add_component<Patrol>();
    p.points = std::move(points);
    p.agent = Ref<NavMeshAgent>(&agent);
    p.Anim = Ref<Animator>(&anim);
    p.EnemyMesh = Ref<GameObject>(&model);
    p.map = Ref<GameObject>(&map);
    return p;
}

GameObject& animal(GameObject& parent, const QuestContent& quest, const QuestActorContent& actor, ActorKit& kit,
                   const std::string& name) {
    GameObject& o = body(parent, name, quest, actor, {0.9f, 1.2f, 1.6f});
    GameObject& model = build_animal_model(kit.kit, o, actor.kind);
    kit.glows.dress(o, model, o, kAnimalGlow);
    GameObject& map = marker(kit.kit, o, 0xE53935);
    Animator& anim = fighter_animator(o);
    Patrol& p = patrol(o, anim, model, map, waypoints(parent, name, actor));
    p.enemytype = Patrol::EnemyType::Melee;
    p.isIdleOnly = actor.role == QuestActorRole::Idle;
    p.StartChaseDistance = 9;
    p.LoseDistance = 16;
    p.AttackRange = 1.8f;
    p.ChaseSpeed = 4;  // a little slower than the running dog, so it can be outrun
    p.agent->radius = 0.8f;  // half its body's length: it stops with its snout at the dog's

    o.add_component<AnimalStats>();
    o.add_component<DamageReceiver>();
    // Its health bar is data only: the HUD's enemy bar copies its fill.
    GameObject& health = o.create_child("Enemy_Health");
    auto& bar = health.add_component<Image>();
    bar.image_type = ImageType::Filled;
    bar.fill_method = FillMethod::Horizontal;
    bar.set_fill_amount(1);
    health.set_active(false);
    o.add_component<EnemyHealthFill>().Enemy_Health = Ref<Image>(&bar);

    auto& display = trigger_volume(o, "Health_Volume", {4, 2.5f, 4}).add_component<DisplayEnemyHealth>();
    display.Enemy_Health = Ref<Image>(&bar);
    display.Enemy = Ref<GameObject>(&o);
    return o;
}

GameObject* find_descendant(GameObject& root, std::string_view name) {
    if (root.name() == name) return &root;
    for (std::size_t i = 0; i < root.child_count(); ++i)
        if (GameObject* hit = find_descendant(*root.child(i), name)) return hit;
    return nullptr;
}

// The gun's bullets: each shot plays the system at the muzzle, which the gun turns towards
// the dog; its one fast particle flies there and, hitting anything, hurts the dog.
ParticleSystem& bullets(GameObject& muzzle) {
    GameObject& flash = muzzle.create_child("MuzzleFlash");
    auto& ps = flash.add_component<ParticleSystem>();
    ps.looping = false;
    ps.play_on_awake = false;
    ps.duration = 0.05f;
    ps.rate_over_time = 0;
    ps.bursts.push_back({0.0f, 1});
    ps.start_speed = 60;
    ps.start_lifetime = 0.6f;
    ps.start_size = 0.08f;
    ps.max_particles = 16;
    ps.collision_enabled = true;
    ps.collision_mode = ParticleCollisionMode::Die;
    flash.add_component<OnParticleBulletCollision>();
    auto& damage = flash.add_component<AttackTrigger>();
    damage.modifier.stat = AnimalStats::kHealth;
    damage.modifier.value = kBulletDamage;
    return ps;
}

GameObject& armed(GameObject& parent, const QuestContent& quest, const QuestActorContent& actor, ActorKit& kit,
                  const std::string& name) {
    GameObject& o = body(parent, name, quest, actor, {0.7f, 1.8f, 0.7f});
    GameObject& model = build_human_model(kit.kit, o, true);
    kit.glows.dress(o, model, o, kPersonGlow);
    GameObject& map = marker(kit.kit, o, 0xFF6F00);
    Animator& anim = fighter_animator(o);
    Patrol& p = patrol(o, anim, model, map, waypoints(parent, name, actor));
    p.enemytype = Patrol::EnemyType::Range;
    p.agent->radius = 0.35f;  // as slim as the body box
    p.StartChaseDistance = 14;
    p.LoseDistance = 24;
    p.AttackRange = 10;
    p.ChaseSpeed = 3.5f;

    auto& sound = o.add_component<AudioSource>();
    sound.set_volume(0.6f);
    sound.spatial = true;  // a hunter's shot is heard from where he stands
    auto& gun = o.add_component<GunScript>();
    gun.FireSound = kit.gun_sound;
    gun.reloadAnimationClip = 1.4f;
    GameObject* muzzle = find_descendant(model, "Muzzle");
    gun.MuzzleFlash = Ref<ParticleSystem>(&bullets(muzzle ? *muzzle : o));

    auto& volume = trigger_volume(o, "Shooter_Volume", {4, 2.5f, 4}).add_component<shooter_Health>();
    volume.Shooter = Ref<Patrol>(&p);
    volume.isCanvasOpen = actor.opens_horn_panel;
    return o;
}
}  // namespace

GameObject& build_fighter(GameObject& parent, const QuestContent& quest, const QuestActorContent& actor, ActorKit& kit,
                          int n) {
    const std::string name = std::string(animals_name(actor.kind)) + "_" + std::to_string(n);
    if (actor.role == QuestActorRole::Armed) return armed(parent, quest, actor, kit, name);
    return animal(parent, quest, actor, kit, name);
}

GameObject& build_actor(GameObject& parent, const QuestContent& quest, const QuestActorContent& actor, ActorKit& kit,
                        int n) {
    switch (actor.role) {
        case QuestActorRole::Patrol:
        case QuestActorRole::Idle:
        case QuestActorRole::Armed: return build_fighter(parent, quest, actor, kit, n);
        case QuestActorRole::JumpPad: return build_jump_pad(parent, actor, kit);
        case QuestActorRole::Football:
        case QuestActorRole::Food:
        case QuestActorRole::Ticket: break;
    }
    return build_collectable(parent, actor, kit, n);
}

}  // namespace bt::build::quest
