// What designers tune, read from content/*.json: the ten destruction levels, the quest chain,
// the dogs and their prices, the wallet's settings and the outside page addresses.
#pragma once

#include <array>
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/audio/sound_book.h"
#include "game/core/Animals.h"
#include "game/core/Task_Type.h"
#include "scenes/content/ads_content.h"

namespace bt {

struct TaskContent {
    Task_Type type = Task_Type::Break_Boxes;
    int target = 1;
};

struct PropContent {
    Task_Type type = Task_Type::Break_Boxes;
    glm::vec3 position{0.0f};
    int reward = 0;
};

// A checkpoint ring of a level's chain; the chain is walked in order, one ring shown at a time.
struct CheckpointContent {
    glm::vec3 position{0.0f};       // on the ground, in the level's space
    bool shows_secondary = false;   // reaching it shows the level's next secondary objective
    int task_number = 0;            // reaching it counts a step of this task number (1 to 10); 0: none
};

struct LevelContent {
    int number = 0;                 // 1 to 10
    std::string objective;          // the objective dialog's text
    bool isDayMode = false, isEvening = false, isRaining = false;
    bool DogLevel = true;
    bool isCutscene = false;
    float Cutscene_delay = 0;       // seconds of real time
    glm::vec3 start_position{0.0f};
    float start_yaw = 0;            // degrees
    glm::vec3 finish_position{0.0f};
    std::vector<TaskContent> tasks;
    std::vector<PropContent> props;
    std::vector<CheckpointContent> checkpoints;      // none: the level has no chain
    std::vector<std::string> secondary_objectives;   // in the order the rings show them
};

struct DogContent {
    std::string name;
    int price = 0;                  // coins (gold) to unlock
    glm::vec3 colour{1.0f};         // the coat, the dog's texture is made from it
    int speed = 0, health = 0, power = 0;  // the stats card, 0 to 100
    std::string badge;              // the requirement badge's text
};

struct WalletContent {
    std::vector<int> totalRewardsPerLevel;
    std::vector<int> costOfProduct;
    bool inMyStoreRewardedAds = true;
    int videoReward = 500;
};

struct LinksContent {
    std::string rate_page, developer_page, privacy_page, social_page, cross_promo_page;
};

// What an actor placed by a quest is in the world.
enum class QuestActorRole {
    Patrol,    // an animal walking its waypoints, fought in melee
    Armed,     // an armed human walking its waypoints and shooting
    Idle,      // an animal standing still, fought in melee
    Football,  // carried with the tongue
    Food,      // counted by touch
    Ticket,    // a golden ticket, counted by touch
    JumpPad,   // the jump-pad mini-game; its fifth jump completes the quest
};

struct QuestActorContent {
    QuestActorRole role = QuestActorRole::Patrol;
    Animals kind = Animals::Wolf;         // what the quest counts it as (unused for the jump pad)
    glm::vec2 position{0.0f};             // x, z on the ground
    float yaw = 0;                        // degrees
    std::vector<glm::vec2> waypoints;     // x, z: the loop of a patrolling animal or armed human
    bool opens_horn_panel = false;        // an armed human whose volume opens the horn panel
};

struct QuestTargetContent {
    Animals kind = Animals::Wolf;
    int count = 0;
    std::string icon;                     // sprite of the kind's target slot
};

struct QuestContent {
    int index = 0;                        // 0 to 24: the template's place in the chain
    std::string objective;
    std::vector<QuestTargetContent> targets;  // in the order of the HUD's target slots
    std::vector<QuestActorContent> actors;
};

struct GameContent {
    std::vector<LevelContent> levels;  // exactly ten, level 1 first
    std::vector<std::string> step_objectives;  // the step dialog's text by secondary objective number; "" none
    std::vector<QuestContent> quests;  // at least 25, template 0 first
    std::vector<DogContent> dogs;      // exactly eight
    WalletContent wallet;
    LinksContent links;
    AdsContent ads;                    // ad units and how the SDK stand-in answers
    synth::SoundBook sounds;           // the voices, music and effects as note data
};

}  // namespace bt
