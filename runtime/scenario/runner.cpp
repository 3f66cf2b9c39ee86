// Runs a parsed scenario headless: sets the world up from the file's top level, applies each step
// at the start of the frame it is due in, and reports every check.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <ostream>
#include <vector>

#include "platform/app.h"
#include "platform/input.h"
#include "platform/storage.h"
#include "platform/ui.h"
#include "runtime/ads_simulation.h"
#include "runtime/file_layer.h"
#include "runtime/scenario/scenario.h"

namespace rescue {

namespace {

std::string secondsText(double t) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.7g", t);
    return buffer;
}

// Numbers inside a record or list print with at most 7 significant digits, as single values
// do: a float field read as a double would otherwise show its binary tail (0.10000000149011612).
void roundFloats(Json& value) {
    if (value.is_number_float()) {
        value = std::strtod(secondsText(value.get<double>()).c_str(), nullptr);
    } else if (value.is_structured()) {
        for (auto& e : value) roundFloats(e);
    }
}

bool lineMatches(const std::string& pattern, const std::string& line) {
    // A trailing star makes the rest a prefix: "Saved*" matches "Saved level 3", and "*" alone
    // matches any line. A line shorter than the prefix compares unequal.
    if (!pattern.empty() && pattern.back() == '*')
        return line.compare(0, pattern.size() - 1, pattern, 0, pattern.size() - 1) == 0;
    return line == pattern;
}

}  // namespace

// State of one run. Steps wait in pending_ ordered by due frame, next_ marks the first one not yet
// applied, and the world's beforeFrame hook applies them as frame_ advances. The scenario, world
// and stream are held by reference and must outlive this object.
class ScenarioDriver::Impl {
  public:
    Impl(const Scenario& scenario, World& world, std::ostream& out)
        : scenario_(scenario), world_(world), out_(out) {}

    // Does setup, frames and final report in one go. A throw inside a frame is caught by
    // runFrame's own guard, which sets stopped_ and so ends the loop through done(); a throw in
    // begin() is caught here.
    ScenarioResult run() {
        guarded([&] {
            begin(nullptr);
            while (!done()) runFrame();
        });
        return end();
    }

    // Runs `f`; something outside every guard that throws stops the run, which still reports.
    template <class F>
    void guarded(F&& f) {
        // After a stop nothing guarded runs again, which also makes end() skip the remaining
        // checks.
        if (stopped_) return;
        try {
            f();
        } catch (const std::exception& e) {
            stopped_ = true;
            failAt(world_.realTime(), std::string("the run stopped: ") + e.what());
        }
    }

    // Setup, including the first scene load, comes before the steps are queued. `extra` is called
    // at the start of each frame with its number, after that frame's steps; null means no
    // callback.
    void begin(std::function<void(long long)> extra) {
        setUp();
        last_ = rescue::lastFrame(scenario_);
        for (const auto& step : scenario_.steps) pending_.push_back(&step);
        // Same frame: file order (the sort is stable).
        std::stable_sort(
            pending_.begin(), pending_.end(),
            [&](const ScenarioStep* a, const ScenarioStep* b) { return due(*a) < due(*b); });
        extra_ = std::move(extra);
        world_.beforeFrame = [this] {
            // Keys tapped in the previous frame go up before this frame's steps, so a step that
            // presses the same key now still wins.
            for (const std::string& key : releaseNext_) world_.input().setKey(key, false);
            releaseNext_.clear();
            // frame_ is the number of the frame about to run, and the list is sorted, so the loop
            // stops at the first step that is not due. apply() catches a step's exception, so
            // next_ moves on past a failed step.
            for (; next_ < pending_.size() && due(*pending_[next_]) <= frame_; ++next_)
                apply(*pending_[next_]);
            if (extra_) extra_(frame_);
        };
    }

    // last_ is inclusive: with last_ 5, frames 0 to 5 run, and done() turns true when frame_
    // reaches 6.
    bool done() const { return stopped_ || frame_ > last_ || world_.appServices().quitRequested(); }

