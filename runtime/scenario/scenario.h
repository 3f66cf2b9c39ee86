#pragma once
// Scenario files: a scene run headless with scripted input and checks.
//
//   { "seed": 1, "frameTime": 0.02, "scenes": {...}, "start": "Demo",
//     "steps": [ {"at": 0.5, "click": "#play"}, {"frame": 40, "expect": {"#panel.active": true}} ],
//     "until": 1.0 }
//
// A file is checked whole before it runs: bad JSON, an unknown key or action and a bad path are
// one-line errors naming the file and the step.
#include <functional>
#include <iosfwd>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/reflect.h"
#include "runtime/scenario/paths.h"
#include "runtime/world.h"

namespace rescue {

enum class StepAction {
    Set,
    Call,
    Click,
    Press,
    Release,
    Axis,
    Key,
    Pointer,
    Load,
    Ads,
    AdsAnswers,
    Print,
    Expect,
    ExpectLog,
    ExpectNoLog,
};

struct ScenarioStep {
    std::size_t index = 0;
    // Real seconds since the start, or a frame number from 0.
    std::optional<double> at;
    std::optional<long long> frame;
    StepAction action = StepAction::Print;
    // The action's value as written ("load" name, "ads" notification, "adsAnswers", axes, keys).
    Json value;
    // set / expect: path and value; print: paths with null values.
    std::vector<std::pair<ValuePath, Json>> paths;
    std::optional<CallTarget> call;
    Json args = Json::array();
    std::optional<ObjectSelector> object;
    // expectLog / expectNoLog
    std::vector<std::string> lines;
};

struct Scenario {
    std::string file;
    std::string description;
    WorldSettings settings;
    bool ownDataDir = true;  // no dataDir given: a new temporary folder
    Json prefs, save, saveText, session;
    std::map<std::string, Json, std::less<>> scenes;
    Json start;  // a scene name, a build index, or null for build index 0
    std::vector<ScenarioStep> steps;
    std::optional<double> until;
};

// "FILE: steps[3]: unknown action 'jump'".
class ScenarioError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// Checks and reads a scenario; throws ScenarioError naming `file` and the step.
Scenario parseScenario(const Json& j, const std::string& file);
// Reads and parses the file.
Scenario loadScenario(const std::string& file);

// The frame a step is due in: the first frame whose real time is at or after `at`.
long long dueFrame(const ScenarioStep& step, double frameTime);
// The last frame run: the one at `until`, or one frame past the last step.
long long lastFrame(const Scenario& scenario);

struct ScenarioResult {
    int passed = 0;
    int failed = 0;
};

// Runs it headless: every log line as it is written, "= PATH VALUE" for print, "FAIL at T: ..."
// for each expectation that did not hold, then "N passed, M failed".
ScenarioResult runScenario(const Scenario& scenario, std::ostream& out);

// Runs a scenario frame by frame for a caller that owns the loop (the window): the same set-up,
// steps and checks as runScenario, with the caller's own input applied after each frame's steps.
class ScenarioDriver {
  public:
    ScenarioDriver(const Scenario& scenario, World& world, std::ostream& out);
    ~ScenarioDriver();
    ScenarioDriver(const ScenarioDriver&) = delete;
    ScenarioDriver& operator=(const ScenarioDriver&) = delete;

    // Prefs, progress, session and the first scene; from then on the world's phase 1 applies
    // the steps due in the frame, then calls `input` with the frame number.
    void begin(std::function<void(long long frame)> input = nullptr);
    // One world frame.
    void runFrame();
    // Past the scenario's last frame, the game quit, or the run stopped on an error.
    bool done() const;
    // The number of the next frame to run, from 0.
    long long frame() const;
    long long lastFrame() const;
    // Applies one action now; its failures count and print like a step's.
    void apply(const ScenarioStep& step);
    // The checks still due, then "N passed, M failed". The driver is spent after it.
    ScenarioResult end();

    class Impl;

  private:
    std::unique_ptr<Impl> impl_;
};

// Checks and reads one step as a scenario file holds it; throws ScenarioError naming `file`.
ScenarioStep parseScenarioStep(const Json& j, std::size_t index, const std::string& file);

// A new empty folder for one run's data, removed with everything in it when this goes: under
// TMPDIR when it is set, else in memory (/dev/shm) where the machine has it, else in the system's
// temporary folder. `path()` is empty when none could be made.
class ScratchFolder {
  public:
    ScratchFolder();
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    const std::string& path() const { return path_; }

  private:
    std::string path_;
};

// Loads and runs one file: 0 when every expectation held, 1 when one failed, 2 when the file is
// malformed (the error goes to `err`).
int runScenarioFile(const std::string& file, std::ostream& out, std::ostream& err);

// The content folder: "content" under the working folder, else the nearest "content" folder
// above `near` (a scenario file, say), else "content".
std::string findContentDir(const std::string& near);

}  // namespace rescue
