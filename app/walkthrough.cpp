/*
 * Turns scenario files into described walkthroughs, and plays one to a result. A description
 * starts from the file name and is then overridden by the scenario's own fields, so a file that
 * does not parse still gets what its name tells. A run steps a driver through a world frame by
 * frame while a tracker looks at the level controller and the session after each frame. The
 * tracker keeps plain attempt records that outlive the world, and the result is built from them
 * and from the driver's printed output.
 */
#include "app/walkthrough.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <sstream>
#include <tuple>

#include "platform/scene.h"
#include "runtime/file_layer.h"
#include "session/game_controller.h"
#include "session/game_manager.h"

namespace rescue::app {

namespace {

namespace fs = std::filesystem;

// tolower is undefined for negative values other than EOF, hence the cast to unsigned char.
std::string lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// "animals_level03_bus" gives three parts; an empty name gives none, so callers test before taking
// the first.
std::vector<std::string> splitName(const std::string& name) {
    std::vector<std::string> parts;
    std::stringstream in(name);
    for (std::string part; std::getline(in, part, '_');) parts.push_back(part);
    return parts;
}

// Matches by prefix in any case; "" means no variant is named.
std::string variantOfScene(const std::string& scene) {
    const std::string s = lower(scene);
    if (s.rfind("animals", 0) == 0) return "animals";
    if (s.rfind("civilians", 0) == 0) return "civilians";
    return "";
}

// 0 stands for "not set": a missing key, a string or a fraction all give it.
int intField(const Json& session, const char* key) {
    if (!session.is_object()) return 0;
    auto it = session.find(key);
    return it != session.end() && it->is_number_integer() ? it->get<int>() : 0;
}

// One level played in the run, from its controller's start.
struct Attempt {
    int level = 0, vehicle = 0, total = 0, done = 0;
    bool lost = false;
    // Without the test on total, a level with no objectives would count as won at once, since 0 ==
    // 0.
    bool ended() const { return lost || (total > 0 && done == total); }
};

// Follows the level controller of the scene after each frame: an objective is done each time
// the session's count of objectives left falls.
class ObjectiveTracker {
  public:
    // Keeps a reference, not a copy: the function passed in must outlive the tracker.
    explicit ObjectiveTracker(const std::function<void(const ObjectiveReport&)>& report)
        : report_(report) {}

    void poll(const World& world) {
        GameController* gc = controller_.tryGet();
        if (!gc) {
            if (!attempts_.empty()) current_ = false;
            // Look again only when objects came or went.
            if (world.orderVersion() == searched_) return;
            // Noted before the lookup, so a search that finds nothing is not repeated every frame
            // either.
            searched_ = world.orderVersion();
            GameObject* object = findWithTag("GameController");
            gc = object ? object->getComponent<GameController>() : nullptr;
            if (!gc) return;
            controller_ = gc;
            current_ = false;
        }
        // No attempt is opened yet; the controller stays held and is asked again at the next poll.
        if (gc->currentLevel < 1) return;  // not started yet
        const GameManager& session = GameManager::Instance();
        if (!current_) {
            current_ = true;
            Attempt a;
            a.level = gc->currentLevel;
            a.vehicle = session.CurrentPlayer;
            // A level number past the list leaves total at 0, so the loop below never runs and
            // level() is not called for it.
            if (gc->currentLevel <= gc->Levels.count()) a.total = gc->level().Objectives.count();
            attempts_.push_back(a);
        }
        Attempt& a = attempts_.back();
        // With 5 objectives and 3 left, 2 are done. The clamp keeps a count above the total at 0
        // done and a negative one at the total.
        const int done = std::clamp(a.total - session.Objectives, 0, a.total);
        // Catches up one at a time, so a fall of two in one frame gives two reports with the same
        // time. If the count rises again, done stays where it was.
        while (a.done < done) {
            ++a.done;
            if (report_)
                report_({a.done, a.total, world.realTime(),
                         gc->level().Objectives[a.done - 1].Instruction});
        }
        // Sticky: once lost, the attempt stays lost whatever the session says later.
        if (session.lost()) a.lost = true;
    }

    // The last level that ended, else the last one started; nullptr when none started.
    const Attempt* reported() const {
        // Newest first, so a level merely started after a win does not hide the win.
        for (auto it = attempts_.rbegin(); it != attempts_.rend(); ++it)
            if (it->ended()) return &*it;
        return attempts_.empty() ? nullptr : &attempts_.back();
    }