    void runFrame() {
        guarded([&] {
            world_.frame();
            // Counted after the frame, so the hook sees 0 in the first one; a frame that throws
            // leaves the count where it was.
            ++frame_;
        });
    }

    // Removes the hook, applies the remaining checks in due order and writes the totals. Pending
    // steps that would change the world are skipped, since their frames never ran.
    ScenarioResult end() {
        world_.beforeFrame = nullptr;
        // The game quit or the run ended early: what is left to check is checked on its final
        // state.
        guarded([&] {
            for (; next_ < pending_.size(); ++next_)
                if (isCheck(pending_[next_]->action)) apply(*pending_[next_]);
        });
        next_ = pending_.size();
        out_ << result_.passed << " passed, " << result_.failed << " failed\n";
        return result_;
    }

    void detach() { world_.beforeFrame = nullptr; }
    long long frame() const { return frame_; }
    long long last() const { return last_; }

    long long due(const ScenarioStep& step) const {
        return dueFrame(step, scenario_.settings.frameTime);
    }

    static bool isCheck(StepAction a) {
        return a == StepAction::Print || a == StepAction::Expect || a == StepAction::ExpectLog ||
               a == StepAction::ExpectNoLog;
    }

    // The time shown in messages, which may lie before the frame the step ran in: "at" 0.05 with
    // frames of 0.02 runs in frame 3 but reports 0.05. Either `at` or `frame` must be set.
    double stepTime(const ScenarioStep& step) const {
        return step.at ? *step.at : static_cast<double>(*step.frame) * scenario_.settings.frameTime;
    }

    void failAt(double t, const std::string& what) {
        out_ << "FAIL at " << secondsText(t) << ": " << what << '\n';
        ++result_.failed;
    }

    // Order matters: scene overrides, preferences, progress and session are in place before the
    // start scene loads, so code started by that load finds them. Expected failures here are
    // counted through failAt and do not stop the run.
    void setUp() {
        for (const auto& [name, scene] : scenario_.scenes) world_.sceneOverrides[name] = scene;
        if (scenario_.prefs.is_object()) {
            for (auto it = scenario_.prefs.begin(); it != scenario_.prefs.end(); ++it) {
                const Json& v = it.value();
                // Integers are tested first because is_number() holds for them too: 3 goes to
                // setInt, 3.5 to setFloat, and what is left is text, as the parser has checked.
                if (v.is_number_integer())
                    Prefs::setInt(it.key(), v.get<int>());
                else if (v.is_number())
                    Prefs::setFloat(it.key(), v.get<float>());
                else
                    Prefs::setString(it.key(), v.get<std::string>());
            }
            Prefs::save();
        }
        if (scenario_.save.is_object()) setUpSave();
        if (scenario_.saveText.is_string()) {
            std::string error;
            const std::string file = Storage::combine(Storage::dataPath(), "SavedGame.json");
            if (!Storage::writeText(file, scenario_.saveText.get<std::string>(), &error))
                failAt(0, "saveText: cannot write " + file + ": " + error);
        }
        if (scenario_.session.is_object()) setRoot("session", scenario_.session);
        startScene();
    }

    // Replaces a root as a whole, through a path built by hand without members. Such a path skips
    // parsePath and its registry check, hence the lookup first. False means the failure has been
    // counted.
    bool setRoot(const std::string& name, const Json& value) {
        const Registry::Root* root = Registry::instance().findRoot(name);
        if (!root) {
            failAt(0, name + " expected a registered root \"" + name + "\", got none");
            return false;
        }
        ValuePath path;
        path.kind = ValuePath::Kind::Root;
        path.name = path.text = name;
        std::string error;
        if (!writePath(world_, path, value, error)) {
            failAt(0, name + ": " + error);
            return false;
        }
        return true;
    }

    // The game writes the file itself, so it carries a valid digest.
    void setUpSave() {
        if (!setRoot("save", scenario_.save)) return;
        const char* op = "SaveLoad.SaveProgress";
        if (!Registry::instance().findStatic(op))
            return failAt(0, std::string("save expected the operation ") + op + ", got none");
        CallTarget call;
        call.text = call.staticName = op;
        std::string error;
        if (!invokeCall(world_, call, Json::array(), error))
            failAt(0, std::string("save: ") + op + ": " + error);
    }

