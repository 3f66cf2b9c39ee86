#pragma once
// Level walkthroughs: the scenario files of content/walkthroughs/, which level and vehicle each
// plays, and a headless run of one that follows the level's objectives as they are reported.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "runtime/scenario/scenario.h"

namespace rescue::app {

struct Walkthrough {
    std::string name;  // the file name without ".json"
    std::string file;
    std::string variant;  // "animals", "civilians", or "" when neither the file nor its name says
    int level = 0;        // 1 to 12; 0 for a road (a run through the scenes by their buttons)
    int vehicle = 0;      // 1 tanker, 2 helicopter, 3 bus; 0 when not fixed
    bool road = false;
    std::shared_ptr<const Scenario> scenario;  // as parsed; null when it does not parse
    std::string error;  // the file does not parse: what is wrong (the rest comes from its name)
};

// "tanker", "helicopter", "bus", or "-" for any other number.
std::string vehicleName(int vehicle);
// 1, 2, 3 for the names above; 0 for anything else.
int vehicleNumber(const std::string& name);

// What a walkthrough plays: its start scene and session first, its file name
// (`<variant>_levelNN_<vehicle>.json`, `road_<variant>.json`) where they say nothing.
Walkthrough describeWalkthrough(const std::string& file, const Scenario& scenario);

// The walkthrough in `file`; one that does not parse has its `error` set.
Walkthrough readWalkthrough(const std::string& file);
// Every walkthrough in `dir` (*.json), by variant, then level (roads last), then vehicle.
std::vector<Walkthrough> findWalkthroughs(const std::string& dir);

struct ObjectiveReport {
    int index = 0;  // from 1
    int total = 0;
    double time = 0;  // scenario seconds
    std::string instruction;
};

enum class Outcome { Won, Lost, Unfinished, ChecksFailed, Error };
// "won", "lost", "unfinished", "checks failed", "error".
std::string outcomeText(Outcome outcome);

struct WalkResult {
    Outcome outcome = Outcome::Error;
    // The level reported: the last one that ended (won or lost), else the last one started.
    int level = 0;
    int vehicle = 0;
    int done = 0, total = 0;
    double gameTime = 0;  // scenario seconds run
    double wallTime = 0;  // seconds on the clock, set-up and teardown included
    ScenarioResult checks;
    std::vector<std::string> failures;  // "FAIL at ..." lines, or the file's error
};

// Runs the scenario headless (its own temporary data folder unless it names one), quietly;
// `onObjective` hears each objective of a level as it is reported.
WalkResult walkThrough(const Scenario& scenario,
                       const std::function<void(const ObjectiveReport&)>& onObjective = nullptr);

}  // namespace rescue::app
