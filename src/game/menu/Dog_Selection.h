// Dog_Selection: the dog carousel of the menu. A camera glides between the dogs' stands, a
// card shows the dog's stats, and a locked dog shows its lock, price and a video button.
// Dogs unlock with gold, a rewarded video or the progress rules checked each time the panel
// opens; dog 0 is always free. The chosen dog is stored as "SelectedDog".
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/reflect.h"
#include "engine/ui/text.h"
#include "game/effects/TransitionTween.h"

class Dog_Selection : public bt::Component {
    BT_COMPONENT(Dog_Selection, bt::Component)
public:
    static inline bt::Ref<Dog_Selection> Dsg;

    static constexpr int32_t kLastDog = 7;  // the carousel spans dogs 0 to 7

    std::vector<bt::Ref<bt::GameObject>> locks;             // lock icon per dog
    std::vector<bt::Ref<bt::GameObject>> characters;        // one per dog; its length is the number of dogs
    std::vector<bt::Ref<bt::GameObject>> characters_stats;  // stats card per dog
    bt::Ref<bt::GameObject> next_btn, previous_btn;
    bt::Ref<bt::GameObject> select_btn;                     // shown for an unlocked dog
    bt::Ref<bt::GameObject> video_btn;                      // shown for a locked dog
    std::vector<bt::Ref<bt::GameObject>> Badges_required;   // requirement badge per dog
    bt::Ref<bt::GameObject> cameraObject;                   // the carousel camera
    std::vector<int32_t> Coins_Required;                    // price per dog
    bt::Ref<bt::GameObject> NotEnoughCoins;
    bt::Ref<bt::GameObject> Dog_Price;                      // shown for a locked dog
    std::vector<bt::Ref<bt::GameObject>> price_lines;       // per dog, on its card; shown while it is locked
    int32_t Gold_Coins = 0;                                 // "GoldCollected" as last read
    bt::Ref<bt::Text> GoldCoinstext;
    std::vector<TransitionTween> CameraTransform;           // camera stand per carousel position
    int32_t index = 0;                                      // the camera's stand
    int32_t count = 0;                                      // the dog whose card is shown

    // The store key of a dog's unlock flag: "char_unlock" then the number.
    static std::string unlock_key(int32_t dog);

    void next();
    void previous();
    void Next();
    void Previous();
    void Buy();
    void select_button();
    void show_rewarded();
    void RewardedVideoComplete();

protected:
    void awake() override;
    void on_enable() override;

private:
    void Update_coins();
    void ChangeCamera();
    void check_locks_selection();
    void rewardedAdCompleted();
    void update_arrows();
    void apply_unlock_rules();
    int32_t start_dog() const;
    // Element `i` of a per-dog array, or null with a log line naming the array.
    bt::GameObject* entry(const std::vector<bt::Ref<bt::GameObject>>& list, int32_t i, const char* what) const;
    void show_entry(const std::vector<bt::Ref<bt::GameObject>>& list, int32_t i, const char* what, bool on) const;
};
