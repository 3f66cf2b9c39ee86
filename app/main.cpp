// The `rescue` command: play, run, check and walk. Every subcommand answers --help; wrong
// arguments get a one-line error and exit code 2.
#include <CLI/CLI.hpp>
#include <algorithm>
#include <iostream>

#include "app/commands.h"
#include "runtime/scene_check.h"

#ifdef RESCUE_HAVE_WINDOW
#include "desktop/play.h"
#elif defined(RESCUE_WINDOW_PROGRAM)
#include "app/window_program.h"
#endif

namespace {

// Shared by play and walk. The parser keeps references to the fields of choice, so choice must
// live until parsing is done. An option that is not given leaves its field empty, which each
// command reads in its own way: play falls back to a default, walk does not filter by it.
void addLevelChoice(CLI::App& command, rescue::app::LevelChoice& choice) {
    command.add_option("--variant", choice.variant, "animals or civilians")
        ->check(CLI::IsMember({"animals", "civilians"}));
    command.add_option("--level", choice.level, "level number, 1 to 12")->check(CLI::Range(1, 12));
    command
        .add_option("--vehicle", choice.vehicle,
                    "1 = fire-brigade tanker, 2 = helicopter, 3 = third vehicle")
        ->check(CLI::Range(1, 3));
}

// CLI11 messages may span lines; the command's errors are one line.
std::string oneLine(std::string text) {
    // Line breaks become spaces and trailing ones are then dropped: "a\nb\n" turns into "a b".
    std::replace(text.begin(), text.end(), '\n', ' ');
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
}

}  // namespace

// Declares the options, parses, then dispatches to the one subcommand given. Only play has a
// choice to make after parsing: window or headless, depending on the build, the display and the
// flags.
int main(int argc, char** argv) {
    CLI::App app{"rescue: the rescue game and its headless runtime", "rescue"};
    // At least one and at most one subcommand; without this, a bare call would parse and fall
    // through to walk at the end.
    app.require_subcommand(1, 1);

    rescue::app::LevelChoice playChoice;
    bool window = false, headless = false;
    CLI::App* play =
        app.add_subcommand("play", "Play the game: a window, or a level's walkthrough headless");
    addLevelChoice(*play, playChoice);
    CLI::Option* windowFlag = play->add_flag("--window", window, "open a window");
    play->add_flag("--headless", headless, "run without a window")->excludes(windowFlag);
    // The window's test and diagnosis options; each opens the window.
    std::string screenshot, script, record;
    long long frames = 1, benchFrames = 0;
    // The order matters: the rule below refers to --script as index 2 and --record as index 3, so
    // a new option belongs at the end.
    std::vector<CLI::Option*> windowOptions = {
        play->add_option("--screenshot", screenshot, "write a PNG of the window after --frames"),
        play->add_option("--frames", frames, "frames before the screenshot (default 1)")
            ->check(CLI::Range(1LL, 1000000LL)),
        play->add_option("--script", script, "drive the window from a scenario file's steps")
            ->check(CLI::ExistingFile),
        play->add_option("--record", record, "write the session's input as a scenario file"),
        play->add_option("--bench-frames", benchFrames,
                         "time this many frames and print their percentiles")
            ->check(CLI::Range(1LL, 1000000LL))};
    for (CLI::Option* option : windowOptions) option->excludes("--headless");
    // A script drives the window by itself: there is no player's input to record.
    windowOptions[3]->excludes(windowOptions[2]);

    std::vector<std::string> scenarios;
    CLI::App* run = app.add_subcommand("run", "Run scenario files headless");
    run->add_option("scenario", scenarios, "scenario files (JSON)")->required();

    std::vector<std::string> scenes;
    CLI::App* check =
        app.add_subcommand("check", "Validate scene files (all of content/ by default)");
    check->add_option("scene", scenes, "scene or template files (JSON)");

    rescue::app::LevelChoice walkChoice;
    std::vector<std::string> walkNames;
    CLI::App* walk =
        app.add_subcommand("walk", "Run the walkthroughs of the levels asked for (all by default)");
    walk->add_option(
        "names", walkNames,
        "walkthroughs: names in content/walkthroughs/ (animals_level01_tanker) or files");
    addLevelChoice(*walk, walkChoice);

    try {
        // A request for help also arrives as an exception, of a type derived from ParseError, so
        // its handlers must come before the general one. For these, exit prints the help and
        // returns 0.
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        return app.exit(e);
    } catch (const CLI::CallForAllHelp& e) {
        return app.exit(e);
    } catch (const CLI::ParseError& e) {
        // Names the subcommand reached before the error, so that the message and its help hint
        // fit: a bad level for walk is reported under "rescue walk".
        std::string where = "rescue";
        for (const CLI::App* sub : {play, run, check, walk})
            if (sub->parsed()) where += " " + sub->get_name();
        std::string what = oneLine(e.what());
        // No subcommand was recognised, so a first argument that is not an option must be a wrong
        // command: "rescue fly" reports unknown command 'fly'.
        if (where == "rescue" && argc > 1 && argv[1][0] != '-')
            what =
                std::string("unknown command '") + argv[1] + "' (commands: play, run, check, walk)";
        else if (argc == 1)
            what = "no command given (commands: play, run, check, walk)";
        std::cerr << where << ": " << what << " (" << where << " --help)\n";
        return 2;
    }

    if (*play) {
        bool windowAsked = window;
        // Counts occurrences instead of looking at values, so "--frames 1" asks for the window
        // even though 1 is the default.
        for (CLI::Option* option : windowOptions) windowAsked = windowAsked || option->count() > 0;
#ifdef RESCUE_HAVE_WINDOW
        // Without an explicit request, a window is tried only if --headless is absent and a
        // display is available.
        if (windowAsked || (!headless && rescue::desktop::displayAvailable())) {
            rescue::desktop::PlayOptions options;
            options.variant = playChoice.variant;
            options.level = playChoice.level;
            options.vehicle = playChoice.vehicle;
            options.screenshot = screenshot;
            options.frames = frames;
            options.script = script;
            options.record = record;
            options.benchFrames = benchFrames;
            const int code = rescue::desktop::play(options, std::cout, std::cerr);
            // Only kNoWindow leads on to headless play; any other code, including a failure, is
            // final.
            if (code != rescue::desktop::kNoWindow) return code;
            // A display that takes no window: headless, unless a window was asked for.
            if (windowAsked) return 1;
            std::cout << "No window could open: playing headless.\n";
        }
#elif defined(RESCUE_WINDOW_PROGRAM)
        if (windowAsked || (!headless && rescue::app::displayAvailable())) {
            // The lines after this call treat a return as no window having opened: an explicit
            // request then ends with 1, and otherwise play continues headless.
            rescue::app::runWindowProgram(RESCUE_WINDOW_PROGRAM, argv);
            if (windowAsked) return 1;
            std::cout << "No window could open: playing headless.\n";
        }
#endif
        // Where a window branch is compiled in, an explicit request has already returned, so
        // windowAsked can be true here only in a build with neither branch. play then says that
        // there is no window.
        return rescue::app::play(playChoice, windowAsked && !headless);
    }
    if (*run) return rescue::app::runScenarios(scenarios);
    if (*check) return rescue::checkScenes(scenes, std::cout);
    // With exactly one subcommand required, walk is what remains.
    return rescue::app::walk(walkNames, walkChoice);
}
