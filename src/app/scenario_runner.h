// Runs a parsed scenario against the engine: commands drive the game, expectations are
// counted, and the run ends with "N passed, N failed".
#pragma once

#include <memory>
#include <ostream>
#include <string>

#include "app/scenario_command.h"
#include "app/target_resolver.h"
#include "engine/core/engine.h"

namespace bt {
class AnimalPlayerControls;
}
namespace bt::frontend {
class InputMapper;
}

namespace bt::scenario {

struct RunResult {
    int passed = 0;
    int failed = 0;
    bool script_error = false;
    // 0 all passed, 1 an expectation failed, 2 a script error stopped the run.
    int exit_code() const { return script_error ? 2 : failed > 0 ? 1 : 0; }
};

class ScenarioRunner {
public:
    ScenarioRunner(Engine& engine, std::ostream& out);
    ~ScenarioRunner();
    ScenarioRunner(const ScenarioRunner&) = delete;
    ScenarioRunner& operator=(const ScenarioRunner&) = delete;

    // Echo each command before it runs, with the log lines it caused and "ok" for each
    // expectation that held (the verbose demo's trace).
    void set_trace(bool on) { trace_ = on; }
    RunResult run(const Script& script);

    static constexpr double kFrame = 1.0 / 60;

private:
    struct Outcome {               // what one command did
        enum class Kind { Done, Passed, Failed, Error } kind = Kind::Done;
        std::string message;       // Failed: "expected ..., got ..."; Error: what was wrong
    };
    Outcome execute(const Action& action);
    Outcome expect(bool ok, std::string expected, std::string got) const;
    Outcome frames(std::size_t count);
    // The window's input mapping, fed the keys and pad events of the script (made at the first).
    frontend::InputMapper& input();

    Engine& engine_;
    std::ostream& out_;
    TargetResolver resolver_;
    bool trace_ = false;
    std::size_t events_at_start_ = 0;  // analytics events before the script began
    double mixed_at_start_ = 0;        // seconds of sound mixed before it began
    std::size_t sounds_at_start_ = 0;  // the recording audio backend's entries before it began
    std::unique_ptr<AnimalPlayerControls> controls_;
    std::unique_ptr<frontend::InputMapper> input_;
};

}  // namespace bt::scenario
