#pragma once
// The subcommands of `rescue`, behind the command-line parsing of main.cpp. Each returns the
// process exit code.
#include <optional>
#include <string>
#include <vector>

namespace rescue::app {

struct LevelChoice {
    std::string variant;         // "animals" or "civilians"; empty: every variant
    std::optional<int> level;    // 1 to 12
    std::optional<int> vehicle;  // 1 to 3
};

// Runs each scenario headless; "== FILE" before each when there are several. 0 when all held,
// 1 when an expectation failed, 2 when a file is malformed.
int runScenarios(const std::vector<std::string>& files);

// Until the game's levels and walkthroughs exist, runs the engine demos listed in
// content/demo/index.json, saying so first.
int play(const LevelChoice& choice, bool window);

// Runs the engine demos: a header line per demo, then a closing count. 1 when one failed.
int runDemos(const std::string& contentDir);

int walk(const LevelChoice& choice);

}  // namespace rescue::app
