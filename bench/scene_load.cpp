// Loading a generated scene of 10,000 objects, one behaviour each: from nlohmann's values built
// by code (taken as a flat document first, as tests do), and from the file on disk (read, parsed
// and built, as scenes load). `bench_scene_load --fresh N` instead times one
// load of the same file in this fresh process and prints it: run it several times for a median.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>

#include "platform/behaviour.h"
#include "runtime/json_input.h"
#include "runtime/world.h"

namespace rescue {
namespace {

namespace fs = std::filesystem;

class BenchMover : public Behaviour {
  public:
    float speed = 1;
    int lane = 0;
    std::string label;
    vec3 heading{0};
    Ref<Transform> follow;
    static void reflect(TypeBuilder<BenchMover>& t) {
        t.field("speed", &BenchMover::speed)
            .field("lane", &BenchMover::lane)
            .field("label", &BenchMover::label)
            .field("heading", &BenchMover::heading)
            .field("follow", &BenchMover::follow);
    }
};
RESCUE_REGISTER(BenchMover);

// Each object follows the next one, so every reference is resolved after the whole file exists.
Json makeObjects(int count) {
    Json objects = Json::array();
    for (int i = 0; i < count; ++i) {
        Json fields = {{"speed", 1.5 + i % 7},
                       {"lane", i % 4},
                       {"label", "mover"},
                       {"heading", {0, 0, 1}},
                       {"follow", {{"ref", "m" + std::to_string((i + 1) % count)}}}};
        objects.push_back({{"id", "m" + std::to_string(i)},
                           {"name", "Mover"},
                           {"position", {i % 100, 0, i / 100}},
                           {"components", {{{"type", "BenchMover"}, {"fields", fields}}}}});
    }
    return objects;
}

fs::path contentDir() {
    return fs::temp_directory_path() / ("rescue_bench_scene_" + std::to_string(::getuid()));
}

// A content folder with scenes/Movers<count>.json, written as the content files are (two-space
// indents) when it is not there yet: fresh runs after the first only read it.
std::string contentWith(int count) {
    const fs::path dir = contentDir();
    const fs::path file = dir / "scenes" / ("Movers" + std::to_string(count) + ".json");
    if (!fs::exists(file)) {
        fs::create_directories(file.parent_path());
        Json scene = Json::object();
        scene["name"] = "Movers";
        scene["objects"] = makeObjects(count);
        std::ofstream(file) << scene.dump(2) << '\n';
    }
    return dir.string();
}

void removeContent() {
    std::error_code ec;
    fs::remove_all(contentDir(), ec);
}

void checkLoaded(benchmark::State& state, World& world, int count) {
    if (world.roots().size() != static_cast<std::size_t>(count))
        state.SkipWithError("the scene did not load whole");
    for (const LogLine& l : world.logLines())
        if (l.level == LogLevel::Error) return state.SkipWithError(l.text.c_str());
}

void loadScene(benchmark::State& state) {
    const Json objects = makeObjects(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        auto world = std::make_unique<World>();
        state.ResumeTiming();
        const BuildResult built = buildObjects(*world, objects, "bench", nullptr);
        benchmark::DoNotOptimize(built.roots.data());
        state.PauseTiming();
        if (!built.errors.empty()) state.SkipWithError(built.errors.front().c_str());
        world.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(loadScene)->Arg(10000)->Unit(benchmark::kMillisecond);

// The file on disk to objects built: read, parse, build, references resolved, hooks run.
void loadSceneFile(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    WorldSettings settings;
    settings.contentDir = contentWith(count);
    const std::string name = "Movers" + std::to_string(count);
    for (auto _ : state) {
        state.PauseTiming();
        auto world = std::make_unique<World>(settings);  // its file cache is empty
        state.ResumeTiming();
        world->loadNow(name);
        state.PauseTiming();
        checkLoaded(state, *world, count);
        world.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(loadSceneFile)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

// The read and parse alone, as the loader does them (flat), and into nlohmann's values (the
// reader of other outside files, and the loader's before): the yardstick.
void parseSceneFile(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    const std::string file =
        contentWith(count) + "/scenes/Movers" + std::to_string(count) + ".json";
    for (auto _ : state) {
        JsonDocument doc;
        std::string error;
        if (!readJsonDocumentFile(file, doc, error)) state.SkipWithError(error.c_str());
        benchmark::DoNotOptimize(doc.root());
    }
}
BENCHMARK(parseSceneFile)->Arg(10000)->Unit(benchmark::kMillisecond);

void parseSceneFileAsValues(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    const std::string file =
        contentWith(count) + "/scenes/Movers" + std::to_string(count) + ".json";
    for (auto _ : state) {
        Json j;
        std::string error;
        if (!readJsonFile(file, j, error)) state.SkipWithError(error.c_str());
        benchmark::DoNotOptimize(j);
    }
}
BENCHMARK(parseSceneFileAsValues)->Arg(10000)->Unit(benchmark::kMillisecond);

double msSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
        .count();
}

// One load in this process, nothing before it but start-up: prints the milliseconds, and with
// `parts` the read and parse alone, then a world made, in two more fresh runs' worth of steps.
int freshLoad(int count, bool parts) {
    const std::string dir = contentWith(count);
    if (parts) {
        auto start = std::chrono::steady_clock::now();
        JsonDocument doc;
        std::string error;
        readJsonDocumentFile(dir + "/scenes/Movers" + std::to_string(count) + ".json", doc, error);
        const double parse = msSince(start);
        start = std::chrono::steady_clock::now();
        WorldSettings settings;
        settings.contentDir = dir;
        World world(settings);
        std::printf("parse %.3f ms, world %.3f ms\n", parse, msSince(start));
        return 0;
    }
    const auto start = std::chrono::steady_clock::now();
    int status = 0;
    {
        WorldSettings settings;
        settings.contentDir = dir;
        World world(settings);
        world.loadNow("Movers" + std::to_string(count));
        const double ms =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                .count();
        if (world.roots().size() != static_cast<std::size_t>(count)) status = 1;
        for (const LogLine& l : world.logLines())
            if (l.level == LogLevel::Error) {
                std::fprintf(stderr, "%s\n", l.text.c_str());
                status = 1;
            }
        std::printf("%.3f ms\n", ms);
    }
    return status;
}

}  // namespace
}  // namespace rescue

int main(int argc, char** argv) {
    if (argc == 3 && std::strcmp(argv[1], "--fresh") == 0)
        return rescue::freshLoad(std::atoi(argv[2]), false);
    if (argc == 3 && std::strcmp(argv[1], "--fresh-parts") == 0)
        return rescue::freshLoad(std::atoi(argv[2]), true);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    rescue::removeContent();
    return 0;
}
