// The `rescue` command as a user meets it: --help everywhere, one-line errors with exit code 2,
// and `run` over several files.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "tests/command_support.h"

namespace {

namespace fs = std::filesystem;
using Outcome = rescue::test_support::CommandOutcome;

// dir, rescue() and CommandOutcome come from the shared command support. The helper below writes
// into dir and hands back the full path, ready to go on a command line.
class RescueCommand : public rescue::test_support::CommandTest {
  protected:
    RescueCommand() : CommandTest("rescue-command-test") {}
    std::string file(const std::string& name, const std::string& text) {
        // The unnamed stream is destroyed at the end of this statement, which flushes and closes
        // the file before a command reads it.
        std::ofstream(dir / name) << text;
        return (dir / name).string();
    }
};

TEST_F(RescueCommand, EverySubcommandAnswersHelp) {
    for (const char* sub : {"play", "run", "check", "walk"}) {
        const Outcome o = rescue(std::string(sub) + " --help");
        EXPECT_EQ(o.code, 0) << sub;
        EXPECT_NE(o.out.find(std::string("Usage: rescue ") + sub), std::string::npos)
            << sub << ": " << o.out;
    }
    EXPECT_EQ(rescue("--help").code, 0);
}

TEST_F(RescueCommand, WrongArgumentsAreOneLineAndExitTwo) {
    // An empty argument string stands for the bare command. Levels 0 and 13 are refused by value
    // and "x" by form, so both range and parsing are covered.
    const std::pair<const char*, const char*> cases[] = {
        {"", "no command given"},
        {"fly", "unknown command 'fly'"},
        {"play --level 13", "--level"},
        {"play --level 0", "--level"},
        {"play --vehicle 4", "--vehicle"},
        {"play --variant dogs", "--variant"},
        {"play --window --headless", "excludes"},
        {"walk --level x", "--level"},
        {"run", "scenario is required"},
        {"play extra", "not expected"},
    };
    for (const auto& [args, message] : cases) {
        const Outcome o = rescue(args);
        EXPECT_EQ(o.code, 2) << args;
        EXPECT_NE(o.err.find(message), std::string::npos) << args << ": " << o.err;
        // Exactly one newline means that the message ends its line and contains no other break.
        EXPECT_EQ(std::count(o.err.begin(), o.err.end(), '\n'), 1) << args << ": " << o.err;
        EXPECT_EQ(o.out, "") << args;
    }
}

TEST_F(RescueCommand, RunsSeveralScenariosWithHeadersAndTheWorstExitCode) {
    // The good and bad files differ only in the scene they expect. Both load, so the second fails
    // as a scenario (exit code 1) and not as a malformed file (exit code 2).
    const std::string good = file("good.json", R"({"scenes": {"S": {"objects": []}}, "start": "S",
        "steps": [{"frame": 0, "expect": {"engine.scene": "S"}}]})");
    const std::string bad = file("bad.json", R"({"scenes": {"S": {"objects": []}}, "start": "S",
        "steps": [{"frame": 0, "expect": {"engine.scene": "T"}}]})");
    const std::string broken = file("broken.json", R"({"steps": [{"frame": 0, "fly": true}]})");

    Outcome one = rescue("run " + good);
    EXPECT_EQ(one.code, 0);
    EXPECT_EQ(one.out, "1 passed, 0 failed\n") << "no header for a single file";

    // With two files each gets a "== path" header and its own count, and the exit code is 1
    // although the first file passed.
    Outcome two = rescue("run " + good + " " + bad);
    EXPECT_EQ(two.code, 1);
    EXPECT_EQ(two.out,
              "== " + good + "\n1 passed, 0 failed\n== " + bad +
                  "\nFAIL at 0: engine.scene expected \"T\", got \"S\"\n0 passed, 1 failed\n");

    // The broken file comes first on purpose: its code 2 must outlast the later success, and the
    // good file must still be run.
    Outcome malformed = rescue("run " + broken + " " + good);
    EXPECT_EQ(malformed.code, 2);
    EXPECT_EQ(malformed.err, broken + ": steps[0]: unknown action 'fly'\n");
    EXPECT_NE(malformed.out.find("== " + good + "\n1 passed, 0 failed\n"), std::string::npos)
        << "the others still run";
}

}  // namespace
