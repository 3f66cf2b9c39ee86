/*
 * Carries out the run, play and walk subcommands and prints their results. play and walk look for
 * walkthroughs in the content directory, run their scenarios with walkThrough and turn the
 * outcomes into an exit code, while run hands its files to runScenarioFile. A walkthrough may come
 * without a scenario and carry an error text instead, so both commands test for that before
 * running it. Walk's progress goes to stderr, which keeps the table on stdout free of it.
 */
#include "app/commands.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <optional>

#include "runtime/scenario/scenario.h"

namespace rescue::app {

namespace {

namespace fs = std::filesystem;

std::string walkthroughDir() { return (fs::path(findContentDir(".")) / "walkthroughs").string(); }

// "34.1 s", "0.118 s".
std::string seconds(double t, int decimals) {
    char text[48];
    std::snprintf(text, sizeof text, "%.*f s", decimals, t);
    return text;
}

// "civilians, level 5", "every variant, the helicopter".
std::string describe(const LevelChoice& choice) {
    std::string s = choice.variant.empty() ? "every variant" : choice.variant;
    if (choice.level) s += ", level " + std::to_string(*choice.level);
    if (choice.vehicle) s += ", the " + vehicleName(*choice.vehicle);
    return s;
}

std::string walkthroughName(const std::string& variant, int level, int vehicle) {
    char name[64];
    // The level is padded to two digits: animals, level 1 and the tanker give
    // animals_level01_tanker. A name longer than 63 characters would be cut to fit the buffer.
    std::snprintf(name, sizeof name, "%s_level%02d_%s", variant.c_str(), level,
                  vehicleName(vehicle).c_str());
    return name;
}

bool plays(const Walkthrough& w, const std::string& variant, int level, int vehicle) {
    // Compares what the walkthrough holds, not its file name. A road walkthrough never matches,
    // whatever its other fields say.
    return !w.road && w.variant == variant && w.level == level && w.vehicle == vehicle;
}

}  // namespace

// The two lists are parallel: results[i] belongs to walked[i], so results needs at least as many
// entries as walked.
void printWalkTable(const std::vector<Walkthrough>& walked, const std::vector<WalkResult>& results,
                    std::ostream& out) {
    std::vector<std::vector<std::string>> rows = {
        {"variant", "level", "vehicle", "outcome", "objectives", "game time", "real time"}};
    double game = 0, wall = 0;
    int won = 0;
    for (std::size_t i = 0; i < walked.size(); ++i) {
        const Walkthrough& w = walked[i];
        const WalkResult& r = results[i];
        // A vehicle of 0 means that the walkthrough names none; the one reported by the result is
        // shown instead.
        const int vehicle = w.vehicle ? w.vehicle : r.vehicle;
        rows.push_back({w.variant.empty() ? "-" : w.variant,
                        w.road ? "road" : (w.level ? std::to_string(w.level) : "-"),
                        vehicleName(vehicle), outcomeText(r.outcome),
                        r.total == 0 && r.done == 0
                            ? "-"
                            : std::to_string(r.done) + "/" + std::to_string(r.total),
                        seconds(r.gameTime, 1), seconds(r.wallTime, 3)});
        game += r.gameTime;
        wall += r.wallTime;
        won += r.outcome == Outcome::Won;
    }
    // Each column is as wide as its longest cell, heading included, so the padding below cannot go
    // negative. "objectives" has 10 characters, so a cell "3/5" in that column gets 7 spaces.
    std::vector<std::size_t> width(rows[0].size(), 0);
    for (const auto& row : rows)
        for (std::size_t c = 0; c < row.size(); ++c) width[c] = std::max(width[c], row[c].size());
    for (const auto& row : rows) {
        std::string line;
        for (std::size_t c = 0; c < row.size(); ++c) {
            // Text to the left, times to the right.
            const std::string pad(width[c] - row[c].size(), ' ');
            line += c >= 5 ? pad + row[c] : row[c] + pad;
            if (c + 1 < row.size()) line += "  ";
        }
        while (!line.empty() && line.back() == ' ') line.pop_back();
        out << line << '\n';
    }
    for (std::size_t i = 0; i < walked.size(); ++i) {
        if (results[i].outcome == Outcome::Won) continue;
        const auto& failures = results[i].failures;
        // Limits the output for each walkthrough: with 13 failures, 10 are printed, followed by
        // "... and 3 more".
        constexpr std::size_t kShown = 10;
        for (std::size_t k = 0; k < std::min(failures.size(), kShown); ++k)
            out << walked[i].name << ": " << failures[k] << '\n';
        if (failures.size() > kShown)
            out << walked[i].name << ": ... and " << failures.size() - kShown << " more\n";
    }
    // The dash stays when no real time was measured, which avoids a division by zero. Otherwise
    // 340 s of game time in 2 s gives "170x".
    char ratio[32] = "-";
    if (wall > 0) std::snprintf(ratio, sizeof ratio, "%.0fx", game / wall);
    out << walked.size() << (walked.size() == 1 ? " walkthrough: " : " walkthroughs: ") << won
        << " won, " << walked.size() - won << " not won; " << seconds(game, 1)
        << " of game time in " << seconds(wall, 3) << " (" << ratio << " real time)\n";
}

int runScenarios(const std::vector<std::string>& files) {
    int worst = 0;
    for (const std::string& file : files) {
        if (files.size() > 1) std::cout << "== " << file << '\n';
        // A failing file does not stop the ones after it, and the highest code wins: results of 0,
        // 2 and 1 return 2. An empty list returns 0.
        worst = std::max(worst, runScenarioFile(file, std::cout, std::cerr));
        std::cout.flush();
    }
    return worst;
}

int play(const LevelChoice& choice, bool window) {
    if (window) std::cout << "This build of rescue has no window: playing headless.\n";
    const std::string variant = choice.variant.empty() ? "animals" : choice.variant;
    const int level = choice.level.value_or(1), vehicle = choice.vehicle.value_or(1);
    const std::string dir = walkthroughDir();
    const std::string asked =
        variant + " level " + std::to_string(level) + " with the " + vehicleName(vehicle);
    // The file of the usual name first; any other that plays the level will do.
    const std::string expected = walkthroughName(variant, level, vehicle) + ".json";
    std::optional<Walkthrough> found;
    std::error_code ec;
    // Trying the usual name first avoids reading the whole folder. The content is still checked
    // with plays, so a file whose name does not fit its level falls through to the search below.
    // Passing ec makes a file system error count as "not found" instead of throwing.
    if (const fs::path file = fs::path(dir) / expected; fs::is_regular_file(file, ec))
        if (Walkthrough w = readWalkthrough(file.string()); plays(w, variant, level, vehicle))
            found = std::move(w);
    if (!found)
        for (Walkthrough& w : findWalkthroughs(dir))
            if (plays(w, variant, level, vehicle)) {
                // Moving is fine because w belongs to the temporary list of the search, which is
                // dropped when the loop ends.
                found = std::move(w);
                break;
            }
    if (!found) {
        std::cerr << "rescue play: no walkthrough of " << asked << " in " << dir << "/ (no "
                  << expected << ")\n";
        return 1;
    }
    std::cout << "Playing " << asked << " headless: " << found->file << '\n';
    // A file can match the level asked for and still have no scenario to run; its error text says
    // why.
    if (!found->scenario) {
        std::cerr << found->error << '\n';
        return 1;
    }
    // Flushing after each objective makes the lines appear as the run proceeds, even when stdout
    // is a pipe.
    const WalkResult r = walkThrough(*found->scenario, [](const ObjectiveReport& o) {
        char time[32];
        std::snprintf(time, sizeof time, "%.1f", o.time);
        std::cout << "objective " << o.index << '/' << o.total << " done at " << time
                  << " s: " << o.instruction << '\n';
        std::cout.flush();
    });
    for (const std::string& line : r.failures) std::cout << line << '\n';
    std::cout << outcomeText(r.outcome) << ": " << r.done << '/' << r.total << " objectives, "
              << seconds(r.gameTime, 1) << " of game time in " << seconds(r.wallTime, 3) << '\n';
    return r.outcome == Outcome::Won ? 0 : 1;
}

int walk(const std::vector<std::string>& names, const LevelChoice& choice) {
    const std::string dir = walkthroughDir();
    std::vector<Walkthrough> chosen;
    for (const std::string& name : names) {
        // A file, else a name in the folder, with or without ".json".
        const fs::path asked(name);
        const fs::path inFolder =
            fs::path(dir) / (asked.extension() == ".json" ? name : name + ".json");
        std::error_code ec;
        // A path must end in ".json"; a name without a directory part is looked up in the folder.
        // So animals_level01_tanker is found there, but other/animals_level01_tanker is refused. A
        // file that exists at the path as given wins over one of the same name in the folder.
        if (asked.extension() == ".json" && fs::is_regular_file(asked, ec)) {
            chosen.push_back(readWalkthrough(name));
        } else if (asked.filename() == asked && fs::is_regular_file(inFolder, ec)) {
            chosen.push_back(readWalkthrough(inFolder.string()));
        } else {
            std::cerr << "rescue walk: no walkthrough '" << name << "' in " << dir
                      << "/ (rescue walk --help)\n";
            // Names are resolved before anything runs, so one unknown name ends the command
            // without playing the others.
            return 2;
        }
    }
    if (names.empty()) chosen = findWalkthroughs(dir);
    // The choice also filters walkthroughs given by name. A level choice drops road walkthroughs
    // whatever their level field holds, and a vehicle choice drops those that name no vehicle.
    std::erase_if(chosen, [&](const Walkthrough& w) {
        return (!choice.variant.empty() && w.variant != choice.variant) ||
               (choice.level && (w.road || w.level != *choice.level)) ||
               (choice.vehicle && w.vehicle != *choice.vehicle);
    });
    if (chosen.empty()) {
        std::cout << "No walkthrough of "
                  << (choice.variant.empty() && !choice.level && !choice.vehicle ? "any level"
                                                                                 : describe(choice))
                  << " in " << dir << "/\n";
        return 1;
    }

    // Tests stderr, where the progress goes, so redirecting only the table keeps the live line. On
    // a terminal one line is rewritten in place; elsewhere each walkthrough gets a line with its
    // outcome.
    const bool terminal = ::isatty(STDERR_FILENO);
    std::vector<WalkResult> results;
    for (std::size_t i = 0; i < chosen.size(); ++i) {
        const Walkthrough& w = chosen[i];
        const std::string counter =
            "[" + std::to_string(i + 1) + "/" + std::to_string(chosen.size()) + "] " + w.name;
        if (terminal) std::cerr << '\r' << counter << " ...\033[K" << std::flush;
        // Each pass adds exactly one result, even without a scenario, which keeps results parallel
        // to chosen for the table. The error then shows up there as a failure.
        WalkResult r;
        if (w.scenario)
            r = walkThrough(*w.scenario);
        else
            r.failures.push_back(w.error);
        if (terminal)
            std::cerr << '\r' << "\033[K";
        else
            std::cerr << counter << ": " << outcomeText(r.outcome) << '\n';
        std::cerr.flush();
        results.push_back(std::move(r));
    }
    printWalkTable(chosen, results, std::cout);
    // An empty selection has already returned 1 above, so all_of cannot succeed here for lack of
    // results.
    const bool allWon = std::all_of(results.begin(), results.end(),
                                    [](const WalkResult& r) { return r.outcome == Outcome::Won; });
    return allWon ? 0 : 1;
}

}  // namespace rescue::app
