// Scenario files: what a malformed file is told, when steps are due, what a run prints, and the
// engine demos of content/demo/ (each must pass, and the catalogue must list every one).
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "runtime/scenario/scenario.h"

namespace rescue {
namespace {

// Returns the message of the refusal, or an empty text when the scenario is accepted, which then
// fails the search for a message. The text must be valid JSON, because Json::parse is called
// directly and only ScenarioError is caught.
std::string parseError(const std::string& text) {
    try {
        parseScenario(Json::parse(text), "x.json");
    } catch (const ScenarioError& e) {
        return e.what();
    }
    return "";
}

TEST(ScenarioFile, MalformedFilesAreOneLineNamingFileAndStep) {
    // The messages are matched as fragments, so some cases leave out the file name or the end of
    // the line. Step numbers count from 0: in the two-step cases the faulty second step is
    // steps[1].
    const std::pair<const char*, const char*> cases[] = {
        {R"([])", "x.json: a scenario is a JSON object"},
        {R"({"seeds": 1})", "x.json: unknown key 'seeds'"},
        {R"({"frameTime": 0})", "x.json: \"frameTime\" takes seconds from 0.0001 to 10"},
        {R"({"fixedStep": 1e-9})", "x.json: \"fixedStep\" takes seconds from 0.0001 to 10"},
        {R"({"until": 1e300})", "x.json: \"until\" takes seconds from 0 to 86400"},
        {R"({"platform": "ios"})", "x.json: \"platform\" is \"android\" or \"desktop\""},
        {R"({"save": {}, "saveText": ""})", "x.json: give \"save\" or \"saveText\", not both"},
        {R"({"steps": [{"at": 0, "print": "engine.time"}, {"at": 1, "jump": 1}]})",
         "x.json: steps[1]: unknown action 'jump'"},
        {R"({"steps": [{"at": 0, "print": "engine.time", "load": "A"}]})",
         "x.json: steps[0]: one action per step"},
        {R"({"steps": [{"print": "engine.time"}]})",
         "x.json: steps[0]: a step has either \"at\" (seconds) or \"frame\""},
        {R"({"steps": [{"at": 0, "frame": 0, "print": "engine.time"}]})",
         "steps[0]: a step has either"},
        {R"({"steps": [{"at": -1, "print": "engine.time"}]})",
         "steps[0]: \"at\" takes seconds from 0"},
        {R"({"steps": [{"frame": 0, "expect": {"#a.colour": 1}}]})",
         "x.json: steps[0]: bad path '#a.colour': unknown object property 'colour'"},
        {R"({"steps": [{"frame": 0, "set": {"engine.time": 1}}]})",
         "steps[0]: engine.time cannot be written"},
        {R"({"steps": [{"frame": 0, "call": "#a/Animator.Dance"}]})",
         "steps[0]: bad call '#a/Animator.Dance'"},
        {R"({"steps": [{"frame": 0, "print": "engine.time", "args": []}]})",
         "steps[0]: \"args\" belongs to a call"},
        {R"({"steps": [{"frame": 0, "key": {"K": "press"}}]})",
         "steps[0]: key 'K' takes \"down\", \"up\" or \"tap\""},
        {R"({"steps": [{"frame": 0, "click": "Play"}]})", "steps[0]: bad object 'Play'"},
        {R"({"steps": [{"frame": 0, "ads": "rewardGiven"}]})", "steps[0]: ads takes"},
        {R"({"steps": [{"frame": 0, "pointer": {"position": [1]}}]})", "steps[0]: pointer takes"},
        {R"({"steps": [{"frame": 0, "expectLog": []}]})",
         "steps[0]: expectLog takes at least one line"},
        {R"({"until": 1, "steps": [{"at": 0, "print": "engine.time"}, {"at": 2, "print": "engine.time"}]})",
         "x.json: steps[1]: due after \"until\""},
    };
    for (const auto& [text, message] : cases) {
        const std::string error = parseError(text);
        EXPECT_NE(error.find(message), std::string::npos) << text << "\n  said: " << error;
        // An error has to stay on one line, because the command prints it as such.
        EXPECT_EQ(error.find('\n'), std::string::npos) << error;
    }
}

TEST(ScenarioFile, BadJsonNamesTheFileAndLine) {
    const std::string file =
        (std::filesystem::temp_directory_path() / "rescue_bad_scenario.json").string();
    std::ofstream(file) << "{\n  \"steps\": [\n    {\"at\": 0,}\n  ]\n}\n";
    try {
        loadScenario(file);
        FAIL() << "a bad file loaded";
    } catch (const ScenarioError& e) {
        const std::string what = e.what();
        EXPECT_EQ(what.rfind(file + ": line 3, column 14: JSON syntax error", 0), 0u) << what;
    }
    // Nested too deep to build is an error at the bracket past the limit, not a crash.
    std::ofstream(file) << "{\n  \"steps\": " << std::string(47'600, '[');
    try {
        loadScenario(file);
        FAIL() << "an over-deep file loaded";
    } catch (const ScenarioError& e) {
        EXPECT_EQ(std::string(e.what()),
                  file + ": line 2, column 523: nested deeper than 512 levels");
    }
    std::filesystem::remove(file);
    std::ostringstream out, err;
    // Unlike loadScenario, runScenarioFile does not let the error escape: it writes the line to
    // err and returns 2.
    EXPECT_EQ(runScenarioFile("no/such/scenario.json", out, err), 2);
    EXPECT_EQ(err.str(), "no/such/scenario.json: cannot read the file\n");
}

TEST(ScenarioFile, StepsAreDueInTheFirstFrameAtOrAfterTheirTime) {
    // A time in seconds, the length of a frame and the frame in which the step must run.
    struct Case {
        double at;
        double frameTime;
        long long frame;
    };
    // The quotient is rounded up: 0.51 / 0.02 is 25.5 and gives frame 26, and 0.001 s already
    // waits for frame 1. A plain ceiling would turn the last case into frame 8, so the rounding
    // has to forgive tiny floating-point errors.
    const Case cases[] = {
        {0, 0.02, 0},        {0.5, 0.02, 25},     {0.51, 0.02, 26}, {0.6, 0.02, 30},
        {0.5, 1.0 / 60, 30}, {1.0, 1.0 / 60, 60}, {0.001, 0.02, 1}, {0.0199999999, 0.02, 1},
        {0.07, 0.01, 7},  // 0.07 / 0.01 is a hair above 7
    };
    for (const auto& c : cases) {
        ScenarioStep step;
        step.at = c.at;
        EXPECT_EQ(dueFrame(step, c.frameTime), c.frame) << c.at << " s at " << c.frameTime;
    }
    // A step given by frame is due in that frame, whatever the frame time.
    ScenarioStep byFrame;
    byFrame.frame = 7;
    EXPECT_EQ(dueFrame(byFrame, 0.02), 7);

    Scenario s;
    s.settings.frameTime = 0.02;
    EXPECT_EQ(lastFrame(s), 0) << "no steps: one frame";
    s.steps.push_back(byFrame);
    EXPECT_EQ(lastFrame(s), 8) << "one frame past the last step";
    // A given "until" decides the end in place of the steps: 1.0 s at 0.02 s per frame is frame
    // 50, well past the step in frame 7.
    s.until = 1.0;
    EXPECT_EQ(lastFrame(s), 50);
}

// Parses and runs a scenario held in a string and returns what it printed. The counts are copied
// out only when the caller passes a result. A text that does not parse throws and fails the test.
std::string run(const std::string& text, ScenarioResult* result = nullptr) {
    std::ostringstream out;
    ScenarioResult r = runScenario(parseScenario(Json::parse(text), "inline.json"), out);
    if (result) *result = r;
    return out.str();
}

// A run's throwaway data folder: new and empty, under TMPDIR when set, else in memory where the
// machine has /dev/shm; gone with everything in it afterwards.
TEST(ScratchFolder, NewEmptyFolderWhereTmpdirSaysThenRemoved) {
    namespace fs = std::filesystem;
    // The value is copied at once, since a later setenv may invalidate the pointer from getenv.
    // After that the pointer only tells whether the variable was set at all.
    const char* saved = std::getenv("TMPDIR");
    const std::string previous = saved ? saved : "";
    // The process id keeps test processes that run at the same time out of each other's folder.
    const fs::path base = fs::temp_directory_path() / ("scratch-test-" + std::to_string(getpid()));
    fs::create_directories(base);
    std::string kept;
    {
        setenv("TMPDIR", base.c_str(), 1);
        // Two folders live side by side to show that names do not collide under the same parent.
        ScratchFolder a, b;
        ASSERT_FALSE(a.path().empty());
        EXPECT_EQ(fs::path(a.path()).parent_path(), base);
        EXPECT_NE(a.path(), b.path());
        EXPECT_TRUE(fs::is_empty(a.path()));
        // A file is left inside so that the removal is tested on a folder with content, not just
        // an empty one.
        std::ofstream(fs::path(a.path()) / "SavedGame.json") << "{}";
        kept = a.path();
    }
    // Leaving the block destroyed both folders, so the path noted in kept must be gone.
    EXPECT_FALSE(fs::exists(kept));
    unsetenv("TMPDIR");
    {
        ScratchFolder c;
        ASSERT_FALSE(c.path().empty());
        // With an error code is_directory reports trouble by returning false where it would
        // otherwise throw. On a machine without /dev/shm the parent folder is then simply not
        // checked.
        std::error_code ec;
        if (fs::is_directory("/dev/shm", ec)) {
            EXPECT_EQ(fs::path(c.path()).parent_path(), fs::path("/dev/shm"));
        }
        EXPECT_TRUE(fs::is_directory(c.path()));
    }
    // Nothing to restore when TMPDIR was not set before, as it has just been unset.
    if (saved) setenv("TMPDIR", previous.c_str(), 1);
    fs::remove_all(base);
}

TEST(ScenarioRun, PrintsValuesFailuresAndTheCount) {
    ScenarioResult result;
    // A frame lasts 0.25 s, so the step in frame 4 is reported at 1 s. Results are counted per
    // expectation, not per step: the step at 0.75 gives one failure for the name and one pass for
    // the position, and the missing log line is the second failure.
    const std::string out = run(R"({
        "frameTime": 0.25,
        "scenes": {"S": {"objects": [{"id": "a", "name": "A", "position": [1, 2, 3],
            "components": [{"type": "Slider", "fields": {"value": 0.1}}]}]}},
        "start": "S",
        "steps": [
            {"at": 0.5, "print": ["#a.position", "#a.name", "engine.scene", "#a/Slider"]},
            {"at": 0.75, "expect": {"#a.name": "B", "#a.position": [1, 2, 3]}},
            {"frame": 4, "expectLog": ["[info] never*"]}
        ]})",
                                &result);
    EXPECT_EQ(out,
              "= #a.position (1.0, 2.0, 3.0)\n"
              "= #a.name A\n"
              "= engine.scene S\n"
              "= #a/Slider {\"enabled\":true,\"rect\":[0.0,0.0,0.0,0.0],\"value\":0.1,"
              "\"minValue\":0.0,\"maxValue\":1.0}\n"
              "FAIL at 0.75: #a.name expected \"B\", got \"A\"\n"
              "FAIL at 1: missing log line \"[info] never*\"\n"
              "1 passed, 2 failed\n");
    EXPECT_EQ(result.passed, 1);
    EXPECT_EQ(result.failed, 2);
}

TEST(ScenarioRun, SetUpProblemsAreFailuresNotCrashes) {
    ScenarioResult result;
    // The unknown session field and the unknown scene are both reported, so the first problem must
    // not stop the set-up. There are no steps, hence no passes.
    const std::string out = run(R"({"start": "Nowhere", "session": {"NoSuchField": 1}})", &result);
    EXPECT_NE(out.find("FAIL at 0: session"), std::string::npos) << out;
    EXPECT_NE(out.find("FAIL at 0: start expected scene \"Nowhere\" to load"), std::string::npos)
        << out;
    EXPECT_EQ(result.failed, 2) << out;
    // The output ends in a newline, so the search starts just before it and finds the break ahead
    // of the last line.
    EXPECT_EQ(out.substr(out.rfind('\n', out.size() - 2) + 1), "0 passed, 2 failed\n");
}

TEST(ScenarioRun, EveryRunStartsInANewDataFolderThatIsRemovedAfterwards) {
    // A private temporary folder for this test, so the check cannot see other runs' folders.
    namespace fs = std::filesystem;
    const fs::path tmp =
        fs::temp_directory_path() / ("rescue-runner-test-" + std::to_string(::getpid()));
    fs::create_directories(tmp);
    const char* saved = std::getenv("TMPDIR");
    const std::string previous = saved ? saved : "";
    ::setenv("TMPDIR", tmp.c_str(), 1);
    // Steps of the same frame run in the order written. The file must first read as null, then
    // gets the text "x", which frame 1 reads back. If the second run shared the folder of the
    // first, its opening expectation would find "x" and fail.
    const std::string scenario = R"({
        "scenes": {"S": {"objects": []}}, "start": "S",
        "steps": [{"frame": 0, "expect": {"data:mark.txt": null}}, {"frame": 0, "set": {"data:mark.txt": "x"}},
                  {"frame": 1, "expect": {"data:mark.txt": "x"}}]})";
    ScenarioResult first, second;
    run(scenario, &first);
    run(scenario, &second);
    // The environment is restored before anything is checked, so later tests see the old TMPDIR
    // whatever the outcome.
    if (saved) {
        ::setenv("TMPDIR", previous.c_str(), 1);
    } else {
        ::unsetenv("TMPDIR");
    }
    EXPECT_EQ(first.failed, 0);
    EXPECT_EQ(second.failed, 0) << "the second run saw the first run's file";
    // The scenario wrote a file in each run, so an empty parent shows that the folders were
    // removed together with their content.
    EXPECT_TRUE(fs::is_empty(tmp)) << "a data folder was left in " << tmp;
    fs::remove_all(tmp);
}

