/*
 * Carries out a parsed scenario script against a running engine and reports which expectations
 * held. run() passes the action of each command to execute(), which changes the engine or compares
 * its state, and turns the returned Outcome into counts and report lines. The engine is stepped in
 * frames() alone, reached from the Load, Wait and Frames commands; the other commands act between
 * frames, so a script must step before it expects a result that takes a frame to appear.
 * Expectations about the log, analytics events and sound starts look back to the point where run()
 * began, so their meaning depends on the marks it takes first.
 */
#include "app/scenario_runner.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include <SDL2/SDL.h>

#include "app/animal_player_controls.h"
#include "frontend/input/input_mapper.h"

#include "engine/audio/audio_service.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/mix_meter.h"
#include "engine/audio/null_audio_backend.h"
#include "engine/core/log.h"
#include "engine/device/device.h"
#include "engine/input/taps.h"
#include "engine/physics/physics_world.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_service.h"
#include "sdk/ads/ads_service.h"
#include "sdk/analytics/analytics_service.h"
#include "engine/core/random.h"
#include "engine/core/type_registry.h"
#include "engine/store/settings_store.h"

namespace bt::scenario {
namespace {

// Absolute slack for comparing numbers. Scripts hold doubles while the engine often holds floats:
// 0.3 kept as a float reads back about 0.00000001 off, which an exact comparison would reject.
constexpr double kTolerance = 1e-4;

std::string in_quotes(const std::string& s) { return "\"" + s + "\""; }

// Strings are quoted and numbers are not, so a failure message tells the stored string "5" from
// the integer 5, and a stored string "absent" from a missing key.
std::string describe_store(const std::optional<StoredValue>& v) {
    if (!v) return "absent";
    if (auto* i = std::get_if<int32_t>(&*v)) return std::to_string(*i);
    return in_quotes(std::get<std::string>(*v));
}

// Puts the expected side of a failure message into words. Doubles go through Value::describe(), as
// the actual value does in describe_value(), so both sides of the message are formatted alike.
std::string describe_expected(const ExpectedField& e) {
    struct V {
        std::string operator()(int64_t i) const { return std::to_string(i); }
        std::string operator()(double d) const { return Value(d).describe(); }
        std::string operator()(bool b) const { return b ? "true" : "false"; }
        std::string operator()(const std::string& s) const { return in_quotes(s); }
        std::string operator()(NoneRef) const { return "none"; }
        std::string operator()(SetRef) const { return "set"; }
    };
    return std::visit(V{}, e);
}

// Decides whether a field's value satisfies the literal in the script. The kind is looked at first
// because references can be tested just for none or set; other fields are compared by the type of
// the literal, and a type that does not fit is a mismatch, not an error.
bool matches(const ExpectedField& e, const Value& v, FieldKind kind) {
    if (kind == FieldKind::Ref) {
        // A reference can be empty in two ways: the Value holds nothing, or it holds an Object
        // pointer that is null. Both must count as none, or a cleared pointer would pass as set.
        bool empty = v.is_none() || (v.is<Object*>() && !v.as<Object*>());
        if (std::holds_alternative<NoneRef>(e)) return empty;
        if (std::holds_alternative<SetRef>(e)) return !empty;
        return false;
    }
    // Whole and fractional numbers compare across types, so a script may write 2 for a double
    // field. A field of 2.00005 then matches, being 0.00005 away, while 2.001 does not.
    if (auto* i = std::get_if<int64_t>(&e)) {
        if (v.is<int64_t>()) return v.as<int64_t>() == *i;
        if (v.is<double>()) return std::abs(v.as<double>() - static_cast<double>(*i)) <= kTolerance;
        return false;
    }
    if (auto* d = std::get_if<double>(&e)) {
        if (v.is<double>()) return std::abs(v.as<double>() - *d) <= kTolerance;
        if (v.is<int64_t>()) return std::abs(static_cast<double>(v.as<int64_t>()) - *d) <= kTolerance;
        return false;
    }
    // No conversion here: the literal 1 does not match a field that is true, and the string "1"
    // does not match the number 1.
    if (auto* b = std::get_if<bool>(&e)) return v.is<bool>() && v.as<bool>() == *b;
    if (auto* s = std::get_if<std::string>(&e)) return v.is<std::string>() && v.as<std::string>() == *s;
    // Reached when none or set is expected of a field that is not a reference; that never matches.
    return false;
}

// Uses the same words, set and none, that describe_expected() uses for references. A reference
// Value that is empty or holds a null pointer reads as none, in line with the test in matches().
std::string describe_value(const Value& v, FieldKind kind) {
    if (kind == FieldKind::Ref) return v.is<Object*>() && v.as<Object*>() ? "set (" + v.describe() + ")" : "none";
    return v.describe();
}

// The back key leaves the switch and gets the code after it. execute() sends back to the Device
// service instead of through here, so that last return is there to give the function a value on
// every path.
SDL_Scancode scancode_of(KeyName key) {
    switch (key) {
        case KeyName::up: return SDL_SCANCODE_UP;
        case KeyName::down: return SDL_SCANCODE_DOWN;
        case KeyName::left: return SDL_SCANCODE_LEFT;
        case KeyName::right: return SDL_SCANCODE_RIGHT;
        case KeyName::tab: return SDL_SCANCODE_TAB;
        case KeyName::enter: return SDL_SCANCODE_RETURN;
        case KeyName::back: break;
    }
    return SDL_SCANCODE_AC_BACK;
}

// There is no default case; a value that matches no case ends at the invalid code. SDL defines
// that as -1, which becomes 255 in the returned Uint8.
Uint8 sdl_button_of(PadButton button) {
    switch (button) {
        case PadButton::a: return SDL_CONTROLLER_BUTTON_A;
        case PadButton::b: return SDL_CONTROLLER_BUTTON_B;
        case PadButton::x: return SDL_CONTROLLER_BUTTON_X;
        case PadButton::y: return SDL_CONTROLLER_BUTTON_Y;
        case PadButton::start: return SDL_CONTROLLER_BUTTON_START;
        case PadButton::back: return SDL_CONTROLLER_BUTTON_BACK;
        case PadButton::up: return SDL_CONTROLLER_BUTTON_DPAD_UP;
        case PadButton::down: return SDL_CONTROLLER_BUTTON_DPAD_DOWN;
        case PadButton::left: return SDL_CONTROLLER_BUTTON_DPAD_LEFT;
        case PadButton::right: return SDL_CONTROLLER_BUTTON_DPAD_RIGHT;
        case PadButton::lb: return SDL_CONTROLLER_BUTTON_LEFTSHOULDER;
        case PadButton::rb: return SDL_CONTROLLER_BUTTON_RIGHTSHOULDER;
    }
    return SDL_CONTROLLER_BUTTON_INVALID;
}

// Maps -1..1 to SDL's 16-bit axis range. The clamp comes before the cast because 2.0 would give
// 65534, which does not fit. Scaling by 32767 keeps both sides equal: 1 gives 32767, -1 gives
// -32767, and 0.5 gives 16383.5, rounded away from zero to 16384.
Sint16 axis_of(double v) { return static_cast<Sint16>(std::lround(std::clamp(v, -1.0, 1.0) * 32767)); }

// Counts captured lines, not occurrences: a line that holds the text twice adds one. The search is
// for a case-sensitive substring, so an empty text matches every line.
std::size_t count_lines_holding(const std::string& text) {
    std::size_t n = 0;
    for (const auto& line : Log::captured())
        if (line.find(text) != std::string::npos) ++n;
    return n;
}

}  // namespace

ScenarioRunner::ScenarioRunner(Engine& engine, std::ostream& out) : engine_(engine), out_(out), resolver_(engine) {}

// Defaulted here, where the headers of the input mapper and the controls are included: deleting an
// object through a unique_ptr needs its complete type.
ScenarioRunner::~ScenarioRunner() = default;

// Builds the input mapper on first use and keeps it, so keys and sticks sent by separate commands
// reach the same mapper. The controls are made first because the mapper is given a raw pointer to
// them; they must stay alive as long as the mapper uses it. Until a script sends input there is no
// mapper, and frames() skips it.
frontend::InputMapper& ScenarioRunner::input() {
    if (!input_) {
        controls_ = std::make_unique<AnimalPlayerControls>(engine_);
        input_ = std::make_unique<frontend::InputMapper>(engine_, controls_.get());
    }
    return *input_;
}

// Turns a check into an Outcome. Callers build both texts whether or not the check holds, so their
// arguments must be valid to evaluate in either case; on a pass the texts are dropped.
ScenarioRunner::Outcome ScenarioRunner::expect(bool ok, std::string expected, std::string got) const {
    if (ok) return {Outcome::Kind::Passed, {}};
    return {Outcome::Kind::Failed, "expected " + expected + ", got " + got};
}

// Runs a number of engine steps of the fixed length kFrame, regardless of real time. A count of 0
// does nothing.
ScenarioRunner::Outcome ScenarioRunner::frames(std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) {
        // Comes before the step, so it falls between the events sent by earlier commands and the
        // frame that follows them. It is called again for every frame, even when no new event has
        // come in.
        if (input_) input_->end_frame();  // what the script's keys and pads hold
        engine_.step(kFrame);
    }
    return {};
}

