/*
 * Works out which props still count towards an unfinished task and shows them to the player. Each
 * update rebuilds the cached prop list if the level changed, marks task kinds open or closed, sets
 * the cached glows, then hands the nearest wanted prop to the pointer. open_props applies the same
 * is_open test to a fresh walk of the level, without touching the cache.
 */
#include "game/destruction/TaskTargets.h"

#include <map>

#include "engine/core/transform.h"
#include "game/destruction/Level_Model_Destruction.h"
#include "game/destruction/ObjectType.h"
#include "game/destruction/destruction.h"
#include "game/effects/TargetGlow.h"
#include "game/effects/TargetPointer.h"

BT_REFLECT(TaskTargets) {
    t.field("pointer", &TaskTargets::pointer)
        .field("player", &TaskTargets::player)
        .readonly("nearest", &TaskTargets::nearest)
        .readonly("open", &TaskTargets::open);
}

namespace {
using OpenKinds = std::map<Task_Type, bool>;

OpenKinds open_kinds(const Level_Model_Destruction& level) {
    OpenKinds open;  // the first task of each kind decides
    // try_emplace keeps the first entry: with a finished Break_Boxes task followed by an
    // unfinished one, the kind stays false and its props go unlit.
    for (const Task_Model& task : level.Tasks) open.try_emplace(task.taskType, !task.isCompleted);
    return open;
}

bool is_open(const ObjectType& prop, const destruction* breaks, const OpenKinds& kinds) {
    if (prop.isTriggered || !prop.game_object().active_in_hierarchy()) return false;
    // Smashed by something else: its look is gone, so there is nothing left to find.
    if (breaks && breaks->broken()) return false;
    const auto it = kinds.find(prop.task_Type);
    // A kind that no task of the level names is absent from the map and counts as closed.
    return it != kinds.end() && it->second;
}
}  // namespace

std::vector<ObjectType*> TaskTargets::open_props(const Level_Model_Destruction& level) {
    const OpenKinds kinds = open_kinds(level);
    std::vector<ObjectType*> out;
    for (ObjectType* prop : level.game_object().get_components_in_children<ObjectType>())
        if (is_open(*prop, prop->game_object().get_component<destruction>(), kinds)) out.push_back(prop);
    return out;
}

ObjectType* TaskTargets::nearest_to(const std::vector<ObjectType*>& props, const glm::vec3& from) {
    ObjectType* best = nullptr;
    float best_d = 0;
    for (ObjectType* prop : props) {
        glm::vec3 d = prop->transform().position() - from;
        // Squared distance is enough for comparing, and height is left out: an offset of (3, 10,
        // 4) gives 25. On a tie the earlier prop stays.
        const float dist = d.x * d.x + d.z * d.z;
        if (!best || dist < best_d) best = prop, best_d = dist;
    }
    return best;
}

void TaskTargets::update() {
    Level_Model_Destruction* level = Level_Model_Destruction::instance.get();
    std::vector<ObjectType*> wanted;
    // The tree is walked again only when the instance changes; later frames reuse the stored
    // component refs.
    if (level && walked_.get() != level) {
        walked_ = level;
        props_.clear();
        for (ObjectType* prop : level->game_object().get_components_in_children<ObjectType>(true)) {
            const bt::GameObject& o = prop->game_object();
            props_.push_back({prop, o.get_component<destruction>(), o.get_component<TargetGlow>()});
        }
    }
    if (level) {
        // Every prop, hidden ones too, so a prop that went out is put out.
        const OpenKinds kinds = open_kinds(*level);
        for (const Prop& p : props_) {
            ObjectType* prop = p.type.get();
            // The cache can outlive a prop, whose ref then reads as null.
            if (!prop) continue;
            const bool want = is_open(*prop, p.breaks.get(), kinds);
            if (TargetGlow* glow = p.glow.get()) glow->set_lit(want);
            if (want) wanted.push_back(prop);
        }
    }
    open = static_cast<int32_t>(wanted.size());
    // With no wanted prop, or an absent or inactive player, best is null, which empties nearest
    // and clears the pointer.
    ObjectType* best =
        player && player->active_in_hierarchy() ? nearest_to(wanted, player->transform().position()) : nullptr;
    nearest = best ? bt::Ref<bt::GameObject>(&best->game_object()) : bt::Ref<bt::GameObject>();
    if (!pointer) return;
    if (best) pointer->point_at(best->transform().position());
    else pointer->clear();
}

void TaskTargets::on_disable() {
    if (pointer) pointer->clear();
}
