/*
 * Turns the JSON of a scenario into a Scenario and does the frame arithmetic that places its steps
 * in time. loadScenario reads the file and hands it to parseScenario, which checks the settings
 * key by key, then parses the steps in file order and, with an "until", compares their due frames
 * with the last frame. The first problem found throws a ScenarioError, so the runner can read the
 * values of a returned Scenario without checking their shapes again. findContentDir stands apart
 * and looks for the content folder on disk.
 */
#include "runtime/scenario/scenario.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "runtime/json_input.h"

namespace rescue {

namespace {

// Measured in frames, not seconds: it absorbs the rounding error of a division by the frame time,
// so a step meant for a frame boundary stays on it.
constexpr double kStepEpsilon = 1e-6;
// A run is at most a day of game time, frames and steps at least a tenth of a millisecond:
// beyond that the frame arithmetic would overflow or a frame would never end.
constexpr double kLongestRun = 86400;
constexpr double kShortestStep = 1e-4;
constexpr double kLongestFrame = 10;
// The longest run at the shortest step is 86400 / 0.0001 = 864,000,000 frames, which stays under
// this limit for explicit frame numbers.
constexpr long long kLastFrame = 1'000'000'000;

struct ActionName {
    const char* key;
    StepAction action;
};
// Maps step keys to actions. A new action needs an entry here, a case in parseAction for its value
// and one in the runner that applies it.
constexpr ActionName kActions[] = {
    {"set", StepAction::Set},
    {"call", StepAction::Call},
    {"click", StepAction::Click},
    {"press", StepAction::Press},
    {"release", StepAction::Release},
    {"axis", StepAction::Axis},
    {"key", StepAction::Key},
    {"pointer", StepAction::Pointer},
    {"load", StepAction::Load},
    {"ads", StepAction::Ads},
    {"adsAnswers", StepAction::AdsAnswers},
    {"print", StepAction::Print},
    {"expect", StepAction::Expect},
    {"expectLog", StepAction::ExpectLog},
    {"expectNoLog", StepAction::ExpectNoLog},
};

// Step keys that are not actions.
bool stepOption(const std::string& key) {
    return key == "at" || key == "frame" || key == "args" || key == "description";
}

const ActionName* findAction(const std::string& key) {
    for (const auto& a : kActions)
        if (key == a.key) return &a;
    return nullptr;
}

// Turns failed checks into ScenarioErrors that name the file and, once at() has been called, the
// place inside it, as in "file: steps[2]: no action".
class Checker {
  public:
    explicit Checker(std::string file) : file_(std::move(file)) {}
    [[noreturn]] void fail(const std::string& message) const {
        throw ScenarioError(file_ + ": " + where_ + (where_.empty() ? "" : ": ") + message);
    }
    // The place stays set until the next call, so checks on the top level have to come before the
    // steps are parsed.
    void at(std::string where) { where_ = std::move(where); }

    void require(bool ok, const std::string& message) const {
        if (!ok) fail(message);
    }
    // Turns parsePath's error into a ScenarioError, so a path with an unknown root, type or field
    // is refused before any frame runs.
    ValuePath path(const std::string& text) const {
        std::string error;
        auto p = parsePath(text, &error);
        if (!p) fail(error);
        return std::move(*p);
    }
    // A single text counts as a list of one. An empty list passes, so callers that need an entry
    // test for that themselves.
    std::vector<std::string> texts(const Json& j, const char* what) const {
        std::vector<std::string> out;
        if (j.is_string()) return {j.get<std::string>()};
        require(j.is_array(), std::string(what) + " takes a list of texts");
        for (auto& e : j) {
            require(e.is_string(), std::string(what) + " takes a list of texts");
            out.push_back(e.get<std::string>());
        }
        return out;
    }