    void startScene() {
        std::string name;
        if (scenario_.start.is_string()) {
            name = scenario_.start.get<std::string>();
        } else {
            const std::size_t index =
                scenario_.start.is_null() ? 0 : scenario_.start.get<std::size_t>();
            const auto& build = world_.buildScenes();
            // Valid indexes run from 0 to size - 1: with three scenes, 3 fails here, as does the
            // default 0 with an empty build list.
            if (index >= build.size())
                return failAt(0, "start expected a scene at build index " + std::to_string(index) +
                                     ", got none (" + world_.settings().contentDir +
                                     "/build.json lists " + std::to_string(build.size()) + ")");
            name = build[index];
        }
        if (!world_.loadNow(name))
            failAt(0, "start expected scene \"" + name + "\" to load, got an error");
    }

    // Looked up when the step runs, not when it is parsed, because the objects depend on the
    // current scene. On null the failure is already counted, so callers just skip the action.
    // Needs step.object, which the parser sets for click, press and release.
    GameObject* object(const ScenarioStep& step) {
        GameObject* o = resolveObject(world_, *step.object);
        if (!o)
            failAt(stepTime(step), actionName(step) + " " + step.object->text + ": no such object");
        return o;
    }

    static std::string actionName(const ScenarioStep& step) {
        switch (step.action) {
            case StepAction::Click:
                return "click";
            case StepAction::Press:
                return "press";
            case StepAction::Release:
                return "release";
            default:
                return "step";
        }
    }

    AdsSimulation* ads(const ScenarioStep& step) {
        auto* sim = world_.system<AdsSimulation>();
        if (!sim) failAt(stepTime(step), "the world has no ad service");
        return sim;
    }

  public:
    // An exception is charged to this one step and the run continues, unlike in guarded(), which
    // stops it. The message names the step by its place in the file, not by its sorted position.
    void apply(const ScenarioStep& step) {
        try {
            applyAction(step);
        } catch (const std::exception& e) {
            failAt(stepTime(step), "steps[" + std::to_string(step.index) + "]: " + e.what());
        }
    }

  private:
    // Relies on parseAction having checked the shapes of the values read here. A path that fails
    // does not keep the later paths of the step from being tried.
    void applyAction(const ScenarioStep& step) {
        const double t = stepTime(step);
        const Json& v = step.value;
        std::string error;
        switch (step.action) {
            case StepAction::Set:
                for (const auto& [path, value] : step.paths)
                    if (!writePath(world_, path, value, error))
                        failAt(t, "set " + path.text + ": " + error);
                break;
            case StepAction::Call:
                if (!invokeCall(world_, *step.call, step.args, error))
                    failAt(t, "call " + step.call->text + ": " + error);
                break;
            case StepAction::Click:
                if (GameObject* o = object(step)) {
                    if (!o->getComponent<Button>())
                        failAt(t, "click " + step.object->text + ": no Button on it");
                    else
                        tapButton(*o);
                }
                break;
            case StepAction::Press:
            case StepAction::Release:
                if (GameObject* o = object(step)) {
                    if (!o->getComponent<PointerEvents>())
                        failAt(t, actionName(step) + " " + step.object->text +
                                      ": no PointerEvents on it");
                    else
                        pressPointer(*o, step.action == StepAction::Press);
                }
                break;
            case StepAction::Axis:
                for (auto it = v.begin(); it != v.end(); ++it)
                    world_.input().setAxis(it.key(), it.value().get<float>());
                break;
            case StepAction::Key:
                for (auto it = v.begin(); it != v.end(); ++it) {
                    // "down" and "tap" both press the key; a tap is also queued for release, so a
                    // key tapped in frame 10 goes up as frame 11 starts.
                    const std::string how = it.value().get<std::string>();
                    world_.input().setKey(it.key(), how != "up");
                    if (how == "tap") releaseNext_.push_back(it.key());
                }
                break;
            case StepAction::Pointer:
                world_.input().setPointerPosition(
                    {v["position"][0].get<float>(), v["position"][1].get<float>()});
                break;
            case StepAction::Load:
                if (v.is_string())
                    world_.requestLoad(v.get<std::string>());
                else
                    world_.requestLoad(v.get<int>());
                break;
            case StepAction::Ads:
                if (auto* sim = ads(step); sim && !sim->notify(v.get<std::string>()))
                    failAt(t, "ads: unknown notification \"" + v.get<std::string>() + "\"");
                break;
            case StepAction::AdsAnswers:
                if (auto* sim = ads(step))
                    if (std::string problem = sim->setAnswers(v); !problem.empty())
                        failAt(t, "adsAnswers: " + problem);
                break;
            case StepAction::Print:
                for (const auto& [path, unused] : step.paths) {
                    Json value;
                    if (readPath(world_, path, value, error)) {
                        roundFloats(value);
                        out_ << "= " << path.text << ' ' << describeJson(value) << '\n';
                    } else {
                        out_ << "= " << path.text << " (" << error << ")\n";
                    }
                }
                break;
            case StepAction::Expect:
                for (const auto& [path, expected] : step.paths) expect(t, path, expected);
                break;
            case StepAction::ExpectLog:
                expectLog(t, step.lines);
                break;
            case StepAction::ExpectNoLog:
                expectNoLog(t, step.lines);
                break;
        }
    }

