// Loading a generated scene of 10,000 objects, one behaviour each (target: under 50 ms).
#include <benchmark/benchmark.h>

#include <memory>

#include "platform/behaviour.h"
#include "runtime/world.h"

namespace rescue {
namespace {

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

}  // namespace
}  // namespace rescue
