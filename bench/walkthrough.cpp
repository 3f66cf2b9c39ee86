// Walkthrough speed: game seconds per wall second of the level walkthroughs run headless, in
// this process (scenario parsed once, world made and torn down each time) and as a fresh
// `rescue run FILE` process each time (start-up included). The yardstick of the process figure
// is the start of a process that runs an empty scenario; NavMeshBuild is what a fresh process
// spends voxelising the level scene's ground the first time an agent needs it (a process keeps
// the tile for its later loads; a run whose agents never walk does not voxelise at all).
//
//   taskset -c 14 build/release/bench_walkthrough --benchmark_repetitions=5
//       --benchmark_report_aggregates_only=true   (one line)
//
// Run from the repository root; walkthroughs are content/walkthroughs/animals_level01_*.json
// unless files are given with --files=A.json,B.json.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <streambuf>

#include "platform/navigation.h"
#include "platform/scene.h"
#include "runtime/scenario/scenario.h"

extern char** environ;

namespace rescue {
namespace {

namespace fs = std::filesystem;

#ifdef RESCUE_COMMAND_PATH
constexpr const char* kRescue = RESCUE_COMMAND_PATH;
#else
constexpr const char* kRescue = nullptr;
#endif

// Drops what it is given, as a run's log would go to a terminal nobody reads.
class NullBuffer : public std::streambuf {
  protected:
    int overflow(int c) override { return c; }
    std::streamsize xsputn(const char*, std::streamsize n) override { return n; }
};

double gameSeconds(const Scenario& s) {
    return static_cast<double>(lastFrame(s)) * s.settings.frameTime;
}

void inProcess(benchmark::State& state, const Scenario& scenario) {
    NullBuffer sink;
    std::ostream out(&sink);
    for (auto _ : state) {
        const ScenarioResult r = runScenario(scenario, out);
        if (r.failed > 0) {
            state.SkipWithError("the walkthrough failed a check");
            break;
        }
    }
    state.counters["game_s_per_wall_s"] =
        benchmark::Counter(gameSeconds(scenario) * static_cast<double>(state.iterations()),
                           benchmark::Counter::kIsRate);
}

// `rescue run FILE` with its output to /dev/null; the exit code must be 0.
int runProcess(const std::string& file) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    std::string command = kRescue, run = "run", path = file;
    char* argv[] = {command.data(), run.data(), path.data(), nullptr};
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, kRescue, &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) return -1;
    int status = 0;
    if (waitpid(pid, &status, 0) < 0) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

void freshProcess(benchmark::State& state, const std::string& file, double game) {
    if (!kRescue) {
        state.SkipWithError("the rescue command is not built");
        return;
    }
    for (auto _ : state) {
        if (runProcess(file) != 0) {
            state.SkipWithError(("rescue run " + file + " did not exit 0").c_str());
            break;
        }
    }
    if (game > 0)
        state.counters["game_s_per_wall_s"] = benchmark::Counter(
            game * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

// What a fresh process pays for the level scene's walkable ground: Recast voxelising it (asked
// for at once with hasNavMesh). The ground is nudged each time so that the tile kept from the last
// build is not reused.
void navMeshBuild(benchmark::State& state, const std::string& scene) {
    WorldSettings settings;
    settings.dataDir = fs::temp_directory_path().string();
    World world(settings);
    if (!world.loadNow(scene)) {
        state.SkipWithError(("cannot load " + scene).c_str());
        return;
    }
    NavSurface* surface = findFirst<NavSurface>();
    if (!surface) {
        state.SkipWithError((scene + " has no NavSurface").c_str());
        return;
    }
    const vec3 at = surface->transform().position();
    float nudge = 0;
    for (auto _ : state) {
        nudge += 1e-3f;
        surface->transform().setPosition(at + vec3(nudge, 0, 0));
        surface->buildNavMesh();
        if (!surface->hasNavMesh()) {
            state.SkipWithError("no mesh came out");
            break;
        }
    }
}

std::vector<std::string> walkthroughFiles(const std::string& list) {
    std::vector<std::string> files;
    if (!list.empty()) {
        std::stringstream in(list);
        for (std::string f; std::getline(in, f, ',');) files.push_back(f);
        return files;
    }
    std::error_code ec;
    for (fs::directory_iterator it("content/walkthroughs", ec), end; !ec && it != end;
         it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.rfind("animals_level01_", 0) == 0 && it->path().extension() == ".json")
            files.push_back(it->path().string());
    }
    std::sort(files.begin(), files.end());
    return files;
}

}  // namespace
}  // namespace rescue

int main(int argc, char** argv) {
    using namespace rescue;
    std::string list;
    for (int i = 1; i < argc; ++i)
        if (std::strncmp(argv[i], "--files=", 8) == 0) {
            list = argv[i] + 8;
            std::rotate(argv + i, argv + i + 1, argv + argc);
            --argc;
            --i;
        }
    static std::vector<Scenario> scenarios;
    const std::vector<std::string> files = walkthroughFiles(list);
    if (files.empty()) {
        std::cerr << "bench_walkthrough: no walkthroughs (run from the repository root)\n";
        return 1;
    }
    scenarios.reserve(files.size());
    for (const std::string& file : files) {
        try {
            scenarios.push_back(loadScenario(file));
        } catch (const ScenarioError& e) {
            std::cerr << e.what() << '\n';
            return 1;
        }
    }

    // The yardstick: a process that runs one frame of an empty scene.
    static const std::string empty =
        (fs::temp_directory_path() /
         ("bench-walkthrough-empty-" + std::to_string(getpid()) + ".json"))
            .string();
    std::ofstream(empty) << R"({"scenes": {"Empty": {"objects": []}}, "start": "Empty"})";

    for (std::size_t i = 0; i < files.size(); ++i) {
        const std::string name = fs::path(files[i]).stem().string();
        const Scenario* s = &scenarios[i];
        benchmark::RegisterBenchmark(("InProcess/" + name).c_str(),
                                     [s](benchmark::State& st) { inProcess(st, *s); })
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
        const double game = gameSeconds(*s);
        const std::string file = files[i];
        benchmark::RegisterBenchmark(
            ("FreshProcess/" + name).c_str(),
            [file, game](benchmark::State& st) { freshProcess(st, file, game); })
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
    }
    for (const char* scene : {"Animals_Scene", "Civilians_scene"})
        if (fs::exists(fs::path("content/scenes") / (std::string(scene) + ".json")))
            benchmark::RegisterBenchmark((std::string("NavMeshBuild/") + scene).c_str(),
                                         [scene](benchmark::State& st) { navMeshBuild(st, scene); })
                ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("FreshProcess/empty_scenario",
                                 [](benchmark::State& st) { freshProcess(st, empty, 0); })
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();

    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::remove(empty.c_str());
    return 0;
}