  private:
    std::string file_;
    std::string where_;
};

// Checks the value's shape and stores what can be parsed ahead: paths, call, object or lines.
// step.action must be set before, because it selects the case; `key` serves for messages.
void parseAction(ScenarioStep& step, const std::string& key, const Json& v, const Checker& c) {
    switch (step.action) {
        case StepAction::Set:
        case StepAction::Expect:
            c.require(v.is_object() && !v.empty(), key + " takes {PATH: VALUE, ...}");
            for (auto it = v.begin(); it != v.end(); ++it) {
                ValuePath p = c.path(it.key());
                if (step.action == StepAction::Set)
                    c.require(p.writable(), p.text + " cannot be written");
                step.paths.emplace_back(std::move(p), it.value());
            }
            break;
        case StepAction::Print:
            for (auto& text : c.texts(v, "print")) step.paths.emplace_back(c.path(text), nullptr);
            break;
        case StepAction::Call: {
            c.require(v.is_string(), "call takes \"PATH.Method\"");
            std::string error;
            step.call = parseCall(v.get<std::string>(), &error);
            if (!step.call) c.fail(error);
            break;
        }
        case StepAction::Click:
        case StepAction::Press:
        case StepAction::Release: {
            c.require(v.is_string(), key + " takes an object (\"#id\" or \"/Root/Child\")");
            std::string error;
            step.object = parseObject(v.get<std::string>(), &error);
            if (!step.object) c.fail("bad object '" + v.get<std::string>() + "': " + error);
            break;
        }
        case StepAction::Axis:
            c.require(v.is_object() && !v.empty(), "axis takes {\"NAME\": VALUE}");
            for (auto it = v.begin(); it != v.end(); ++it)
                c.require(it.value().is_number(), "axis '" + it.key() + "' takes a number");
            break;
        case StepAction::Key:
            c.require(v.is_object() && !v.empty(),
                      "key takes {\"NAME\": \"down\" | \"up\" | \"tap\"}");
            for (auto it = v.begin(); it != v.end(); ++it) {
                const Json& k = it.value();
                c.require(k == "down" || k == "up" || k == "tap",
                          "key '" + it.key() + "' takes \"down\", \"up\" or \"tap\"");
            }
            break;
        case StepAction::Pointer: {
            // The order of the tests matters: operator[] on a const JSON object needs the key to
            // exist, so contains() comes before it, and the size before the indexes.
            const bool ok = v.is_object() && v.size() == 1 && v.contains("position") &&
                            v["position"].is_array() && v["position"].size() == 2 &&
                            v["position"][0].is_number() && v["position"][1].is_number();
            c.require(ok, "pointer takes {\"position\": [x, y]}");
            break;
        }
        case StepAction::Load:
            c.require(v.is_string() || v.is_number_integer(),
                      "load takes a scene name or build index");
            break;
        case StepAction::Ads:
            c.require(v == "rewardedVideoLoaded" || v == "rewardReceived",
                      "ads takes \"rewardedVideoLoaded\" or \"rewardReceived\"");
            break;
        case StepAction::AdsAnswers:
            c.require(v.is_object() && !v.empty(),
                      "adsAnswers takes {\"gdprApplies\": ..., \"consentStatus\": ...}");
            break;
        case StepAction::ExpectLog:
        case StepAction::ExpectNoLog:
            step.lines = c.texts(v, key.c_str());
            c.require(!step.lines.empty(), key + " takes at least one line");
            break;
    }
    // The actions without a parsed form, such as axis, key and load, are applied from this copy of
    // the raw value.
    step.value = v;
}

ScenarioStep parseStep(const Json& j, std::size_t index, Checker& c) {
    c.at("steps[" + std::to_string(index) + "]");
    c.require(j.is_object(), "a step is a JSON object");
    ScenarioStep step;
    step.index = index;
    const ActionName* action = nullptr;
    std::string actionKey;
    for (auto it = j.begin(); it != j.end(); ++it) {
        if (stepOption(it.key())) continue;
        const ActionName* a = findAction(it.key());
        if (!a) c.fail("unknown action '" + it.key() + "'");
        if (action) c.fail("one action per step ('" + actionKey + "' and '" + it.key() + "')");
        action = a;
        actionKey = it.key();
    }
    c.require(action != nullptr, "no action");
    const bool hasAt = j.contains("at"), hasFrame = j.contains("frame");
    // True for exactly one of the two, so a step with both or neither is refused. This is what
    // lets dueFrame read `at` whenever `frame` is unset.
    c.require(hasAt != hasFrame, "a step has either \"at\" (seconds) or \"frame\"");
    if (hasAt) {
        c.require(j["at"].is_number() && j["at"].get<double>() >= 0 &&
                      j["at"].get<double>() <= kLongestRun,
                  "\"at\" takes seconds from 0 to 86400");
        step.at = j["at"].get<double>();
    } else {
        c.require(j["frame"].is_number_integer() && j["frame"].get<long long>() >= 0 &&
                      j["frame"].get<long long>() <= kLastFrame,
                  "\"frame\" takes a frame number from 0");
        step.frame = j["frame"].get<long long>();
    }
    if (j.contains("args")) {
        c.require(action->action == StepAction::Call, "\"args\" belongs to a call");
        c.require(j["args"].is_array(), "\"args\" takes a list");
        step.args = j["args"];
    }
    if (j.contains("description"))
        c.require(j["description"].is_string(), "\"description\" takes a text");
    step.action = action->action;
    parseAction(step, actionKey, j[actionKey], c);
    return step;
}

// Frame time and fixed step: seconds from a tenth of a millisecond to ten seconds.
double stepLength(const Json& j, const char* key, const Checker& c) {
    c.require(j.is_number() && j.get<double>() >= kShortestStep && j.get<double>() <= kLongestFrame,
              std::string("\"") + key + "\" takes seconds from 0.0001 to 10");
    return j.get<double>();
}

}  // namespace

// Builds the whole scenario or throws. An unknown key is an error, so a misspelt setting cannot
// pass unnoticed.
Scenario parseScenario(const Json& j, const std::string& file) {
    Checker c(file);
    c.require(j.is_object(), "a scenario is a JSON object");
    Scenario s;
    s.file = file;
    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string& key = it.key();
        const Json& v = it.value();
        if (key == "description") {
            c.require(v.is_string(), "\"description\" takes a text");
            s.description = v.get<std::string>();
        } else if (key == "seed") {
            c.require(v.is_number_unsigned() || (v.is_number_integer() && v.get<long long>() >= 0),
                      "\"seed\" takes a whole number from 0");
            s.settings.seed = v.get<unsigned>();
        } else if (key == "frameTime") {
            s.settings.frameTime = stepLength(v, "frameTime", c);
        } else if (key == "fixedStep") {
            s.settings.fixedStep = stepLength(v, "fixedStep", c);
        } else if (key == "platform") {
            c.require(v == "android" || v == "desktop",
                      "\"platform\" is \"android\" or \"desktop\"");
            s.settings.platform = v.get<std::string>();
        } else if (key == "dataDir") {
            c.require(v.is_string() && !v.get<std::string>().empty(), "\"dataDir\" takes a folder");
            s.settings.dataDir = v.get<std::string>();
            // With a folder given, runScenario neither makes a temporary one nor deletes this one
            // afterwards.
            s.ownDataDir = false;
        } else if (key == "prefs") {
            c.require(v.is_object(), "\"prefs\" takes {KEY: VALUE}");
            for (auto p = v.begin(); p != v.end(); ++p)
                c.require(p.value().is_number() || p.value().is_string(),
                          "preference '" + p.key() + "' takes a number or a text");
            s.prefs = v;
        } else if (key == "save") {
            c.require(v.is_object(), "\"save\" takes the progress record {FIELD: VALUE}");
            s.save = v;
        } else if (key == "saveText") {
            c.require(v.is_string(), "\"saveText\" takes the progress file's text");
            s.saveText = v;
        } else if (key == "session") {
            c.require(v.is_object(), "\"session\" takes {FIELD: VALUE}");
            s.session = v;
        } else if (key == "scenes") {
            c.require(v.is_object(), "\"scenes\" takes {NAME: scene}");
            for (auto sc = v.begin(); sc != v.end(); ++sc) {
                c.require(sc.value().is_object(), "scene '" + sc.key() + "' is a JSON object");
                s.scenes[sc.key()] = sc.value();
            }
        } else if (key == "start") {
            c.require(v.is_string() || (v.is_number_integer() && v.get<long long>() >= 0),
                      "\"start\" takes a scene name or build index");
            s.start = v;
        } else if (key == "steps") {
            c.require(v.is_array(), "\"steps\" takes a list");
        } else if (key == "until") {
            c.require(v.is_number() && v.get<double>() >= 0 && v.get<double>() <= kLongestRun,
                      "\"until\" takes seconds from 0 to 86400");
            s.until = v.get<double>();
        } else {
            c.fail("unknown key '" + key + "'");
        }
    }
    c.require(s.save.is_null() || s.saveText.is_null(), "give \"save\" or \"saveText\", not both");
    if (j.contains("steps"))
        for (std::size_t i = 0; i < j["steps"].size(); ++i)
            s.steps.push_back(parseStep(j["steps"][i], i, c));
    // Done after all keys are read, because the due frames depend on frameTime, which may stand
    // after the steps. With frames of 0.1 and "until" 0.3 the last frame is 3, so a step at 0.35,
    // due in frame 4, is refused.
    if (s.until) {
        const long long last = lastFrame(s);
        for (const auto& step : s.steps) {
            c.at("steps[" + std::to_string(step.index) + "]");
            c.require(dueFrame(step, s.settings.frameTime) <= last, "due after \"until\"");
        }
    }
    return s;
}

