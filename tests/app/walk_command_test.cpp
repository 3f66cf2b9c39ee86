// `rescue walk` and headless `rescue play` on the walkthroughs of a small fixture content folder
// (won, lost, a failed check, a broken file, a road) and on the game's own level 1.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <vector>

#include "tests/command_support.h"

namespace {

namespace fs = std::filesystem;

// Its content/ holds the level scene and the walkthroughs the tests walk.
const char* kFixture = "tests/fixtures/walk";

using Outcome = rescue::test_support::CommandOutcome;
using rescue::test_support::readText;

class WalkCommand : public rescue::test_support::CommandTest {
  protected:
    WalkCommand() : CommandTest("rescue-walk-test") {}
};

// A table row up to its game time; the real time varies from run to run.
std::regex row(const std::string& cells, const std::string& gameTime) {
    // Both arguments go into the pattern unescaped, so the caller escapes the dot, as in "2\\.0",
    // and the cells must hold no characters special to a regex. The pattern accepts at least one
    // more space after the cells' own padding, then for example "2.0 s  0.013 s" up to the end of
    // the line.
    return std::regex("^" + cells + " +" + gameTime + " s +[0-9]+\\.[0-9]{3} s$");
}

TEST_F(WalkCommand, TableOfEveryWalkthroughAndExitOneWhenOneIsNotWon) {
    const Outcome o = rescue("walk", kFixture);
    EXPECT_EQ(o.code, 1) << o.out;
    const std::vector<std::string> lines = o.lines();
    // Nine lines are the heading, five rows, two detail lines and the summary. The failed check
    // and the broken file each get a detail line; the lost level gets none.
    ASSERT_EQ(lines.size(), 9u) << o.out;
    EXPECT_EQ(lines[0],
              "variant    level  vehicle     outcome        objectives  game time  real time");
    // By variant, level (roads after the levels), vehicle; the road shows the vehicle it played.
    const std::pair<const char*, const char*> rows[] = {
        {"animals    1      tanker      won            2/2        ", "2\\.0"},
        {"animals    1      helicopter  checks failed  2/2        ", "1\\.5"},
        {"animals    2      tanker      lost           0/1        ", "3\\.0"},
        {"animals    road   helicopter  won            2/2        ", "1\\.0"},
        {"civilians  1      bus         error          -          ", "0\\.0"},
    };
    for (std::size_t i = 0; i < std::size(rows); ++i)
        EXPECT_TRUE(std::regex_match(lines[i + 1], row(rows[i].first, rows[i].second)))
            << lines[i + 1];
    EXPECT_EQ(lines[6],
              "animals_level01_helicopter: FAIL at 1.2: #levelFailed.active expected True, got "
              "False");
    EXPECT_EQ(lines[7],
              "civilians_level01_bus: content/walkthroughs/civilians_level01_bus.json: steps[0]: "
              "unknown action 'jump'");
    // The total is the sum of the game time column: 2.0 + 1.5 + 3.0 + 1.0 + 0.0 = 7.5. The three
    // not won are the failed check, despite its 2/2 objectives, the lost level and the broken
    // file.
    EXPECT_TRUE(
        std::regex_match(lines[8], std::regex("5 walkthroughs: 2 won, 3 not won; 7\\.5 s of game "
                                              "time in [0-9.]+ s \\([0-9]+x real time\\)")))
        << lines[8];
    // The progress goes to stderr, one line per walkthrough when it is not a terminal.
    EXPECT_NE(o.err.find("[1/5] animals_level01_tanker: won\n"), std::string::npos) << o.err;
    EXPECT_NE(o.err.find("[5/5] civilians_level01_bus: error\n"), std::string::npos) << o.err;
}

TEST_F(WalkCommand, NamesAndLevelChoiceSelectWhatRuns) {
    struct Case {
        const char* args;
        int code;
        std::vector<std::string> outcomes;  // in table order
    };
    // A walkthrough can be named bare, with its extension or by its path. Options narrow the
    // choice together: "--variant animals --vehicle 1" leaves the tanker on levels 1 and 2, hence
    // won and lost, and drops the helicopter's level and road.
    const Case cases[] = {
        {"walk animals_level01_tanker", 0, {"won"}},
        {"walk road_animals.json animals_level02_tanker", 1, {"won", "lost"}},
        {"walk content/walkthroughs/animals_level01_tanker.json", 0, {"won"}},
        {"walk --level 1", 1, {"won", "checks failed", "error"}},
        {"walk --variant animals --vehicle 1", 1, {"won", "lost"}},
        {"walk --variant animals --level 1 --vehicle 1", 0, {"won"}},
    };
    for (const Case& c : cases) {
        const Outcome o = rescue(c.args, kFixture);
        EXPECT_EQ(o.code, c.code) << c.args << ": " << o.out;
        const std::vector<std::string> lines = o.lines();
        // The 2 stands for the heading and the summary. It is a lower bound because failed checks
        // and broken files add detail lines between the rows and the summary.
        ASSERT_GE(lines.size(), c.outcomes.size() + 2) << c.args << ": " << o.out;
        // Row i is at i + 1, after the heading. Two spaces on either side make the outcome match
        // as a cell of its own.
        for (std::size_t i = 0; i < c.outcomes.size(); ++i)
            EXPECT_NE(lines[i + 1].find("  " + c.outcomes[i] + "  "), std::string::npos)
                << c.args << ": " << lines[i + 1];
        // rfind with position 0 tests for a prefix. The text stops at "walkthrough" so that it
        // fits both one and several.
        EXPECT_EQ(lines.back().rfind(std::to_string(c.outcomes.size()) + " walkthrough", 0), 0u)
            << c.args << ": " << lines.back();
    }
}

TEST_F(WalkCommand, UnknownNameOrNothingToWalkIsAnError) {
    // A name that matches nothing exits with 2 and writes to stderr alone, whereas options that
    // select nothing, as below, exit with 1 and put their message on stdout.
    const Outcome unknown = rescue("walk animals_level09_tanker", kFixture);
    EXPECT_EQ(unknown.code, 2);
    EXPECT_EQ(unknown.out, "");
    EXPECT_EQ(unknown.err,
              "rescue walk: no walkthrough 'animals_level09_tanker' in content/walkthroughs/ "
              "(rescue walk --help)\n");

    const Outcome none = rescue("walk --variant civilians --level 5", kFixture);
    EXPECT_EQ(none.code, 1);
    EXPECT_EQ(none.out, "No walkthrough of civilians, level 5 in content/walkthroughs/\n");
    // The fixture has level 2 for the tanker alone. The message spells out the choice: "every
    // variant" for the option left out, and the helicopter for vehicle 2.
    const Outcome noVehicle = rescue("walk --level 2 --vehicle 2", kFixture);
    EXPECT_EQ(noVehicle.code, 1);
    EXPECT_EQ(
        noVehicle.out,
        "No walkthrough of every variant, level 2, the helicopter in content/walkthroughs/\n");
}

TEST_F(WalkCommand, PlayHeadlessReportsEachObjectiveThenTheOutcome) {
    // With no further options the first variant, level and vehicle are played, which the heading
    // line confirms.
    const Outcome won = rescue("play --headless", kFixture);
    EXPECT_EQ(won.code, 0) << won.out << won.err;
    const std::vector<std::string> lines = won.lines();
    ASSERT_EQ(lines.size(), 4u) << won.out;
    EXPECT_EQ(lines[0],
              "Playing animals level 1 with the tanker headless: "
              "content/walkthroughs/animals_level01_tanker.json");
    EXPECT_EQ(lines[1], "objective 1/2 done at 0.5 s: Board the tanker");
    EXPECT_EQ(lines[2], "objective 2/2 done at 1.5 s: Put out the fire");
    EXPECT_TRUE(std::regex_match(
        lines[3], std::regex("won: 2/2 objectives, 2\\.0 s of game time in [0-9]+\\.[0-9]{3} s")))
        << lines[3];

    // The line break in the searched text pins "lost" to the start of a line, and the objective
    // that was not reached must not be reported as done.
    const Outcome lost = rescue("play --headless --level 2", kFixture);
    EXPECT_EQ(lost.code, 1);
    EXPECT_NE(lost.out.find("\nlost: 0/1 objectives, 3.0 s of game time"), std::string::npos)
        << lost.out;
    EXPECT_EQ(lost.out.find("objective 1/1"), std::string::npos) << lost.out;

    // Both objectives are reached here, yet the failed check decides the outcome and the exit
    // code.
    const Outcome failedCheck = rescue("play --headless --vehicle 2", kFixture);
    EXPECT_EQ(failedCheck.code, 1);
    EXPECT_NE(failedCheck.out.find(
                  "\nFAIL at 1.2: #levelFailed.active expected True, got False\nchecks failed: "
                  "2/2 objectives"),
              std::string::npos)
        << failedCheck.out;

    const Outcome missing =
        rescue("play --headless --variant civilians --level 3 --vehicle 3", kFixture);
    EXPECT_EQ(missing.code, 1);
    EXPECT_EQ(missing.out, "");
    EXPECT_EQ(missing.err,
              "rescue play: no walkthrough of civilians level 3 with the bus in "
              "content/walkthroughs/ (no civilians_level03_bus.json)\n");
}

// The game's own first level: every objective of its record, in order, then the win.
TEST_F(WalkCommand, GameLevelOneIsWalkedAndPlayed) {
    // No fixture folder is passed, so the command runs on the game's own content.
    const Outcome walked = rescue("walk animals_level01_tanker");
    EXPECT_EQ(walked.code, 0) << walked.out;
    // The match results hold iterators into the searched string, so the lines stay in a named
    // vector for as long as m is read.
    const std::vector<std::string> table = walked.lines();
    ASSERT_EQ(table.size(), 3u) << walked.out;
    std::smatch m;
    // The back reference \1 requires the number reached to equal the total, so "3/3" matches and
    // "2/3" does not. The captured total is then used for the played run, and the test needs no
    // fixed count.
    ASSERT_TRUE(std::regex_search(table[1], m,
                                  std::regex("^animals  1      tanker   won      ([0-9]+)/\\1 ")))
        << table[1];
    const int objectives = std::stoi(m[1]);

    const Outcome played = rescue("play --headless");
    EXPECT_EQ(played.code, 0) << played.out;
    const std::vector<std::string> lines = played.lines();
    ASSERT_EQ(lines.size(), static_cast<std::size_t>(objectives) + 2) << played.out;
    double previous = 0;
    for (int k = 1; k <= objectives; ++k) {
        const std::regex line("objective " + std::to_string(k) + "/" + std::to_string(objectives) +
                              " done at ([0-9]+\\.[0-9]) s: .+");
        // This match overwrites m, whose first group is now the time; the objective count was read
        // from it before the loop.
        ASSERT_TRUE(std::regex_match(lines[k], m, line)) << lines[k];
        // Equal times are accepted, since two objectives can fall within the same printed tenth of
        // a second.
        EXPECT_GE(std::stod(m[1]), previous) << lines[k];
        previous = std::stod(m[1]);
    }
    EXPECT_EQ(lines.back().rfind("won: " + std::to_string(objectives) + "/", 0), 0u)
        << lines.back();
}

}  // namespace
