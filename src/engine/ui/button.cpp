/*
 * Turns a click into calls on other components through the type registry. Both add_handler
 * overloads fill in a ClickHandler and pass it to bind, which stores the argument and appends the
 * entry once check accepts it. click asks not_clickable_reason first, then works from copies of
 * both lists and gives each handler to run. run finds the target and repeats check, because
 * on_click is public and a target can disappear after binding.
 */
#include "engine/ui/button.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/type_registry.h"
#include "engine/ui/canvas_group.h"

namespace bt {

BT_REFLECT(Button) {
    t.field("interactable", &Button::interactable)
        .field("on_click", &Button::on_click)
        .property("clickable", &Button::clickable)
        .op("click", &Button::click);
}

// listeners_ has no initialiser here, so it starts empty in the copy. A new data member must be
// added to this list by hand, or copies will get its default.
Button::Button(const Button& other) : Component(other), interactable(other.interactable), on_click(other.on_click) {}

bool Button::add_handler(Component& target, std::string_view operation, const Value& argument) {
    ClickHandler h;
    h.target = Ref<Component>(&target);
    h.class_name = target.type().name();
    h.operation = std::string(operation);
    return bind(std::move(h), target.type(), argument);
}

bool Button::add_handler(GameObject& target, std::string_view class_name, std::string_view operation,
                         const Value& argument) {
    ClickHandler h;
    h.target_object = Ref<GameObject>(&target);
    h.class_name = std::string(class_name);
    h.operation = std::string(operation);
    // Only the class is tested at this point, not whether the object has such a component; that is
    // looked up at click time. A registered type that is not a component is refused like an
    // unknown name.
    const TypeInfo* type = TypeRegistry::find(class_name);
    if (!type || !type->is_a(Component::static_type())) {
        log("UI: button ", game_object().name(), " cannot bind ", h.describe(), ": there is no component class named ",
            class_name);
        return false;
    }
    return bind(std::move(h), *type, argument);
}

bool Button::bind(ClickHandler handler, const TypeInfo& type, const Value& argument) {
    std::string error;
    // The argument goes in before check, which compares the arg_kind that set_argument writes.
    if (!handler.set_argument(argument, error)) {
        log("UI: button ", game_object().name(), " cannot bind ", handler.describe(), ": ", error);
        return false;
    }
    if (std::string why = check(handler, type); !why.empty()) {
        log("UI: button ", game_object().name(), " cannot bind ", handler.describe(), ": ", why);
        return false;
    }
    on_click.push_back(std::move(handler));
    return true;
}

// Reads the type and the stored argument but not the target, so bind can use it before any
// component has been found.
std::string Button::check(const ClickHandler& handler, const TypeInfo& type) const {
    const OpInfo* op = type.find_op(handler.operation);
    if (!op) return type.name() + " has no operation " + handler.operation;
    if (!arg_kind_fits(op->arg, handler.arg_kind)) {
        std::string given = handler.arg_kind == ArgKind::None
                                ? std::string("none was given")
                                : "was given " + arg_kind_text(handler.arg_kind) + " (" + handler.argument().describe() + ")";
        return handler.operation + " takes " + arg_kind_text(op->arg) + " but " + given;
    }
    return {};
}

std::string Button::not_clickable_reason() const {
    // The first failing test gives the reason, so a hidden button under a locked group is reported
    // as hidden. clickable and click both rely on this answer and therefore agree.
    if (!game_object().active_in_hierarchy()) return "its object is hidden";
    if (!enabled()) return "the button is disabled";
    if (!interactable) return "it is not interactable";
    if (const CanvasGroup* g = CanvasGroup::locking_group(game_object()))
        return "canvas group on " + g->game_object().name() + " is not interactable";
    return {};
}

bool Button::click() {
    if (std::string why = not_clickable_reason(); !why.empty()) {
        log("UI: button ", game_object().name(), " was not clicked: ", why);
        return false;
    }
    // Handlers may change the lists or hide the button; the click runs what it started with.
    const std::vector<ClickHandler> handlers = on_click;
    const std::vector<std::function<void()>> listeners = listeners_;
    // A handler or listener may destroy this button. The reference then turns empty and the loops
    // must stop, since run uses members. The result is still true because the click was accepted.
    const Ref<Button> self(this);
    for (const ClickHandler& h : handlers) {
        run(h);
        if (!self) return true;
    }
    for (const auto& listener : listeners) {
        // Calling an empty std::function throws std::bad_function_call, so empty ones are passed
        // over.
        if (listener) listener();
        if (!self) return true;
    }
    return true;
}

void Button::run(const ClickHandler& handler) {
    Component* target = handler.resolve();
    if (!target) {
        std::string why;
        // A nonzero handle index means the reference was once set, which tells a lost target from
        // one never given. The tests follow the order of the lookups in resolve, so the message
        // names the step that failed.
        if (handler.target.handle().index != 0) why = "its target is gone";
        else if (!handler.target_object) why = handler.target_object.handle().index != 0 ? "its target object is gone" : "it has no target";
        else if (!TypeRegistry::find(handler.class_name)) why = "there is no component class named " + handler.class_name;
        else why = handler.target_object->name() + " has no " + handler.class_name;
        log("UI: button ", game_object().name(), " skipped ", handler.describe(), ": ", why);
        return;
    }
    // Uses the component's own type, which can differ from class_name when the target was set
    // directly. Passing also means that find_op below returns an operation.
    if (std::string why = check(handler, target->type()); !why.empty()) {
        log("UI: button ", game_object().name(), " skipped ", handler.describe(), ": ", why);
        return;
    }
    const TypeInfo* owner = nullptr;
    const OpInfo* op = target->type().find_op(handler.operation, &owner);
    // The operation may belong to a base type, so the pointer is cast to that owner before it is
    // passed as void*. Static operations get no instance.
    void* instance = op->is_static ? nullptr : owner->cast(target);
    if (!op->is_static && !instance) {
        log("UI: button ", game_object().name(), " skipped ", handler.describe(), ": its target is not a ", owner->name());
        return;
    }
    op->call(instance, handler.argument());
}

}  // namespace bt
