// The frame loop with many trivial behaviours, and a bound method called by name: looked up by
// name on every call, resolved once (scheduled calls), through a button's binding, and called
// directly as the yardstick. The method is out of line, so every way calls the same code.
#include <benchmark/benchmark.h>

#include "platform/behaviour.h"
#include "platform/binding.h"
#include "platform/scene.h"
#include "runtime/world.h"

namespace rescue {
namespace {

class Ticker : public Behaviour {
  public:
    void update() override { ++ticks; }
    [[gnu::noinline]] void Tick(int by) { ticks += by; }
    int ticks = 0;
    static void reflect(TypeBuilder<Ticker>& t) {
        t.field("ticks", &Ticker::ticks).method("Tick", &Ticker::Tick);
    }
};
RESCUE_REGISTER(Ticker);

void FrameWithTrivialBehaviours(benchmark::State& state) {
    WorldSettings settings;
    settings.fixedStep = 0;  // frame callbacks only
    World world(settings);
    const int count = static_cast<int>(state.range(0));
    for (int i = 0; i < count; ++i) createObject("t").addComponent<Ticker>();
    world.frame();  // starts everything
    for (auto _ : state) world.frame();
    state.counters["ns_per_behaviour"] = benchmark::Counter(
        static_cast<double>(count),
        benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(FrameWithTrivialBehaviours)->Arg(10000)->Unit(benchmark::kMicrosecond);

void BoundMethodByName(benchmark::State& state) {
    World world;
    Ticker& t = createObject("t").addComponent<Ticker>();
    const Arg args[] = {1.0};
    for (auto _ : state) invokeMethod(t, "Tick", args);
    benchmark::DoNotOptimize(t.ticks);
}
BENCHMARK(BoundMethodByName);

// As a scheduled call keeps it: the method found once, then called through its entry.
void BoundMethodResolved(benchmark::State& state) {
    World world;
    Ticker& t = createObject("t").addComponent<Ticker>();
    const MethodInfo* m = t.type().findMethod("Tick");
    const Arg args[] = {1.0};
    for (auto _ : state) m->call(t, args);
    benchmark::DoNotOptimize(t.ticks);
}
BENCHMARK(BoundMethodResolved);

// A button's binding {"target", "component": "Ticker", "method": "Tick", "arg": 1}.
void BindingCall(benchmark::State& state) {
    World world;
    GameObject& o = createObject("t");
    Ticker& t = o.addComponent<Ticker>();
    const Binding b{&o, "Ticker", "Tick", 1.0};
    for (auto _ : state) b.invoke();
    benchmark::DoNotOptimize(t.ticks);
}
BENCHMARK(BindingCall);

void DirectCall(benchmark::State& state) {
    World world;
    Ticker& t = createObject("t").addComponent<Ticker>();
    for (auto _ : state) {
        t.Tick(1);
        benchmark::ClobberMemory();
    }
    benchmark::DoNotOptimize(t.ticks);
}
BENCHMARK(DirectCall);

}  // namespace
}  // namespace rescue

BENCHMARK_MAIN();
