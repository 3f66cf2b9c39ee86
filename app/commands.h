#pragma once
// The subcommands of `rescue`, behind the command-line parsing of main.cpp. Each returns the
// process exit code.
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "app/walkthrough.h"

namespace rescue::app {

struct LevelChoice {
    std::string variant;         // "animals" or "civilians"; empty: every variant
    std::optional<int> level;    // 1 to 12
    std::optional<int> vehicle;  // 1 to 3
};

// Runs each scenario headless; "== FILE" before each when there are several. 0 when all held,
// 1 when an expectation failed, 2 when a file is malformed.
int runScenarios(const std::vector<std::string>& files);

// Plays the walkthrough of the level asked for (animals, level 1, tanker by default) headless:
// a line per objective as it is reported, then the outcome. 1 when it is not won or there is no
// walkthrough for the choice.
int play(const LevelChoice& choice, bool window);

// Runs the walkthroughs named (file names without ".json", or paths), else all of
// content/walkthroughs/, those of `choice` only; a progress line on stderr, then the table.
// 1 when one is not won, 2 when a name is unknown.
int walk(const std::vector<std::string>& names, const LevelChoice& choice);

// The table of a walk: variant, level, vehicle, outcome, objectives, game and real time; the
// failed checks of each one not won; a closing total.
void printWalkTable(const std::vector<Walkthrough>& walked, const std::vector<WalkResult>& results,
                    std::ostream& out);

}  // namespace rescue::app