    // Counts one pass or one failure. A path that does not resolve fails even when null is
    // expected, since there is no value to compare.
    void expect(double t, const ValuePath& path, const Json& expected) {
        Json actual;
        std::string error;
        if (!readPath(world_, path, actual, error)) {
            failAt(t, path.text + " expected " + valueText(expected, true) + ", got nothing (" +
                          error + ")");
            return;
        }
        MatchOptions options;
        options.angles = path.angular();
        // References read as object paths, so an expected "#id" is turned into the path of the
        // object that has this id now. An id that is unknown or has no object gives nullopt.
        options.idPath = [this](std::string_view id) -> std::optional<std::string> {
            auto it = world_.sceneIds().find(std::string(id));
            if (it == world_.sceneIds().end() || !it->second) return std::nullopt;
            return objectPath(*it->second);
        };
        if (valuesMatch(expected, actual, options))
            ++result_.passed;
        else
            failAt(t, path.text + " expected " + valueText(expected, true) + ", got " +
                          valueText(actual, true));
    }

    // In order among the lines written since the previous expectLog step; the next window starts
    // where the log stands now, so expectNoLog never sees what an earlier step already covered.
    void expectLog(double t, const std::vector<std::string>& lines) {
        const auto& log = world_.logLines();
        std::size_t cursor = logCursor_;
        for (const std::string& pattern : lines) {
            // Each search starts after the previous hit. With log lines A, B, C the patterns A, C
            // pass; C, A reports A as missing. A miss leaves the cursor alone, so the next pattern
            // is searched from the same place.
            std::size_t i = cursor;
            while (i < log.size() && !lineMatches(pattern, formatLogLine(log[i]))) ++i;
            if (i < log.size()) {
                ++result_.passed;
                cursor = i + 1;
            } else {
                failAt(t, "missing log line \"" + pattern + "\"");
            }
        }
        logCursor_ = log.size();
    }

    // Does not move logCursor_, so a later expectLog still sees these lines. Each pattern counts
    // once, and a failure shows the first line it matched.
    void expectNoLog(double t, const std::vector<std::string>& lines) {
        const auto& log = world_.logLines();
        for (const std::string& pattern : lines) {
            auto found = std::find_if(
                log.begin() + static_cast<std::ptrdiff_t>(logCursor_), log.end(),
                [&](const LogLine& l) { return lineMatches(pattern, formatLogLine(l)); });
            if (found == log.end())
                ++result_.passed;
            else
                failAt(t, "unexpected log line \"" + formatLogLine(*found) + "\"");
        }
    }

    const Scenario& scenario_;
    World& world_;
    std::ostream& out_;
    ScenarioResult result_;
    std::size_t logCursor_ = 0;
    std::vector<std::string> releaseNext_;
    std::vector<const ScenarioStep*> pending_;
    std::size_t next_ = 0;
    long long frame_ = 0, last_ = -1;
    bool stopped_ = false;
    std::function<void(long long)> extra_;
};

