/*
 * Plays the hit sound when an object tagged "Animal" bumps this one and its kind is on the list in
 * plays_hit_sound. Counting the hit, setting isTriggered and paying Reward are not done here.
 */
#include "game/destruction/ObjectType.h"

#include "engine/core/game_object.h"
#include "engine/physics/collision.h"
#include "game/core/SoundManager_Script.h"

BT_REFLECT(ObjectType) {
    t.field("isTriggered", &ObjectType::isTriggered)
        .field("task_Type", &ObjectType::task_Type)
        .field("Reward", &ObjectType::Reward);
}

bool ObjectType::plays_hit_sound(Task_Type type) {
    switch (type) {
        case Task_Type::Hit_Ball:
        case Task_Type::Hit_cushion:
        case Task_Type::Hit_dustbin:
        case Task_Type::Eat_Apple:
        case Task_Type::Hit_Can:
        case Task_Type::Hit_Pumpkin:
        case Task_Type::Hit_Trophy: return true;
        // Kinds not named above, Break_Boxes among them, stay silent, so a new kind that should
        // sound must be added there.
        default: return false;
    }
}

// Every bump from the dog sounds, also after the object is spent.
void ObjectType::on_collision_enter(const bt::Collision& collision) {
    if (!collision.game_object || !collision.game_object->compare_tag("Animal")) return;
    if (!plays_hit_sound(task_Type)) return;
    if (SoundManager_Script::_instance) SoundManager_Script::_instance->play_hit_sound();
}