Scenario loadScenario(const std::string& file) {
    Json j;
    std::string error;
    if (!readJsonFile(file, j, error)) throw ScenarioError(error);
    return parseScenario(j, file);
}

// An explicit frame is taken as it is. A time is rounded up, so the step does not run early: with
// frames of 0.02, 0.05 / 0.02 = 2.5 gives frame 3. Without `frame`, `at` must be set.
long long dueFrame(const ScenarioStep& step, double frameTime) {
    if (step.frame) return *step.frame;
    // In doubles 0.07 / 0.01 comes out just above 7, and ceil alone would give 8; the epsilon
    // brings it back to 7.
    return static_cast<long long>(std::ceil(*step.at / frameTime - kStepEpsilon));
}

long long lastFrame(const Scenario& scenario) {
    const double frameTime = scenario.settings.frameTime;
    // Rounded down, so the run does not go past "until". In doubles 0.3 / 0.1 comes out just below
    // 3, and the epsilon keeps it from becoming 2.
    if (scenario.until)
        return static_cast<long long>(std::floor(*scenario.until / frameTime + kStepEpsilon));
    long long last = -1;
    for (const auto& step : scenario.steps) last = std::max(last, dueFrame(step, frameTime));
    // One frame past the last step, which also gives a key tapped in that step a frame to be
    // released in: a last due frame of 10 gives 11. Without steps -1 becomes 0, and one frame
    // still runs.
    return last + 1;
}

// A content folder in the working directory wins; otherwise the search climbs from the folder of
// `near` to the root and takes the nearest one. If none is found the plain relative name comes
// back, without an error.
std::string findContentDir(const std::string& near) {
    namespace fs = std::filesystem;
    std::error_code ec;
    if (fs::is_directory("content", ec)) return "content";
    fs::path dir = fs::absolute(near, ec).parent_path();
    for (; !dir.empty(); dir = dir.parent_path()) {
        if (fs::is_directory(dir / "content", ec)) return (dir / "content").string();
        // The parent of the root is the root itself, so without this the loop would not end.
        if (dir == dir.root_path()) break;
    }
    return "content";
}

}  // namespace rescue