// Runs the commands in order. A failed expectation is counted and the script goes on; an error
// ends it. With three expectations of which the second fails, the result is 2 passed and 1 failed;
// if the second is an error instead, it is 1 passed, 0 failed, script_error is set and the third
// never runs.
RunResult ScenarioRunner::run(const Script& script) {
    RunResult result;
    // The log capture is emptied, but the lists of analytics events and audio plays are left as
    // they are. Their current lengths are noted instead, and the expectations start counting at
    // those indexes, so entries from before this run are not counted.
    Log::clear_capture();
    if (auto* analytics = engine_.service<AnalyticsService>()) events_at_start_ = analytics->events().size();
    if (auto* audio = engine_.service<AudioService>(); audio && audio->null_backend())
        sounds_at_start_ = audio->null_backend()->plays().size();
    // Seconds of audio mixed before the run. ExpectPeak subtracts this to see whether its window
    // fits inside the run.
    if (auto* audio = engine_.service<AudioService>(); audio && audio->null_backend())
        mixed_at_start_ = audio->null_backend()->mixed_seconds();
    for (const Command& cmd : script.commands) {
        if (trace_) out_ << "> " << cmd.text << "\n" << std::flush;
        // Taken before the command runs, so the trace below prints just the lines that this
        // command added.
        std::size_t log_before = Log::captured().size();
        Outcome o = execute(cmd.action);
        if (trace_) {
            // What the game said while the command ran, then the verdict of an expectation.
            const auto& lines = Log::captured();
            for (std::size_t i = log_before; i < lines.size(); ++i) out_ << "    " << lines[i] << "\n";
            if (o.kind == Outcome::Kind::Passed) out_ << "    ok\n";
        }
        switch (o.kind) {
            case Outcome::Kind::Done: break;
            case Outcome::Kind::Passed: ++result.passed; break;
            // Reported at once but not fatal: the loop carries on, so one run can list several
            // failed expectations.
            case Outcome::Kind::Failed:
                ++result.failed;
                out_ << "FAIL line " << cmd.line << ": " << o.message << "\n";
                break;
            case Outcome::Kind::Error:
                result.script_error = true;
                out_ << "ERROR line " << cmd.line << ": " << o.message << "  (" << cmd.text << ")\n";
                break;
        }
        // A pipe would otherwise get the report in blocks, and a killed run would lose its last lines.
        out_.flush();
        // The breaks above leave the switch and not the loop, so an error needs this separate
        // test. It comes after the flush, and the summary below is still printed.
        if (result.script_error) break;
    }
    // The summary does not mention an error: a script that stops early may still print 0 failed.
    // Callers have to look at script_error as well as the failed count.
    out_ << result.passed << " passed, " << result.failed << " failed\n" << std::flush;
    return result;
}

