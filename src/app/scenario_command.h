// Scenario commands: one parsed script line each, ready to run. Numbers, targets and flags are
// already read and checked; only values whose type depends on the field they go into stay
// literal text. Each command struct has a `keyword`, the words that start its line.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

#include "app/scenario_target.h"

namespace bt::scenario {

// A value written into a field or static: its type is the field's, known only at run time.
struct Literal {
    std::string text;     // unescaped
    bool quoted = false;  // "..." in the script: meant as a string

    bool operator==(const Literal&) const = default;
};

// Class.field of a registered static.
struct StaticField {
    std::string class_name;
    std::string field;

    bool operator==(const StaticField&) const = default;
};

// TARGET.FIELD: the named field of whatever the target reaches.
struct MemberField {
    Target owner;
    std::string field;

    bool operator==(const MemberField&) const = default;
};

// TARGET[i]: element i of the list the target reaches.
struct ElementField {
    Target owner;
    std::size_t index = 0;

    bool operator==(const ElementField&) const = default;
};

// A value as `set` and `expect field` name it: a field, a static ($Class.field alone) or an
// element of a list.
using FieldRef = std::variant<MemberField, StaticField, ElementField>;

struct Point {
    double x = 0, y = 0, z = 0;

    bool operator==(const Point&) const = default;
};

struct Absent {  // expect store KEY absent
    bool operator==(const Absent&) const = default;
};
struct NoneRef {  // expect field T.f none: a reference that is empty
    bool operator==(const NoneRef&) const = default;
};
struct SetRef {  // expect field T.f set: a reference that points at something
    bool operator==(const SetRef&) const = default;
};

using StoreValue = std::variant<std::int64_t, std::string>;
using ExpectedStore = std::variant<std::int64_t, std::string, Absent>;
// An int also matches a float field (within the float tolerance).
using ExpectedField = std::variant<std::int64_t, double, bool, std::string, NoneRef, SetRef>;

// back is the device's back key; the others are the keyboard's, as the window maps them.
enum class KeyName { back, up, down, left, right, tab, enter };

// A game controller's buttons, as the window maps them.
enum class PadButton { a, b, x, y, start, back, up, down, left, right, lb, rb };

// --- Setting up the world -------------------------------------------------------------------

struct Store {  // store KEY INT | store KEY "STRING"
    static constexpr std::string_view keyword = "store";
    std::string key;
    StoreValue value;
    bool operator==(const Store&) const = default;
};

struct SetStatic {  // static Class.field VALUE
    static constexpr std::string_view keyword = "static";
    StaticField field;
    Literal value;
    bool operator==(const SetStatic&) const = default;
};

struct SetField {  // set TARGET.FIELD VALUE | set TARGET[i] VALUE
    static constexpr std::string_view keyword = "set";
    FieldRef field;
    Literal value;
    bool operator==(const SetField&) const = default;
};

struct Seed {  // seed N
    static constexpr std::string_view keyword = "seed";
    std::uint64_t seed = 0;
    bool operator==(const Seed&) const = default;
};

// --- Running the game -------------------------------------------------------------------------

struct Load {  // load N: load the scene as the engine does, then run one frame
    static constexpr std::string_view keyword = "load";
    std::size_t scene = 0;
    bool operator==(const Load&) const = default;
};

struct Wait {  // wait SECONDS: frames of 1/60 s real time
    static constexpr std::string_view keyword = "wait";
    double seconds = 0;
    bool operator==(const Wait&) const = default;
};

struct Frames {  // frames N
    static constexpr std::string_view keyword = "frames";
    std::size_t count = 0;
    bool operator==(const Frames&) const = default;
};

struct TimeScale {  // timescale X
    static constexpr std::string_view keyword = "timescale";
    double scale = 1;
    bool operator==(const TimeScale&) const = default;
};

// --- Player input -----------------------------------------------------------------------------

struct Press {  // press TARGET: a script error if the button is inactive or not interactable
    static constexpr std::string_view keyword = "press";
    Target target;
    bool operator==(const Press&) const = default;
};

struct Click {  // click TARGET: the mouse at the middle of TARGET's rect; whatever is on top there takes it
    static constexpr std::string_view keyword = "click";
    Target target;
    bool operator==(const Click&) const = default;
};

struct Call {  // call TARGET OPERATION [ARG]
    static constexpr std::string_view keyword = "call";
    Target target;
    std::string operation;
    std::optional<Literal> argument;
    bool operator==(const Call&) const = default;
};

struct Key {  // key back: the key goes down in the next frame; key up|down|left|right|tab|enter: pressed and let go
    static constexpr std::string_view keyword = "key";
    KeyName key = KeyName::back;
    bool operator==(const Key&) const = default;
};

struct PadPress {  // pad N BUTTON: controller N's button pressed and let go
    static constexpr std::string_view keyword = "pad";
    int pad = 0;
    PadButton button = PadButton::a;
    bool operator==(const PadPress&) const = default;
};

struct PadStick {  // pad N stick X Y: controller N's left stick held there (-1..1, y forward)
    static constexpr std::string_view keyword = "pad";
    int pad = 0;
    double x = 0, y = 0;
    bool operator==(const PadStick&) const = default;
};

struct PadUnplug {  // pad N unplug
    static constexpr std::string_view keyword = "pad";
    int pad = 0;
    bool operator==(const PadUnplug&) const = default;
};

struct MoveToPoint {  // move TARGET X Y Z: the object and its body
    static constexpr std::string_view keyword = "move";
    Target target;
    Point point;
    bool operator==(const MoveToPoint&) const = default;
};

struct MoveToTarget {  // move TARGET to TARGET
    static constexpr std::string_view keyword = "move";
    Target target;
    Target destination;
    bool operator==(const MoveToTarget&) const = default;
};

struct Tap {  // tap TARGET: a tap on a 3D object
    static constexpr std::string_view keyword = "tap";
    Target target;
    bool operator==(const Tap&) const = default;
};

// --- The outside world: advert SDK and device ---------------------------------------------------

struct AdsFill {  // ads fill on|off
    static constexpr std::string_view keyword = "ads fill";
    bool on = true;
    bool operator==(const AdsFill&) const = default;
};

struct AdsLatency {  // ads latency SECONDS
    static constexpr std::string_view keyword = "ads latency";
    double seconds = 0;
    bool operator==(const AdsLatency&) const = default;
};

struct AdsPacing {  // ads pacing SECONDS
    static constexpr std::string_view keyword = "ads pacing";
    double seconds = 0;
    bool operator==(const AdsPacing&) const = default;
};

struct AdsFinish {  // ads finish
    static constexpr std::string_view keyword = "ads finish";
    bool operator==(const AdsFinish&) const = default;
};

struct AdsClose {  // ads close
    static constexpr std::string_view keyword = "ads close";
    bool operator==(const AdsClose&) const = default;
};

struct AdsUnitFill {  // ads unit UNIT fill on|off: one ad unit fills or not
    static constexpr std::string_view keyword = "ads unit";
    std::string unit;
    bool on = true;
    bool operator==(const AdsUnitFill&) const = default;
};

struct AdsUnitLatency {  // ads unit UNIT latency SECONDS
    static constexpr std::string_view keyword = "ads unit";
    std::string unit;
    double seconds = 0;
    bool operator==(const AdsUnitLatency&) const = default;
};

struct DeviceMemory {  // device memory MB
    static constexpr std::string_view keyword = "device memory";
    std::size_t megabytes = 0;
    bool operator==(const DeviceMemory&) const = default;
};

struct DeviceLowMemory {  // device lowmemory
    static constexpr std::string_view keyword = "device lowmemory";
    bool operator==(const DeviceLowMemory&) const = default;
};

struct DeviceOpen {  // device open fail|ok: whether outside pages can be opened from now on
    static constexpr std::string_view keyword = "device open";
    bool works = true;
    bool operator==(const DeviceOpen&) const = default;
};

struct DeviceSaves {  // device saves fail|ok: whether the settings store's writes land from now on
    static constexpr std::string_view keyword = "device saves";
    bool works = true;
    bool operator==(const DeviceSaves&) const = default;
};

struct DeviceFocus {  // device background|foreground: the player puts the game away or comes back
    static constexpr std::string_view keyword = "device";  // then background or foreground
    bool focused = true;
    bool operator==(const DeviceFocus&) const = default;
};

// --- Expectations -------------------------------------------------------------------------------
// Floats compare within 1e-4. Log and event expectations look at everything since the script began.

struct ExpectActive {  // expect active TARGET true|false: active in the hierarchy
    static constexpr std::string_view keyword = "expect active";
    Target target;
    bool active = true;
    bool operator==(const ExpectActive&) const = default;
};

struct ExpectText {  // expect text TARGET "TEXT"
    static constexpr std::string_view keyword = "expect text";
    Target target;
    std::string text;
    bool operator==(const ExpectText&) const = default;
};

struct ExpectStore {  // expect store KEY INT|"STRING"|absent
    static constexpr std::string_view keyword = "expect store";
    std::string key;
    ExpectedStore value;
    bool operator==(const ExpectStore&) const = default;
};

struct ExpectField {  // expect field TARGET.FIELD VALUE | expect field TARGET[i] VALUE
    static constexpr std::string_view keyword = "expect field";
    FieldRef field;
    ExpectedField value;
    bool operator==(const ExpectField&) const = default;
};

struct ExpectFill {  // expect fill TARGET X: image fill amount
    static constexpr std::string_view keyword = "expect fill";
    Target target;
    double fill = 0;
    bool operator==(const ExpectFill&) const = default;
};

struct ExpectAlpha {  // expect alpha TARGET X: canvas group alpha
    static constexpr std::string_view keyword = "expect alpha";
    Target target;
    double alpha = 0;
    bool operator==(const ExpectAlpha&) const = default;
};

struct ExpectPlaying {  // expect playing TARGET true|false: the audio source
    static constexpr std::string_view keyword = "expect playing";
    Target target;
    bool playing = true;
    bool operator==(const ExpectPlaying&) const = default;
};

struct ExpectSound {  // expect sound "CLIP" [N]: the clip started while a listener was on
    static constexpr std::string_view keyword = "expect sound";
    std::string clip;
    std::optional<std::size_t> count;  // exactly this many starts; unset: at least one
    bool operator==(const ExpectSound&) const = default;
};

struct ExpectHeard {  // expect heard "CLIP" [N]: voices of the clip were audible in the mix
    static constexpr std::string_view keyword = "expect heard";
    std::string clip;
    std::optional<std::size_t> count;  // exactly this many voices; unset: at least one
    bool operator==(const ExpectHeard&) const = default;
};

struct ExpectPeak {  // expect peak LOW HIGH over SECONDS: the mix's peak (dBFS) lately
    static constexpr std::string_view keyword = "expect peak";
    double low_db = 0, high_db = 0, seconds = 0;
    bool operator==(const ExpectPeak&) const = default;
};

struct ExpectAudio {  // expect audio suspended|running: whether all sound is suspended
    static constexpr std::string_view keyword = "expect audio";
    bool suspended = false;
    bool operator==(const ExpectAudio&) const = default;
};

struct ExpectCount {  // expect count TARGET N: number of children
    static constexpr std::string_view keyword = "expect count";
    Target target;
    std::size_t count = 0;
    bool operator==(const ExpectCount&) const = default;
};

struct ExpectInstances {  // expect instances Class N: live components, hidden objects included
    static constexpr std::string_view keyword = "expect instances";
    std::string class_name;
    std::size_t count = 0;
    bool operator==(const ExpectInstances&) const = default;
};

struct ExpectScene {  // expect scene N
    static constexpr std::string_view keyword = "expect scene";
    std::size_t scene = 0;
    bool operator==(const ExpectScene&) const = default;
};

struct ExpectTimeScale {  // expect timescale X
    static constexpr std::string_view keyword = "expect timescale";
    double scale = 1;
    bool operator==(const ExpectTimeScale&) const = default;
};

struct ExpectFocus {  // expect focus TARGET: the UI's focus is shown on TARGET's button
    static constexpr std::string_view keyword = "expect focus";
    Target target;
    bool operator==(const ExpectFocus&) const = default;
};

struct ExpectLog {  // expect log "SUBSTRING" [N]
    static constexpr std::string_view keyword = "expect log";
    std::string text;
    std::optional<std::size_t> lines;  // exactly this many lines hold it; unset: at least one
    bool operator==(const ExpectLog&) const = default;
};

struct ExpectNoLog {  // expect nolog "SUBSTRING"
    static constexpr std::string_view keyword = "expect nolog";
    std::string text;
    bool operator==(const ExpectNoLog&) const = default;
};

struct ExpectAdsShowing {  // expect ads showing none|interstitial|rewarded|rewarded_interstitial|app_open
    static constexpr std::string_view keyword = "expect ads showing";
    std::string format;  // "none" or a full-screen format's name
    bool operator==(const ExpectAdsShowing&) const = default;
};

struct ExpectAdsBanners {  // expect ads banners N: filled banners on screen
    static constexpr std::string_view keyword = "expect ads banners";
    std::size_t count = 0;
    bool operator==(const ExpectAdsBanners&) const = default;
};

struct ExpectEvent {  // expect event "NAME" [N]
    static constexpr std::string_view keyword = "expect event";
    std::string name;
    std::optional<std::size_t> count;  // exactly this many; unset: at least one
    bool operator==(const ExpectEvent&) const = default;
};

struct ExpectNoEvent {  // expect noevent "NAME"
    static constexpr std::string_view keyword = "expect noevent";
    std::string name;
    bool operator==(const ExpectNoEvent&) const = default;
};

using Action = std::variant<Store, SetStatic, SetField, Seed, Load, Wait, Frames, TimeScale, Press, Click, Call,
                            Key, PadPress, PadStick, PadUnplug, MoveToPoint, MoveToTarget, Tap, AdsFill, AdsLatency,
                            AdsPacing, AdsFinish, AdsClose,
                            AdsUnitFill, AdsUnitLatency, DeviceMemory, DeviceLowMemory, DeviceOpen, DeviceSaves, DeviceFocus,
                            ExpectActive, ExpectText, ExpectStore, ExpectField, ExpectFill, ExpectAlpha, ExpectPlaying,
                            ExpectSound, ExpectHeard, ExpectPeak, ExpectAudio, ExpectCount,
                            ExpectInstances, ExpectScene, ExpectTimeScale, ExpectFocus, ExpectLog, ExpectNoLog, ExpectAdsShowing,
                            ExpectAdsBanners, ExpectEvent, ExpectNoEvent>;

struct Command {
    std::size_t line = 0;  // 1-based line in the script
    std::string text;      // the line as written, for messages
    Action action;
};

struct Script {
    std::string source;  // file path, or empty for a script parsed from text
    std::vector<Command> commands;
};

// "expect field", "ads fill", ...: the words that start the command's line.
[[nodiscard]] inline std::string_view keyword(const Action& action) {
    return std::visit([](const auto& a) { return std::decay_t<decltype(a)>::keyword; }, action);
}

// True for the expect commands: those count as passed or failed instead of stopping the run.
[[nodiscard]] inline bool is_expectation(const Action& action) { return keyword(action).starts_with("expect "); }

}  // namespace bt::scenario