ScenarioDriver::ScenarioDriver(const Scenario& scenario, World& world, std::ostream& out)
    : impl_(std::make_unique<Impl>(scenario, world, out)) {}
// end() resets impl_, so this acts just for a driver dropped without it: the hook captures the
// Impl and must not outlive it. The world must still exist here, since detach() writes to it.
ScenarioDriver::~ScenarioDriver() {
    if (impl_) impl_->detach();
}
void ScenarioDriver::begin(std::function<void(long long)> input) {
    impl_->guarded([&] { impl_->begin(std::move(input)); });
}
void ScenarioDriver::runFrame() { impl_->runFrame(); }
bool ScenarioDriver::done() const { return impl_->done(); }
long long ScenarioDriver::frame() const { return impl_->frame(); }
long long ScenarioDriver::lastFrame() const { return impl_->last(); }
void ScenarioDriver::apply(const ScenarioStep& step) { impl_->apply(step); }
ScenarioResult ScenarioDriver::end() {
    const ScenarioResult r = impl_->end();
    // The result is copied before the Impl goes. begin(), runFrame() and the other calls use
    // impl_, so none of them may follow end().
    impl_.reset();
    return r;
}

ScenarioResult runScenario(const Scenario& scenario, std::ostream& out) {
    // Declared before the world and so destroyed after it: the folder is deleted once the world no
    // longer uses it.
    std::optional<ScratchFolder> temporary;
    WorldSettings settings = scenario.settings;
    if (scenario.ownDataDir) {
        temporary.emplace();
        if (temporary->path().empty()) {
            out << "FAIL at 0: dataDir expected a new temporary folder, got none\n0 passed, 1 "
                   "failed\n";
            return {0, 1};
        }
        settings.dataDir = temporary->path();
    }
    if (settings.contentDir == WorldSettings{}.contentDir)
        settings.contentDir = findContentDir(scenario.file);
    ScenarioResult result;
    {
        World world(settings);
        if (temporary) useFileLayer(&unflushedDisk());
        world.logSink = [&out](const LogLine& line) { out << formatLogLine(line) << '\n'; };
        ScenarioDriver::Impl runner(scenario, world, out);
        result = runner.run();
        // Cleared before the world is destroyed, so lines logged during its teardown do not follow
        // the totals.
        world.logSink = nullptr;
    }
    return result;
}

ScratchFolder::ScratchFolder() {
    namespace fs = std::filesystem;
    std::vector<fs::path> places;
    std::error_code ec;
    const char* tmpdir = std::getenv("TMPDIR");
    // TMPDIR, when set, decides through temp_directory_path(). Otherwise /dev/shm, on Linux a file
    // system in memory, is tried first.
    if (!(tmpdir && *tmpdir) && fs::is_directory("/dev/shm", ec)) places.emplace_back("/dev/shm");
    places.push_back(fs::temp_directory_path(ec));
    for (const fs::path& place : places) {
        // mkdtemp overwrites the six X in place with a unique suffix, so it needs a writable
        // string; on failure the next place is tried. With no place left path_ stays empty, which
        // runScenario reports.
        std::string pattern = (place / "rescue-scenario-XXXXXX").string();
        if (mkdtemp(pattern.data())) {
            path_ = pattern;
            return;
        }
    }
}

ScratchFolder::~ScratchFolder() {
    std::error_code ec;
    if (!path_.empty()) std::filesystem::remove_all(path_, ec);
}

// Returns 0 when nothing failed, which includes a scenario without checks, 1 when something
// failed, and 2 when the scenario could not be loaded and nothing ran.
int runScenarioFile(const std::string& file, std::ostream& out, std::ostream& err) {
    Scenario scenario;
    try {
        scenario = loadScenario(file);
    } catch (const ScenarioError& e) {
        err << e.what() << '\n';
        return 2;
    }
    return runScenario(scenario, out).failed == 0 ? 0 : 1;
}

}  // namespace rescue