// Carries out one command. Error means that the command could not be done or checked, such as an
// unknown object or a missing service, and it stops the script. Failed comes from expect() alone
// and means that the check was made and did not hold. Keep the two apart when adding a command,
// since run() treats them differently.
ScenarioRunner::Outcome ScenarioRunner::execute(const Action& action) {
    using K = Outcome::Kind;
    auto error = [](std::string m) { return Outcome{K::Error, std::move(m)}; };
    auto not_yet = [&](std::string_view what) {
        return error("\"" + std::string(keyword(action)) + "\" is not available yet: the game has no " +
                     std::string(what) + " in this build");
    };

    // The lambda is compiled once for each type in Action, and if constexpr keeps just the branch
    // for that type. That is why a branch can use members that the other command types do not
    // have.
    return std::visit(
        [&](const auto& a) -> Outcome {
            using A = std::decay_t<decltype(a)>;
            if constexpr (std::is_same_v<A, Store>) {
                // Script integers are 64-bit but the store takes 32-bit ones, so the range is
                // checked before the cast. 2147483647 is accepted; 2147483648 is an error instead
                // of wrapping to a negative number.
                if (auto* i = std::get_if<int64_t>(&a.value)) {
                    if (*i < INT32_MIN || *i > INT32_MAX) return error("value " + std::to_string(*i) + " does not fit 32 bits");
                    engine_.store().set_int(a.key, static_cast<int32_t>(*i));
                } else {
                    engine_.store().set_string(a.key, std::get<std::string>(a.value));
                }
                return {};
            } else if constexpr (std::is_same_v<A, SetStatic> || std::is_same_v<A, SetField>) {
                // Both forms of set share this path: find the field, check that it has a type a
                // script can set, convert the literal to that type, then write. Each step needs
                // the one before it, and the first to fail gives the error. fa refers into f, so f
                // must outlive it.
                FieldResult f;
                if constexpr (std::is_same_v<A, SetStatic>) f = resolver_.field(FieldRef{a.field});
                else f = resolver_.field(a.field);
                if (auto* err = std::get_if<std::string>(&f)) return error(*err);
                const FieldAccess& fa = std::get<FieldAccess>(f);
                if (!fa.type()) return error(fa.text + " cannot be set from a script");
                auto v = resolver_.literal_value(a.value, *fa.type());
                if (auto* err = std::get_if<std::string>(&v)) return error(fa.text + ": " + *err);
                std::string why;
                if (!fa.write(std::get<Value>(v), why)) return error(fa.text + ": " + why);
                return {};
            } else if constexpr (std::is_same_v<A, Seed>) {
                Random::seed(a.seed);
                return {};
            } else if constexpr (std::is_same_v<A, Load>) {
                // Steps one frame after the switch, so the next command meets the scene after its
                // first step and not straight after loading.
                engine_.load_scene_now(static_cast<int>(a.scene));
                return frames(1);
            } else if constexpr (std::is_same_v<A, Wait>) {
                // Rounds to the nearest whole number of frames. If kFrame were 0.1 s, a wait of
                // 0.27 s would run 3 frames and one of 0.04 s none at all. Truncating instead
                // could lose a frame when the division lands just below a whole number.
                return frames(static_cast<std::size_t>(std::llround(a.seconds / kFrame)));
            } else if constexpr (std::is_same_v<A, Frames>) {
                return frames(a.count);
            } else if constexpr (std::is_same_v<A, TimeScale>) {
                engine_.time().set_time_scale(static_cast<float>(a.scale));
                return {};
            } else if constexpr (std::is_same_v<A, Call>) {
                // Calls a named operation on a component. A target that resolves to something else
                // is an error, because operations are looked up on the component's type.
                ResolveResult r = resolver_.resolve(a.target);
                if (auto* err = std::get_if<std::string>(&r)) return error(*err);
                const Resolved& at = std::get<Resolved>(r);
                if (at.kind != Resolved::Kind::Component) return error(at.text + " is not a component");
                const TypeInfo* owner = nullptr;
                // find_op() also reports through owner the type that the operation belongs to. It
                // is needed for the cast at the call below.
                const OpInfo* op = at.component->type().find_op(a.operation, &owner);
                if (!op) return error(at.component->type().name() + " has no operation " + a.operation);
                Value arg;
                // Checked in both directions: an argument given to an operation that takes none is
                // an error, and so is one left out. For an operation without an argument, arg
                // stays a default Value.
                if (op->arg == ArgKind::None && a.argument) return error(a.operation + " takes no argument");
                if (op->arg != ArgKind::None) {
                    if (!a.argument) return error(a.operation + " needs an argument");
                    auto v = resolver_.literal_arg(*a.argument, op->arg);
                    if (auto* err = std::get_if<std::string>(&v)) return error(a.operation + ": " + *err);
                    arg = std::get<Value>(v);
                }
                // The component pointer is cast to the owner type before the call. A static
                // operation has no receiver and gets null.
                op->call(op->is_static ? nullptr : owner->cast(at.component), arg);
                return {};
            } else if constexpr (std::is_same_v<A, Click>) {
                // Clicks the centre of the object's rectangle through the UI service, as a pointer
                // would. Success means that the click was sent, not that this object received it,
                // so a script should follow up with an expectation on the result.
                Resolved at;
                if (std::string why; !resolver_.resolve_object(a.target, at, why)) return error(why);
                auto* ui = engine_.service<UiService>();
                if (!ui) return not_yet("UI service");
                const auto* rect = at.object->get_component<RectTransform>();
                if (!rect) return error("cannot click " + at.text + ": it has no rect on screen");
                if (!at.object->active_in_hierarchy()) return error("cannot click " + at.text + ": it is not active");
                // As the mouse: a dialog over the point takes the click, and then nothing may be hit.
                ui->click_at(rect->screen_rect().center());
                return {};
            } else if constexpr (std::is_same_v<A, Press>) {
                // Goes straight to the Button, with no position and no hit test, unlike Click. The
                // button is asked first why it could not be clicked; an empty answer means that it
                // can, and any other text becomes the error.
                Resolved at;
                if (std::string why; !resolver_.resolve_object(a.target, at, why)) return error(why);
                auto* button = at.object->get_component<Button>();
                if (!button) return error(at.object->name() + " has no Button");
                std::string why = button->not_clickable_reason();
                if (!why.empty()) return error("cannot press " + at.text + ": " + why);
                button->click();
                return {};
            } else if constexpr (std::is_same_v<A, Key>) {
                // Down and up are sent in one command with no frame between them, so the key is
                // already released when the next frame runs. Only the type and the scancode are
                // filled in; the rest of the event is zero, and mapper code that reads another
                // field will see that.
                if (a.key != KeyName::back) {
                    SDL_Event e{};
                    e.key.keysym.scancode = scancode_of(a.key);
                    for (Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) {
                        e.type = type;
                        input().handle(e);
                    }
                    return {};
                }
                // Back is raised on the Device service and does not pass through the input mapper,
                // so this path does not create one.
                Device* device = engine_.service<Device>();
                if (!device) return not_yet("device service");
                device->press_back();
                return {};
            } else if constexpr (std::is_same_v<A, PadPress>) {
                // The pad number from the script is used as the SDL instance id. PadStick and
                // PadUnplug do the same, so one number means the same pad in all three. As with
                // keys, press and release are sent without a frame between them.
                SDL_Event e{};
                e.cbutton.which = a.pad;
                e.cbutton.button = sdl_button_of(a.button);
                for (Uint32 type : {SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLERBUTTONUP}) {
                    e.type = type;
                    input().handle(e);
                }
                return {};
            } else if constexpr (std::is_same_v<A, PadStick>) {
                // SDL reports each axis in its own event, so a stick position takes two. Nothing
                // here returns the stick to the centre; a script does that with another command at
                // 0, 0. Pushing up with y = 1 sends -32767.
                SDL_Event e{};
                e.type = SDL_CONTROLLERAXISMOTION;
                e.caxis.which = a.pad;
                e.caxis.axis = SDL_CONTROLLER_AXIS_LEFTX;
                e.caxis.value = axis_of(a.x);
                input().handle(e);
                e.caxis.axis = SDL_CONTROLLER_AXIS_LEFTY;
                e.caxis.value = axis_of(-a.y);  // SDL's y runs down
                input().handle(e);
                return {};
            } else if constexpr (std::is_same_v<A, PadUnplug>) {
                SDL_Event e{};
                e.type = SDL_CONTROLLERDEVICEREMOVED;
                e.cdevice.which = a.pad;
                input().handle(e);
                return {};
            } else if constexpr (std::is_same_v<A, ExpectFocus>) {
                Resolved at;
                if (std::string why; !resolver_.resolve_object(a.target, at, why)) return error(why);
                auto* ui = engine_.service<UiService>();
                if (!ui) return not_yet("UI service");
                // A focus that exists but is not shown counts as no focus, so the expectation
                // fails even if the right button would have it. The match is on the object itself,
                // not on its name.
                const Button* focused = ui->focus().shown() ? ui->focus().focused() : nullptr;
                return expect(focused && &focused->game_object() == at.object, "the focus on " + at.text,
                              focused ? "the focus on " + focused->game_object().name() : std::string("no focus shown"));
            } else if constexpr (std::is_same_v<A, MoveToPoint> || std::is_same_v<A, MoveToTarget>) {
                // The destination is read once, now: the object goes to where the target stands at
                // this moment and does not follow it later. With a physics world present the move
                // is left to its teleport(), and the transform is set directly only when there is
                // none.
                Resolved at;
                if (std::string why; !resolver_.resolve_object(a.target, at, why)) return error(why);
                glm::vec3 to;
                if constexpr (std::is_same_v<A, MoveToPoint>) {
                    to = glm::vec3(static_cast<float>(a.point.x), static_cast<float>(a.point.y),
                                   static_cast<float>(a.point.z));
                } else {
                    Resolved dest;
                    if (std::string why; !resolver_.resolve_object(a.destination, dest, why)) return error(why);
                    to = dest.object->transform().position();
                }
                if (auto* physics = engine_.service<PhysicsWorld>()) physics->teleport(*at.object, to);
                else at.object->transform().set_position(to);
                return {};
            } else if constexpr (std::is_same_v<A, Tap>) {
                // Unlike Click, this has to reach something: when tap_object() returns 0 the
                // command is an error, so a tap without effect cannot slip by unnoticed.
                Resolved at;
                if (std::string why; !resolver_.resolve_object(a.target, at, why)) return error(why);
                if (!at.object->active_in_hierarchy()) return error("cannot tap " + at.text + ": it is not active");
                if (tap_object(*at.object) == 0) return error("cannot tap " + at.text + ": nothing on it takes taps");
                return {};
            } else if constexpr (std::is_same_v<A, AdsFill> || std::is_same_v<A, AdsLatency> ||
                                 std::is_same_v<A, AdsPacing> || std::is_same_v<A, AdsFinish> || std::is_same_v<A, AdsClose> ||
                                 std::is_same_v<A, AdsUnitFill> || std::is_same_v<A, AdsUnitLatency>) {
                // These commands all steer the simulated advert SDK, so they share one service
                // check. Those that depend on its current state or on a unit name get a bool back,
                // and false becomes a script error.
                auto* service = engine_.service<ads::AdsService>();
                if (!service) return not_yet("advert SDK");
                ads::SimulatedAdSdk& sdk = service->simulator();
                if constexpr (std::is_same_v<A, AdsFill>) {
                    sdk.set_fill(a.on);
                } else if constexpr (std::is_same_v<A, AdsLatency>) {
                    sdk.set_latency(a.seconds);
                } else if constexpr (std::is_same_v<A, AdsPacing>) {
                    sdk.set_pacing(a.seconds);
                } else if constexpr (std::is_same_v<A, AdsFinish> || std::is_same_v<A, AdsClose>) {
                    const bool done = std::is_same_v<A, AdsFinish> ? sdk.finish_shown() : sdk.close_shown();
                    if (!done) return error("no advert is on screen");
                } else {
                    bool known;
                    if constexpr (std::is_same_v<A, AdsUnitFill>) known = sdk.set_unit_fill(a.unit, a.on);
                    else known = sdk.set_unit_latency(a.unit, a.seconds);
                    if (!known) return error("the advert SDK has no ad unit " + in_quotes(a.unit));
                }
                return {};
            } else if constexpr (std::is_same_v<A, DeviceSaves>) {
                // This acts on the settings store and not on the Device service, so it works
                // without one. Passing nullopt lifts the refusal; a text sets it and gives the
                // reason.
                if (a.works) engine_.store().refuse_writes(std::nullopt);
                else engine_.store().refuse_writes("the device refuses to write (device saves fail)");
                return {};
            } else if constexpr (std::is_same_v<A, DeviceMemory> || std::is_same_v<A, DeviceLowMemory> ||
                                 std::is_same_v<A, DeviceOpen> || std::is_same_v<A, DeviceFocus>) {
                Device* device = engine_.service<Device>();
                if (!device) return not_yet("device service");
                if constexpr (std::is_same_v<A, DeviceFocus>) {
                    device->set_focused(a.focused);
                } else if constexpr (std::is_same_v<A, DeviceOpen>) {
                    device->set_open_fails(!a.works);
                } else if constexpr (std::is_same_v<A, DeviceMemory>) {
                    // The upper bound is 16777216 and is refused with the same message as 0. It
                    // also keeps the value well inside the range of int for the cast below.
                    if (a.megabytes < 1 || a.megabytes > 1u << 24) return error("device memory must be 1 MB or more");
                    device->set_memory_mb(static_cast<int>(a.megabytes));
                } else {
                    device->raise_low_memory();
                }
                return {};
            } else if constexpr (std::is_same_v<A, ExpectActive>) {
                // An object that cannot be resolved is an error even when the script expects it to
                // be inactive; a missing object is not taken for an inactive one.
                Resolved at;
                if (std::string why; !resolver_.resolve_object(a.target, at, why)) return error(why);
                bool now = at.object->active_in_hierarchy();
                return expect(now == a.active, at.text + (a.active ? " active" : " inactive"),
                              now ? "active" : "inactive");
            } else if constexpr (std::is_same_v<A, ExpectText> || std::is_same_v<A, ExpectFill> ||
                                 std::is_same_v<A, ExpectAlpha>) {
                // A missing component is an error and not a failed expectation, since there is
                // nothing to compare. Text must match exactly, while fill and alpha allow
                // kTolerance.
                Resolved at;
                if (std::string why; !resolver_.resolve_object(a.target, at, why)) return error(why);
                if constexpr (std::is_same_v<A, ExpectText>) {
                    auto* text = at.object->get_component<Text>();
                    if (!text) return error(at.object->name() + " has no Text");
                    return expect(text->text == a.text, at.text + " reading " + in_quotes(a.text), in_quotes(text->text));
                } else if constexpr (std::is_same_v<A, ExpectFill>) {
                    auto* image = at.object->get_component<Image>();
                    if (!image) return error(at.object->name() + " has no Image");
                    double got = image->fill_amount();
                    return expect(std::abs(got - a.fill) <= kTolerance,
                                  at.text + " filled " + Value(a.fill).describe(), Value(got).describe());
                } else {
                    auto* group = at.object->get_component<CanvasGroup>();
                    if (!group) return error(at.object->name() + " has no CanvasGroup");
                    double got = group->alpha();
                    return expect(std::abs(got - a.alpha) <= kTolerance,
                                  at.text + " at alpha " + Value(a.alpha).describe(), Value(got).describe());
                }
            } else if constexpr (std::is_same_v<A, ExpectPlaying>) {
                Resolved at;
                if (std::string why; !resolver_.resolve_object(a.target, at, why)) return error(why);
                auto* source = at.object->get_component<AudioSource>();
                if (!source) return error(at.object->name() + " has no AudioSource");
                bool now = source->is_playing();
                return expect(now == a.playing, at.text + (a.playing ? " playing" : " silent"),
                              now ? "playing" : "silent");
            } else if constexpr (std::is_same_v<A, ExpectSound>) {
                auto* audio = engine_.service<AudioService>();
                if (!audio || !audio->null_backend()) return not_yet("recording audio backend");
                const auto& plays = audio->null_backend()->plays();
                // Counts starts of the clip since the run began. Stops and muted plays are left
                // out: a normal start, a muted start and a stop of the same clip add up to 1.
                std::size_t n = 0;
                for (std::size_t i = sounds_at_start_; i < plays.size(); ++i)
                    if (plays[i].kind != AudioEvent::Kind::Stop && !plays[i].muted && plays[i].clip == a.clip) ++n;
                // With a count the number must match exactly, so a count of 0 asserts that the
                // clip did not start. Without one, a single start is enough.
                if (a.count)
                    return expect(n == *a.count, std::to_string(*a.count) + " starts of " + in_quotes(a.clip) + " heard",
                                  std::to_string(n));
                return expect(n > 0, in_quotes(a.clip) + " heard", "none");
            } else if constexpr (std::is_same_v<A, ExpectHeard>) {
                auto* audio = engine_.service<AudioService>();
                if (!audio || !audio->null_backend()) return not_yet("recording audio backend");
                // Takes the backend's own figure for the clip. Unlike the count of starts above,
                // no start-of-run mark is applied here.
                const std::size_t n = audio->null_backend()->heard(a.clip);
                if (a.count)
                    return expect(n == *a.count, std::to_string(*a.count) + " voices of " + in_quotes(a.clip) + " in the mix",
                                  std::to_string(n));
                return expect(n > 0, in_quotes(a.clip) + " in the mix", "not heard");
            } else if constexpr (std::is_same_v<A, ExpectPeak>) {
                // Checks the loudest level over the last stretch of the mix, with both bounds
                // included. The window must lie inside this run: asking for 2 s when 1.5 s have
                // been mixed fails with "only 1.5 s mixed", since the peak would otherwise cover
                // audio from before the run or none at all.
                auto* audio = engine_.service<AudioService>();
                if (!audio || !audio->null_backend()) return not_yet("recording audio backend");
                const NullAudioBackend& mix = *audio->null_backend();
                const double db = MixMeter::to_db(mix.peak_over(a.seconds));
                const double mixed = mix.mixed_seconds() - mixed_at_start_;
                std::ostringstream want, got;
                want << "a peak of " << a.low_db << " to " << a.high_db << " dBFS over the last " << a.seconds << " s";
                // The small slack absorbs rounding in summed durations: ten additions of 0.1 give
                // slightly less than 1, and that must still count as a full second.
                if (mixed + 1e-9 < a.seconds) {
                    got << "only " << mixed << " s mixed";
                    return expect(false, want.str(), got.str());
                }
                got << db << " dBFS";
                return expect(db >= a.low_db && db <= a.high_db, want.str(), got.str());
            } else if constexpr (std::is_same_v<A, ExpectStore>) {
                // The type has to match as well as the value: a stored string "5" does not satisfy
                // an expected integer 5. The 32-bit value is widened for the comparison, so an
                // expected number too large for the store simply fails.
                auto got = engine_.store().lookup(a.key);
                bool ok = false;
                std::string want;
                if (auto* i = std::get_if<int64_t>(&a.value)) {
                    want = std::to_string(*i);
                    ok = got && std::holds_alternative<int32_t>(*got) && std::get<int32_t>(*got) == *i;
                } else if (auto* s = std::get_if<std::string>(&a.value)) {
                    want = in_quotes(*s);
                    ok = got && std::holds_alternative<std::string>(*got) && std::get<std::string>(*got) == *s;
                } else {
                    want = "absent";
                    ok = !got;
                }
                return expect(ok, in_quotes(a.key) + " = " + want, describe_store(got));
            } else if constexpr (std::is_same_v<A, ExpectField>) {
                // Reads one field and compares it by kind. Records and arrays are refused as
                // errors before the read, because matches() handles single values only.
                FieldResult f = resolver_.field(a.field);
                if (auto* err = std::get_if<std::string>(&f)) return error(*err);
                const FieldAccess& fa = std::get<FieldAccess>(f);
                const FieldKind kind = fa.kind();
                if (kind == FieldKind::Record || kind == FieldKind::Array)
                    return error(fa.text + " is not a single value");
                Value v = fa.read();
                return expect(matches(a.value, v, kind), fa.text + " = " + describe_expected(a.value),
                              describe_value(v, kind));
            } else if constexpr (std::is_same_v<A, ExpectCount>) {
                Resolved at;
                if (std::string why; !resolver_.resolve_object(a.target, at, why)) return error(why);
                std::size_t n = at.object->child_count();
                return expect(n == a.count, at.text + " with " + std::to_string(a.count) + " children",
                              std::to_string(n));
            } else if constexpr (std::is_same_v<A, ExpectInstances>) {
                // The class name is checked first, so a misspelt name is an error. Otherwise an
                // expectation of 0 instances would pass for a class that does not exist.
                const TypeInfo* type = TypeRegistry::find(a.class_name);
                if (!type || !type->is_a(Component::static_type()))
                    return error("unknown component class " + a.class_name);
                std::size_t n = engine_.find_components(*type, true).size();
                return expect(n == a.count, std::to_string(a.count) + " " + a.class_name, std::to_string(n));
            } else if constexpr (std::is_same_v<A, ExpectScene>) {
                Scene* s = engine_.active_scene();
                // With no active scene the index is -1, which cannot equal a scene number of 0 or
                // more. The message then says "no scene" instead of giving that index.
                long got = s ? s->build_index() : -1;
                return expect(got == static_cast<long>(a.scene), "scene " + std::to_string(a.scene),
                              s ? "scene " + std::to_string(got) : "no scene");
            } else if constexpr (std::is_same_v<A, ExpectAudio>) {
                AudioService* audio = engine_.service<AudioService>();
                if (!audio) return not_yet("audio service");
                return expect(audio->suspended() == a.suspended, a.suspended ? "audio suspended" : "audio running",
                              audio->suspended() ? "suspended" : "running");
            } else if constexpr (std::is_same_v<A, ExpectTimeScale>) {
                // Compared as the float a `timescale` line would set, so a huge scale matches too.
                double got = engine_.time().time_scale();
                return expect(std::abs(got - static_cast<float>(a.scale)) <= kTolerance, "time scale " + Value(a.scale).describe(),
                              Value(got).describe());
            } else if constexpr (std::is_same_v<A, ExpectLog>) {
                // Looks at what has been captured from the start of the run up to this command, so
                // the place of the line in the script matters.
                std::size_t n = count_lines_holding(a.text);
                if (a.lines)
                    return expect(n == *a.lines, std::to_string(*a.lines) + " log lines holding " + in_quotes(a.text),
                                  std::to_string(n));
                return expect(n > 0, "a log line holding " + in_quotes(a.text), "none");
            } else if constexpr (std::is_same_v<A, ExpectNoLog>) {
                // Covers the log so far and nothing later: a line logged by a following command
                // does not undo this pass. A script that wants the whole run covered needs this as
                // its last command.
                std::size_t n = count_lines_holding(a.text);
                return expect(n == 0, "no log line holding " + in_quotes(a.text), std::to_string(n));
            } else if constexpr (std::is_same_v<A, ExpectAdsShowing> || std::is_same_v<A, ExpectAdsBanners>) {
                auto* service = engine_.service<ads::AdsService>();
                if (!service) return not_yet("advert SDK");
                const ads::AdScreen screen = service->simulator().screen();
                if constexpr (std::is_same_v<A, ExpectAdsShowing>) {
                    // With no full-screen advert the actual value is the word none, so a script
                    // that expects the format none asserts that nothing covers the screen. Banners
                    // do not count here; they have their own expectation.
                    std::string got = "none";
                    if (screen.full_screen) got = std::string(ads::format_name(screen.full_screen->format));
                    return expect(got == a.format, "advert on screen: " + a.format, got);
                } else {
                    return expect(screen.banners.size() == a.count, std::to_string(a.count) + " banners on screen",
                                  std::to_string(screen.banners.size()));
                }
            } else if constexpr (std::is_same_v<A, ExpectEvent> || std::is_same_v<A, ExpectNoEvent>) {
                auto* analytics = engine_.service<AnalyticsService>();
                if (!analytics) return not_yet("analytics");
                const auto& events = analytics->events();
                // Counts events by exact name, where the log expectations accept a substring.
                // Counting starts at the mark from run(), so an event sent while the game started
                // up before the run is not seen.
                std::size_t n = 0;
                for (std::size_t i = events_at_start_; i < events.size(); ++i)
                    if (events[i] == a.name) ++n;
                if constexpr (std::is_same_v<A, ExpectNoEvent>)
                    return expect(n == 0, "no event " + in_quotes(a.name), std::to_string(n));
                else if (a.count)
                    return expect(n == *a.count, std::to_string(*a.count) + " events " + in_quotes(a.name), std::to_string(n));
                else
                    return expect(n > 0, "an event " + in_quotes(a.name), "none");
            } else {
                // The condition depends on A, so it is tested only if some command type gets this
                // far. Adding a type to Action without a branch above therefore breaks the build
                // instead of being ignored at run time.
                static_assert(sizeof(A) == 0, "every command is handled");
            }
        },
        action);
}

}  // namespace bt::scenario
