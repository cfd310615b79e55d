// Button: a clickable piece of UI. A click runs, in order, the handlers of on_click (each a
// registered operation called by name, see ClickHandler) and then the code listeners.
//
// A button is clickable while its object is active in the hierarchy, the component is
// enabled, it is interactable, and no enabled canvas group on or above it is locked. Both a
// script's press and the window's mouse (through UiService::hit_test) end in click().
//
// Binding checks the operation against the registry: an unknown class or operation, or an
// argument of the wrong kind, is logged (naming the button, class and operation) and the
// handler is not added. Handlers written straight into on_click (content, copies) are
// checked the same way when clicked; a bad one is logged and skipped, the rest still run.
// A copy of a button keeps its on_click list but not its code listeners.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/reflect.h"
#include "engine/core/value.h"
#include "engine/ui/click_handler.h"

namespace bt {

class GameObject;

class Button : public Component {
    BT_COMPONENT(Button, Component)
public:
    Button() = default;
    Button(const Button& other);

    bool interactable = true;
    std::vector<ClickHandler> on_click;

    bool add_handler(Component& target, std::string_view operation, const Value& argument = {});
    bool add_handler(GameObject& target, std::string_view class_name, std::string_view operation,
                     const Value& argument = {});
    void add_listener(std::function<void()> listener) { listeners_.push_back(std::move(listener)); }
    void remove_all_listeners() { listeners_.clear(); }

    bool clickable() const { return not_clickable_reason().empty(); }
    // Why a click would be refused ("" when it would not), for logs and script errors.
    std::string not_clickable_reason() const;

    // Runs the handlers; false (logged) when the button is not clickable.
    bool click();

private:
    bool bind(ClickHandler handler, const TypeInfo& type, const Value& argument);
    // Checks a handler against the registry: "" when it can run.
    std::string check(const ClickHandler& handler, const TypeInfo& type) const;
    void run(const ClickHandler& handler);

    std::vector<std::function<void()>> listeners_;
};

}  // namespace bt
