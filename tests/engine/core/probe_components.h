// Test components that write their lifecycle calls into a shared journal.
#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/reflect.h"

namespace bt::test {

std::vector<std::string>& journal();

// Logs its lifecycle calls and offers plain values, references and a list for reflection to reach
// by name.
class Probe : public Component {
    BT_COMPONENT(Probe, Component)
public:
    std::string label = "probe";
    Ref<GameObject> partner;
    Ref<Probe> peer;
    std::vector<Ref<GameObject>> items;
    int counter = 0;
    // Takes no argument, so a delayed call by name can run it; add needs a value and cannot be run
    // that way.
    void bump() { ++counter; }
    void add(int n) { counter += n; }

protected:
    void awake() override { note("awake"); }
    void on_enable() override { note("enable"); }
    void start() override { note("start"); }
    void fixed_update() override { note("fixed"); }
    void update() override { note("update"); }
    void late_update() override { note("late"); }
    void on_disable() override { note("disable"); }
    void on_destroy() override { note("destroy"); }

private:
    // Joins label and call name, as in "probe:awake". The label is read at the time of the call,
    // so changing it affects later entries only.
    void note(const char* what) { journal().push_back(label + ":" + what); }
};

}  // namespace bt::test
