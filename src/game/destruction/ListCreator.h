// ListCreator: the task list on the HUD's task panel. While enabled it listens for the level's
// task announcement and builds one row (a copy of `item`) per task under SpawnPoint.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/reflect.h"
#include "engine/ui/rect_transform.h"

class Task_Model;

class ListCreator : public bt::Component {
    BT_COMPONENT(ListCreator, bt::Component)
public:
    static constexpr float kRowHeight = 134;

    bt::Ref<bt::GameObject> SpawnPoint;     // parent of the rows
    bt::Ref<bt::GameObject> item;           // row template carrying an Objective
    bt::Ref<bt::RectTransform> content;     // scrolled content; its height follows the rows
    int32_t numberOfItems = 3;              // rows last built

protected:
    void on_enable() override;
    void on_disable() override;

private:
    void ShowObjectives(const std::vector<Task_Model*>& objectives);
};
