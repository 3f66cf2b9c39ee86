// Physics step costs.
//
//   BM_TriggerStep/N   N colliders, a tenth of them triggers on kinematic bodies, all moving a
//                      little every step: one physics step with its trigger callbacks.
//   BM_AllPairs/N      the yardstick: every pair of the same N boxes tested for overlap.
//   BM_SmallLevel      a level's worth: 200 colliders, 20 triggers, 10 falling bodies.
//
// Budgets: BM_TriggerStep/10000 under 2 ms, BM_SmallLevel under 100 us.
#include "platform/physics.h"

#include <benchmark/benchmark.h>

#include <random>

#include "platform/behaviour.h"
#include "runtime/physics/physics_system.h"
#include "runtime/world.h"

namespace rescue {
namespace {

// Counts trigger callbacks, so that they cost what a game behaviour's would.
class CountingProbe : public Behaviour {
  public:
    void onTriggerEnter(Collider&) override { ++count; }
    void onTriggerStay(Collider&) override { ++count; }
    void onTriggerExit(Collider&) override { ++count; }
    static inline long long count = 0;
};
RESCUE_REGISTER(CountingProbe);

WorldSettings benchSettings() {
    WorldSettings s;
    s.frameTime = 0.02;
    s.fixedStep = 0.02;
    return s;
}

// Boxes scattered in a square, a tenth of them triggers; the density keeps a few boxes around
// each trigger.
struct Field {
    explicit Field(int n) : world(benchSettings()), random(7) {
        world.frame();
        const float side = std::sqrt(static_cast<float>(n)) * 2.0f;
        std::uniform_real_distribution<float> at(0, side), size(0.5f, 1.5f);
        for (int i = 0; i < n; ++i) {
            GameObject& o = world.createObject("Box");
            o.transform().setPosition({at(random), 0, at(random)});
            auto& box = o.addComponent<BoxCollider>();
            box.size = {size(random), 1, size(random)};
            if (i % 10 == 0) {
                box.isTrigger = true;
                o.addComponent<RigidBody>().isKinematic = true;
                o.addComponent<CountingProbe>();
            }
            objects.push_back(&o);
            colliders.push_back(&box);
        }
        physics = world.system<PhysicsSystem>();
        step();
    }
    // Every box drifts a little, as moving scenery and vehicles do.
    void jiggle() {
        std::uniform_real_distribution<float> d(-0.02f, 0.02f);
        for (GameObject* o : objects)
            o->transform().translate({d(random), 0, d(random)}, Space::World);
    }
    void step() { physics->fixedStep(0.02f); }

    World world;
    std::mt19937 random;
    std::vector<GameObject*> objects;
    std::vector<Collider*> colliders;
    PhysicsSystem* physics = nullptr;
};

void BM_TriggerStep(benchmark::State& state) {
    Field field(static_cast<int>(state.range(0)));
    CountingProbe::count = 0;
    for (auto _ : state) {
        state.PauseTiming();
        field.jiggle();
        state.ResumeTiming();
        field.step();
    }
    state.counters["pairs"] = static_cast<double>(field.physics->triggerPairCount());
    state.counters["callbacks/step"] = benchmark::Counter(
        static_cast<double>(CountingProbe::count) / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_TriggerStep)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

void BM_AllPairs(benchmark::State& state) {
    Field field(static_cast<int>(state.range(0)));
    std::vector<Bounds> boxes(field.colliders.size());
    for (auto _ : state) {
        state.PauseTiming();
        field.jiggle();
        state.ResumeTiming();
        for (std::size_t i = 0; i < boxes.size(); ++i) boxes[i] = field.colliders[i]->bounds();
        long long overlapping = 0;
        for (std::size_t i = 0; i < boxes.size(); ++i)
            for (std::size_t j = i + 1; j < boxes.size(); ++j)
                overlapping += boxes[i].intersects(boxes[j]);
        benchmark::DoNotOptimize(overlapping);
    }
}
BENCHMARK(BM_AllPairs)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

void BM_SmallLevel(benchmark::State& state) {
    World world(benchSettings());
    world.frame();
    GameObject& ground = world.createObject("Ground");
    ground.addComponent<BoxCollider>().size = {200, 1, 200};
    std::mt19937 random(3);
    std::uniform_real_distribution<float> at(-60, 60);
    for (int i = 0; i < 169; ++i) {  // scenery: trees, rocks, walls
        GameObject& o = world.createObject("Scenery");
        o.transform().setPosition({at(random), 1, at(random)});
        o.transform().setEulerAngles({0, at(random) * 3, 0});
        o.addComponent<BoxCollider>().size = {1, 2, 3};
    }
    for (int i = 0; i < 20; ++i) {  // mission zones
        GameObject& o = world.createObject("Zone");
        o.transform().setPosition({at(random), 1, at(random)});
        auto& box = o.addComponent<BoxCollider>();
        box.size = {6, 2, 6};
        box.isTrigger = true;
        o.addComponent<CountingProbe>();
    }
    std::vector<RigidBody*> bodies;
    for (int i = 0; i < 10; ++i) {  // vehicles, animals, the robot
        GameObject& o = world.createObject("Body");
        o.transform().setPosition({at(random), 1.5f, at(random)});
        if (i % 2)
            o.addComponent<CapsuleCollider>();
        else
            o.addComponent<BoxCollider>().size = {2, 1, 4};
        auto& rb = o.addComponent<RigidBody>();
        rb.constraints = Freeze::Rotation;
        o.addComponent<CountingProbe>();
        bodies.push_back(&rb);
    }
    PhysicsSystem* physics = world.system<PhysicsSystem>();
    for (int i = 0; i < 100; ++i) physics->fixedStep(0.02f);  // settle on the ground
    int frame = 0;
    for (auto _ : state) {
        // Driven about, as the player and the animals are.
        const float t = 0.02f * static_cast<float>(frame++);
        for (std::size_t i = 0; i < bodies.size(); ++i)
            bodies[i]->setVelocity({5 * std::sin(t + static_cast<float>(i)),
                                    bodies[i]->velocity().y,
                                    5 * std::cos(t + static_cast<float>(i))});
        physics->fixedStep(0.02f);
    }
    state.counters["colliders"] = 200;
}
BENCHMARK(BM_SmallLevel)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace rescue