  private:
    const std::function<void(const ObjectiveReport&)>& report_;
    Ref<GameController> controller_;
    unsigned long long searched_ = ~0ull;
    bool current_ = false;
    std::vector<Attempt> attempts_;
};

}  // namespace

std::string vehicleName(int vehicle) {
    switch (vehicle) {
        case 1:
            return "tanker";
        case 2:
            return "helicopter";
        case 3:
            return "bus";
        default:
            return "-";
    }
}

int vehicleNumber(const std::string& name) {
    // Searches through vehicleName, so both directions share one table; "-" matches nothing.
    for (int v = 1; v <= 3; ++v)
        if (vehicleName(v) == name) return v;
    return 0;
}

Walkthrough describeWalkthrough(const std::string& file, const Scenario& scenario) {
    Walkthrough w;
    w.file = file;
    w.name = fs::path(file).stem().string();
    const std::vector<std::string> parts = splitName(lower(w.name));
    // From the file name first; the file's own set-up wins where it says more.
    if (!parts.empty() && parts[0] == "road") {
        w.road = true;
        if (parts.size() > 1) w.variant = variantOfScene(parts[1]);
    } else {
        if (!parts.empty()) w.variant = variantOfScene(parts[0]);
        for (const std::string& part : parts) {
            // "level03" gives 3; a bare "level" or "level3b" is no level and is tried as a vehicle
            // name instead.
            if (part.size() > 5 && part.rfind("level", 0) == 0 &&
                std::all_of(part.begin() + 5, part.end(), ::isdigit))
                w.level = std::atoi(part.c_str() + 5);
            else if (int v = vehicleNumber(part))
                w.vehicle = v;
        }
    }
    if (scenario.start.is_string())
        if (std::string v = variantOfScene(scenario.start.get<std::string>()); !v.empty())
            w.variant = v;
    // A road keeps level and vehicle at 0, even when its session sets them.
    if (!w.road) {
        if (int level = intField(scenario.session, "CurrentLevel")) w.level = level;
        if (int vehicle = intField(scenario.session, "CurrentPlayer")) w.vehicle = vehicle;
    }
    return w;
}

Walkthrough readWalkthrough(const std::string& file) {
    try {
        auto scenario = std::make_shared<const Scenario>(loadScenario(file));
        Walkthrough w = describeWalkthrough(file, *scenario);
        w.scenario = std::move(scenario);
        return w;
    } catch (const ScenarioError& e) {
        // An empty scenario leaves the file name as the source; errors of other types pass through
        // to the caller.
        Walkthrough w = describeWalkthrough(file, Scenario{});
        w.error = e.what();
        return w;
    }
}

std::vector<Walkthrough> findWalkthroughs(const std::string& dir) {
    std::vector<Walkthrough> list;
    std::vector<fs::path> files;
    std::error_code ec;
    // With the error code, a folder that cannot be opened gives an empty list instead of an
    // exception.
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec))
        if (it->path().extension() == ".json" && it->is_regular_file(ec))
            files.push_back(it->path());
    // Directory order is unspecified; sorting the paths first, then sorting stably, makes ties
    // come out the same each time.
    std::sort(files.begin(), files.end());
    for (const fs::path& file : files) list.push_back(readWalkthrough(file.string()));
    auto key = [](const Walkthrough& w) {
        // false sorts before true, which puts roads after the levels of their variant.
        return std::tuple(w.variant, w.road, w.level, w.vehicle, w.name);
    };
    std::stable_sort(list.begin(), list.end(),
                     [&](const Walkthrough& a, const Walkthrough& b) { return key(a) < key(b); });
    return list;
}

std::string outcomeText(Outcome outcome) {
    switch (outcome) {
        case Outcome::Won:
            return "won";
        case Outcome::Lost:
            return "lost";
        case Outcome::Unfinished:
            return "unfinished";
        case Outcome::ChecksFailed:
            return "checks failed";
        case Outcome::Error:
            break;
    }
    return "error";
}

WalkResult walkThrough(const Scenario& scenario,
                       const std::function<void(const ObjectiveReport&)>& onObjective) {
    using Clock = std::chrono::steady_clock;
    const Clock::time_point began = Clock::now();
    WalkResult result;
    // Declared before the world, so the folder is still there while the world is torn down.
    std::optional<ScratchFolder> temporary;
    WorldSettings settings = scenario.settings;
    if (scenario.ownDataDir) {
        temporary.emplace();
        if (temporary->path().empty()) {
            // The outcome is still the default, Error.
            result.failures.push_back("no temporary folder for the progress file");
            return result;
        }
        settings.dataDir = temporary->path();
    }
    // A folder equal to the default counts as not chosen, even if the scenario spelled it out.
    if (settings.contentDir == WorldSettings{}.contentDir)
        settings.contentDir = findContentDir(scenario.file);

    std::ostringstream out;
    ObjectiveTracker tracker(onObjective);
    {
        World world(settings);
        if (temporary) useFileLayer(&unflushedDisk());
        ScenarioDriver driver(scenario, world, out);
        driver.begin();
        while (!driver.done()) {
            driver.runFrame();
            // Polled after every frame, the last included, so an objective met in the final frame
            // still counts.
            tracker.poll(world);
        }
        result.checks = driver.end();
        result.gameTime = world.realTime();
    }
    // Read after the block, when the driver and world are gone and can print nothing more.
    std::istringstream lines(out.str());
    for (std::string line; std::getline(lines, line);)
        if (line.rfind("FAIL at ", 0) == 0) result.failures.push_back(line);

    // Failed checks change the outcome of a won level only; a lost or unfinished one keeps its
    // own, with the counts in checks.
    if (const Attempt* a = tracker.reported()) {
        result.level = a->level;
        result.vehicle = a->vehicle;
        result.done = a->done;
        result.total = a->total;
        if (a->lost)
            result.outcome = Outcome::Lost;
        else if (!a->ended())
            result.outcome = Outcome::Unfinished;
        else
            result.outcome = result.checks.failed > 0 ? Outcome::ChecksFailed : Outcome::Won;
    } else {
        // No level was started, so level and vehicle stay 0 and failed checks show only in checks
        // and failures.
        result.outcome = Outcome::Unfinished;
    }
    result.wallTime = std::chrono::duration<double>(Clock::now() - began).count();
    return result;
}

}  // namespace rescue::app
