// TaskTargets: what the player of a destruction level still has to find. Each frame it lights
// the props that count for an open task of the level being played (their TargetGlow) and puts
// out every other one, and points the HUD's hint at the nearest of them from the dog. While the
// dog is not out (objective, cutscene) the hint waits.
#pragma once

#include <cstdint>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/reflect.h"

class Level_Model_Destruction;
class ObjectType;
class TargetGlow;
class TargetPointer;
class destruction;

class TaskTargets : public bt::Component {
    BT_COMPONENT(TaskTargets, bt::Component)
public:
    bt::Ref<TargetPointer> pointer;      // the HUD's hint
    bt::Ref<bt::GameObject> player;      // the dog
    bt::Ref<bt::GameObject> nearest;     // the prop the hint points at (read-only to scripts)
    int32_t open = 0;                    // props lit now (read-only to scripts)

    // The props of the level not counted (nor smashed) yet whose kind's first task is open, in
    // the level's order. Only the first task of a kind counts hits (Level_Model_Destruction::ExecuteTask).
    static std::vector<ObjectType*> open_props(const Level_Model_Destruction& level);
    // The one nearest `from` along the ground; null for none.
    static ObjectType* nearest_to(const std::vector<ObjectType*>& props, const glm::vec3& from);

protected:
    void update() override;
    void on_disable() override;

private:
    // The level's props, hidden ones too, from one walk of the level when it is first seen: the
    // level's tree holds the whole town, too much to walk every frame, and props are only made
    // with their level.
    struct Prop {
        bt::Ref<ObjectType> type;
        bt::Ref<destruction> breaks;  // its break-apart, if it has one
        bt::Ref<TargetGlow> glow;
    };
    bt::Ref<Level_Model_Destruction> walked_;
    std::vector<Prop> props_;
};
