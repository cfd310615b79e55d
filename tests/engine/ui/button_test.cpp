// Buttons: handlers bound by operation name and their checks, click order, refusals, copies.
#include <string>
#include <vector>

#include "engine/core/reflect.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "ui_fixture.h"

// A component with one registered operation of each argument kind; it records every call.
class UiTestReceiver : public bt::Component {
    BT_COMPONENT(UiTestReceiver, bt::Component)
public:
    // Kept in call order, so one comparison checks which operations ran, with what argument and in
    // what sequence.
    std::vector<std::string> calls;
    void ping() { calls.push_back("ping"); }
    void level(int n) { calls.push_back("level " + std::to_string(n)); }
    // std::to_string prints a float with six decimals, so 0.25 is recorded as "volume 0.250000".
    void volume(float v) { calls.push_back("volume " + std::to_string(v)); }
    void named(std::string s) { calls.push_back("named " + s); }
    void toggle(bool on) { calls.push_back(on ? "toggle on" : "toggle off"); }
};

BT_REFLECT(UiTestReceiver) {
    // Handlers find operations by these strings, and the refusal messages repeat them, so renaming
    // one here breaks the tests that bind or expect it.
    t.op("ping", &UiTestReceiver::ping)
        .op("level", &UiTestReceiver::level)
        .op("volume", &UiTestReceiver::volume)
        .op("named", &UiTestReceiver::named)
        .op("toggle", &UiTestReceiver::toggle);
}

using namespace bt;
using bt::test::logged;
using bt::test::UiFixture;

