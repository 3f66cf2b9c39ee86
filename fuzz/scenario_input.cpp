// Scenario files: read by `rescue run` (loadScenario) and run headless.
#include <algorithm>
#include <sstream>

#include "fuzz/entry_points.h"
#include "fuzz/fuzz_support.h"
#include "runtime/scenario/scenario.h"

namespace rescue::fuzz {

namespace {

// A file may ask for hours of game time; a fuzzed run stops after this many frames.
constexpr long long kMaxFrames = 240;

void cutShort(Scenario& s) {
    if (lastFrame(s) <= kMaxFrames) return;
    s.until = static_cast<double>(kMaxFrames) * s.settings.frameTime;
    std::erase_if(s.steps, [&](const ScenarioStep& step) {
        return dueFrame(step, s.settings.frameTime) > kMaxFrames;
    });
}

std::string lastLine(std::string text) {
    if (!text.empty() && text.back() == '\n') text.pop_back();
    const auto start = text.rfind('\n');
    return start == std::string::npos ? text : text.substr(start + 1);
}

}  // namespace

std::string fuzzScenario(std::string_view input) {
    TemporaryFolder tmp;
    const std::string file = tmp.write("scenario.json", input);
    Scenario scenario;
    try {
        scenario = loadScenario(file);
    } catch (const ScenarioError& e) {
        // Anything else thrown escapes to runTarget: `rescue run` would end on it.
        const std::string what = e.what();
        return what.rfind(file + ": ", 0) == 0
                   ? ""
                   : "a scenario error that does not name the file: " + what;
    }
    if (!Json::accept(input)) return "a scenario that is not JSON was read";
    // Whatever folder the file names, the run stays inside the temporary folder.
    scenario.settings.dataDir = tmp.path() + "/data";
    scenario.ownDataDir = false;
    scenario.settings.contentDir = tmp.path() + "/content";
    cutShort(scenario);
    std::ostringstream out;
    const ScenarioResult result = runScenario(scenario, out);
    const std::string expected =
        std::to_string(result.passed) + " passed, " + std::to_string(result.failed) + " failed";
    if (lastLine(out.str()) != expected)
        return "the run's last line is '" + lastLine(out.str()) + "', not '" + expected + "'";
    return "";
}

}  // namespace rescue::fuzz