// --- the engine demos ---------------------------------------------------------------------

TEST(ScenarioDemos, EveryDemoIsListedAndPasses) {
    // The content folder is looked up starting from the working directory, so the test depends on
    // where it is started.
    const std::filesystem::path folder = std::filesystem::path(findContentDir(".")) / "demo";
    std::ifstream in(folder / "index.json");
    ASSERT_TRUE(in) << (folder / "index.json");
    const Json index = Json::parse(in);
    std::set<std::string> listed;
    // Going from the catalogue to the files: each entry needs a description and must run with exit
    // code 0. A failing demo does not stop the loop, and its output is added to the message.
    for (const Json& demo : index.at("demos")) {
        const std::string file = demo.at("file").get<std::string>();
        EXPECT_FALSE(demo.at("description").get<std::string>().empty()) << file;
        listed.insert(file);
        std::ostringstream out, err;
        EXPECT_EQ(runScenarioFile((folder / file).string(), out, err), 0) << file << "\n"
                                                                          << out.str() << err.str();
    }
    // The other direction: a JSON file directly in the folder that the catalogue does not list is
    // an error. The catalogue itself is left out, and subfolders are not searched.
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        if (name != "index.json" && entry.path().extension() == ".json") {
            EXPECT_TRUE(listed.count(name)) << name << " is not in index.json";
        }
    }
}

}  // namespace
}  // namespace rescue