namespace {

class ButtonTest : public UiFixture {
protected:
    // Menu is created apart from the canvas, so hiding or locking the canvas does not touch the
    // receiver. It must be declared before receiver, since members are initialised in declaration
    // order.
    GameObject& menu = engine.create_object("Menu");
    UiTestReceiver& receiver = menu.add_component<UiTestReceiver>();
    // The object's name, Play, is what the expected log lines call the button.
    Button& button = box(canvas.game_object(), "Play", {0, 0}, {100, 50}).game_object().add_component<Button>();
};

TEST_F(ButtonTest, HandlersCallNamedOperationsWithArgsInOrder) {
    ASSERT_TRUE(button.add_handler(receiver, "ping"));
    ASSERT_TRUE(button.add_handler(receiver, "level", 3));
    ASSERT_TRUE(button.add_handler(receiver, "volume", 0.25));
    ASSERT_TRUE(button.add_handler(receiver, "volume", 2));  // a whole number passes for a float
    ASSERT_TRUE(button.add_handler(receiver, "named", "rex"));
    ASSERT_TRUE(button.add_handler(menu, "UiTestReceiver", "toggle", true));  // object + class name
    button.add_listener([&] { receiver.calls.push_back("listener"); });
    EXPECT_TRUE(button.click());
    EXPECT_EQ(receiver.calls, (std::vector<std::string>{"ping", "level 3", "volume 0.250000", "volume 2.000000",
                                                        "named rex", "toggle on", "listener"}));
    // Successful binding and clicking log nothing, so any captured line here means that something
    // was refused or skipped.
    EXPECT_TRUE(Log::captured().empty());
}

// One refused binding. An argument left as {} means that none is given, and name becomes the
// test's suffix, so it must be unique and made of letters, digits and underscores.
struct BadBinding {
    const char* name;
    const char* operation;
    Value argument;
    const char* message;
};

class ButtonBinding : public ButtonTest, public ::testing::WithParamInterface<BadBinding> {};

TEST_P(ButtonBinding, MismatchIsRefusedClearly) {
    const BadBinding& c = GetParam();
    EXPECT_FALSE(button.add_handler(receiver, c.operation, c.argument));
    // A refused binding must leave no entry behind, or a later click would try to run it.
    EXPECT_TRUE(button.on_click.empty());
    // The captured log is tested for emptiness first because back() on an empty vector is
    // undefined.
    EXPECT_TRUE(logged(c.message)) << (Log::captured().empty() ? "(no log)" : Log::captured().back());
}

// Conversion goes one way: a whole number is accepted for a float, but 1.5 is refused for an int
// and 1 for a bool. In the last row ping takes no argument at all, yet the message is about the
// vector itself, so an unsupported kind of argument is reported before the operation's own
// signature is compared.
INSTANTIATE_TEST_SUITE_P(
    Kinds, ButtonBinding,
    ::testing::Values(
        BadBinding{"unknown_op", "jump", {}, "UI: button Play cannot bind UiTestReceiver.jump: UiTestReceiver has no operation jump"},
        BadBinding{"string_for_int", "level", "three",
                   "UI: button Play cannot bind UiTestReceiver.level: level takes an int but was given a string (\"three\")"},
        BadBinding{"missing_arg", "level", {}, "cannot bind UiTestReceiver.level: level takes an int but none was given"},
        BadBinding{"arg_for_none", "ping", 1, "cannot bind UiTestReceiver.ping: ping takes no argument but was given an int (1)"},
        BadBinding{"float_for_int", "level", 1.5, "level takes an int but was given a float (1.5)"},
        BadBinding{"int_for_bool", "toggle", 1, "toggle takes a bool but was given an int (1)"},
        BadBinding{"vector_arg", "ping", glm::vec3(1, 2, 3), "cannot bind UiTestReceiver.ping: argument (1, 2, 3) is not a bool"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ButtonTest, UnknownClassOnAnObjectIsRefused) {
    // The class name is looked up when binding, so an unknown one fails at once instead of waiting
    // for a click.
    EXPECT_FALSE(button.add_handler(menu, "NoSuchClass", "ping"));
    EXPECT_TRUE(logged("UI: button Play cannot bind NoSuchClass.ping: there is no component class named NoSuchClass"));
    EXPECT_TRUE(button.on_click.empty());
}

TEST_F(ButtonTest, HandlersWrittenDirectlyAreCheckedWhenClicked) {
    // As a content file would write them, without the binding checks.
    ClickHandler wrong_kind;
    // A handler can point straight at a component, as here, or name an object and a class, as the
    // next two do. No class_name is set on this one, yet the skip message still says
    // UiTestReceiver.
    wrong_kind.target = Ref<Component>(&receiver);
    wrong_kind.operation = "level";
    // arg_kind says which of the argument fields counts, so it has to be set along with string_arg
    // or int_arg.
    wrong_kind.arg_kind = ArgKind::String;
    wrong_kind.string_arg = "x";
    ClickHandler missing_component;
    // The class exists but the canvas object carries no such component, which gives a different
    // message from an unknown class.
    missing_component.target_object = Ref<GameObject>(&canvas.game_object());
    missing_component.class_name = "UiTestReceiver";
    missing_component.operation = "ping";
    ClickHandler good;
    good.target_object = Ref<GameObject>(&menu);
    good.class_name = "UiTestReceiver";
    good.operation = "level";
    good.arg_kind = ArgKind::Int;
    good.int_arg = 7;
    // Assigning the list replaces all handlers and bypasses add_handler, leaving click() as the
    // place where mismatches are caught.
    button.on_click = {wrong_kind, missing_component, good};

    // The result tells whether the button accepted the click, not whether each handler ran: it is
    // true here with two of three skipped.
    EXPECT_TRUE(button.click());
    EXPECT_EQ(receiver.calls, std::vector<std::string>{"level 7"});  // the bad ones skipped, the rest ran
    EXPECT_TRUE(logged("UI: button Play skipped UiTestReceiver.level: level takes an int but was given a string"));
    EXPECT_TRUE(logged("UI: button Play skipped UiTestReceiver.ping: Canvas has no UiTestReceiver"));
}

TEST_F(ButtonTest, DestroyedTargetIsSkippedAndReported) {
    ASSERT_TRUE(button.add_handler(receiver, "ping"));
    bt::destroy(menu);
    engine.step(1.0 / 60);
    EXPECT_TRUE(button.click());
    // The message still names the class and operation after the component has gone, so both must
    // come from the handler and not from its target.
    EXPECT_TRUE(logged("UI: button Play skipped UiTestReceiver.ping: its target is gone"));
}

TEST_F(ButtonTest, ClickIsRefusedWhenNotClickable) {
    ASSERT_TRUE(button.add_handler(receiver, "ping"));
    struct Case {
        std::function<void(bool)> set;  // true: make it unclickable; false: undo
        const char* reason;
    };
    CanvasGroup& group = canvas.game_object().add_component<CanvasGroup>();
    // Each setter can undo its own change, so the cases do not add up. The two hidden cases share
    // a reason: one hides the button's own object, the other an ancestor.
    const Case cases[] = {
        {[&](bool on) { button.interactable = !on; }, "it is not interactable"},
        {[&](bool on) { button.set_enabled(!on); }, "the button is disabled"},
        {[&](bool on) { button.game_object().set_active(!on); }, "its object is hidden"},
        {[&](bool on) { canvas.game_object().set_active(!on); }, "its object is hidden"},
        {[&](bool on) { group.interactable = !on; }, "canvas group on Canvas is not interactable"},
    };
    for (const Case& c : cases) {
        c.set(true);
        // Without this, the second "its object is hidden" case could pass on the line logged by
        // the first.
        Log::clear_capture();
        EXPECT_FALSE(button.click()) << c.reason;
        EXPECT_EQ(button.not_clickable_reason(), c.reason);
        EXPECT_TRUE(logged(std::string("UI: button Play was not clicked: ") + c.reason));
        c.set(false);
    }
    EXPECT_TRUE(receiver.calls.empty());
    // Succeeds only if every case was undone, and the single recorded call shows that no refused
    // click ran the handler.
    EXPECT_TRUE(button.click());
    EXPECT_EQ(receiver.calls.size(), 1u);
}

TEST_F(ButtonTest, ClickRunsTheHandlersItStartedWith) {
    // The first listener hides the button's panel and adds another listener: the click still
    // runs the listeners it started with, and only those.
    int late = 0;
    // Clickability is decided once, before the first listener runs, so hiding the object here does
    // not stop "second". The listener added here joins the button's list but not the run in
    // progress, so late stays 0.
    button.add_listener([&] {
        button.game_object().set_active(false);
        button.add_listener([&] { ++late; });
    });
    button.add_listener([&] { receiver.calls.push_back("second"); });
    EXPECT_TRUE(button.click());
    EXPECT_EQ(receiver.calls, std::vector<std::string>{"second"});
    EXPECT_EQ(late, 0);
}

TEST_F(ButtonTest, ReflectionReachesTheClickAndTheHandlerList) {
    ASSERT_TRUE(button.add_handler(receiver, "level", 4));
    const TypeInfo& type = Button::static_type();
    EXPECT_TRUE(type.call(button, "click"));
    EXPECT_EQ(receiver.calls, std::vector<std::string>{"level 4"});
    const FieldInfo* list = type.find_field("on_click");
    ASSERT_NE(list, nullptr);
    // slot() gives the address of the list inside this button, and the field's type then measures
    // it without knowing the element type at compile time.
    EXPECT_EQ(list->type->size(list->slot(&button)), 1u);
    // Code calls clickable() as a method, while reflection presents it as a readable field.
    EXPECT_TRUE(type.find_field("clickable")->read(&button).as<bool>());
}

TEST_F(ButtonTest, CopiesPointAtTheCopiedTargetAndDropCodeListeners) {
    // A panel template with a button wired to a component inside the same panel.
    GameObject& panel = box(canvas.game_object(), "Panel", {0, 0}, {300, 300}).game_object();
    UiTestReceiver& inner = panel.add_component<UiTestReceiver>();
    Button& b = box(panel, "Ok", {0, 0}, {100, 50}).game_object().add_component<Button>();
    ASSERT_TRUE(b.add_handler(inner, "ping"));
    int listened = 0;
    b.add_listener([&] { ++listened; });

    // The handler's target lies inside the copied panel, so it is redirected to the matching
    // component in the copy. The lambda listener is not carried over, which is why listened stays
    // 0.
    GameObject& copy = engine.instantiate(panel, &canvas.game_object());
    Button* copied = copy.find_child("Ok")->get_component<Button>();
    ASSERT_NE(copied, nullptr);
    EXPECT_TRUE(copied->click());
    EXPECT_EQ(copy.get_component<UiTestReceiver>()->calls, std::vector<std::string>{"ping"});
    // A handler still aimed at the template's component would have recorded its ping here.
    EXPECT_TRUE(inner.calls.empty());
    EXPECT_EQ(listened, 0);
}

}  // namespace
