// Physics step, teardown and loading costs.
//
//   BM_TriggerStep/N     N colliders, a tenth of them triggers on kinematic bodies, all moving a
//                        little every step: one physics step with its trigger callbacks. Before
//                        timing, the callbacks of a few steps are checked against all pairs.
//   BM_AllPairs/N        the yardstick: every pair of the same N boxes tested for overlap.
//   BM_StillStep/N       the same field with nothing moving: what scenery costs a step.
//   BM_StillSync/N       the sync before a step (here run by a short ray cast far from the field)
//                        with nothing moving: what a still collider costs in pose sync.
//   BM_SyncFewMoving/N   the same with one collider in a hundred moved between syncs.
//   BM_SyncAllMoving/N   the same with every collider moved, as in BM_TriggerStep.
//   BM_SmallLevel        a level's worth: 200 colliders, 20 triggers, 10 falling bodies.
//   BM_DestroyWorld/N    the field's world destroyed at once (as a scene load or leaving a level
//                        does), after a step.
//   BM_DestroyOneByOne/N the field's objects destroyed one at a time, then a frame.
//   BM_SceneLoadAfter/N  loading an empty scene over the field, then a frame.
//   BM_OneBodyColliders/N N box colliders added to one body (children of its object), then the
//                        step that places them.
//
// Budgets: BM_TriggerStep/10000 at most 1 ms, growing at most linearly per collider from 1,000
// to 50,000; teardown of 50,000 colliders under 50 ms; BM_OneBodyColliders linear.
#include "platform/physics.h"

#include <benchmark/benchmark.h>

#include <map>
#include <random>
#include <set>

#include "platform/behaviour.h"
#include "runtime/physics/physics_system.h"
#include "runtime/physics/shapes.h"
#include "runtime/world.h"

namespace rescue {
namespace {

// Counts trigger callbacks, so that they cost what a game behaviour's would; records them when
// asked, for the check against all pairs.
class CountingProbe : public Behaviour {
  public:
    void onTriggerEnter(Collider& other) override { note(0, other); }
    void onTriggerStay(Collider& other) override { note(1, other); }
    void onTriggerExit(Collider& other) override { note(2, other); }
    static inline long long count = 0;
    static inline std::multiset<std::tuple<const GameObject*, int, const Collider*>>* record =
        nullptr;

  private:
    void note(int kind, Collider& other) {
        ++count;
        if (record) record->insert({&gameObject(), kind, &other});
    }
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

    // Steps a few times, comparing the callbacks heard with those that testing every pair of
    // colliders exactly calls for. Empty when they agree.
    std::string checkAgainstAllPairs(int steps) {
        using Pairs = std::set<std::pair<Collider*, Collider*>>;
        auto allPairs = [&] {
            std::vector<WorldShape> shapes;
            for (Collider* c : colliders) shapes.push_back(worldShape(*c));
            Pairs out;
            for (std::size_t i = 0; i < colliders.size(); ++i)
                for (std::size_t j = i + 1; j < colliders.size(); ++j) {
                    if (!colliders[i]->isTrigger && !colliders[j]->isTrigger) continue;
                    RigidBody* ra = colliders[i]->attachedRigidbody();
                    RigidBody* rb = colliders[j]->attachedRigidbody();
                    if ((!ra && !rb) || ra == rb) continue;
                    if (shapesOverlap(shapes[i], shapes[j]))
                        out.insert({colliders[i], colliders[j]});
                }
            return out;
        };
        Pairs before = allPairs();
        std::multiset<std::tuple<const GameObject*, int, const Collider*>> heard, expected;
        CountingProbe::record = &heard;
        for (int s = 0; s < steps; ++s) {
            jiggle();
            heard.clear();
            step();
            const Pairs now = allPairs();
            expected.clear();
            // Probes sit on the triggers' objects only.
            auto expect = [&](Collider* a, Collider* b, int kind) {
                if (a->gameObject().getComponent<CountingProbe>())
                    expected.insert({&a->gameObject(), kind, b});
                if (b->gameObject().getComponent<CountingProbe>())
                    expected.insert({&b->gameObject(), kind, a});
            };
            for (const auto& p : now) expect(p.first, p.second, before.count(p) ? 1 : 0);
            for (const auto& p : before)
                if (!now.count(p)) expect(p.first, p.second, 2);
            if (heard != expected) {
                CountingProbe::record = nullptr;
                return "step " + std::to_string(s) + ": " + std::to_string(heard.size()) +
                       " callbacks, all pairs call for " + std::to_string(expected.size());
            }
            before = now;
        }
        CountingProbe::record = nullptr;
        return {};
    }

    World world;
    std::mt19937 random;
    std::vector<GameObject*> objects;
    std::vector<Collider*> colliders;
    PhysicsSystem* physics = nullptr;
};

void BM_TriggerStep(benchmark::State& state) {
    Field field(static_cast<int>(state.range(0)));
    // All pairs is quadratic: checked up to 10,000 colliders.
    if (state.range(0) <= 10000) {
        const std::string wrong = field.checkAgainstAllPairs(state.range(0) <= 1000 ? 20 : 3);
        if (!wrong.empty()) {
            state.SkipWithError(wrong.c_str());
            return;
        }
    }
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
BENCHMARK(BM_TriggerStep)->Arg(1000)->Arg(10000)->Arg(50000)->Unit(benchmark::kMicrosecond);

void BM_StillStep(benchmark::State& state) {
    Field field(static_cast<int>(state.range(0)));
    field.step();
    for (auto _ : state) field.step();
    state.counters["ns/collider"] = benchmark::Counter(
        static_cast<double>(state.range(0)),
        benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_StillStep)->Arg(10000)->Unit(benchmark::kMicrosecond);

// A ray cast syncs the scene into the physics first; this one is short and far from every
// collider, so the sync is nearly all it costs.
void syncByRay(Field& field) {
    benchmark::DoNotOptimize(field.physics->raycast({-1000, 50, -1000}, {0, 1, 0}, 1, ~0u, nullptr,
                                                    QueryTriggers::Ignore));
}

void BM_StillSync(benchmark::State& state) {
    Field field(static_cast<int>(state.range(0)));
    field.step();
    for (auto _ : state) syncByRay(field);
    state.counters["ns/collider"] = benchmark::Counter(
        static_cast<double>(state.range(0)),
        benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_StillSync)->Arg(1000)->Arg(10000)->Arg(50000)->Unit(benchmark::kMicrosecond);

void BM_SyncFewMoving(benchmark::State& state) {
    Field field(static_cast<int>(state.range(0)));
    field.step();
    std::size_t next = 0;
    for (auto _ : state) {
        state.PauseTiming();
        for (std::size_t i = 0; i < field.objects.size() / 100; ++i, next += 97)
            field.objects[next % field.objects.size()]->transform().translate({0.01f, 0, 0});
        state.ResumeTiming();
        syncByRay(field);
    }
    state.counters["ns/collider"] = benchmark::Counter(
        static_cast<double>(state.range(0)),
        benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_SyncFewMoving)->Arg(10000)->Arg(50000)->Unit(benchmark::kMicrosecond);

// The sync of the trigger step's field, every collider moved: the pose sync's part of it.
void BM_SyncAllMoving(benchmark::State& state) {
    Field field(static_cast<int>(state.range(0)));
    field.step();
    for (auto _ : state) {
        state.PauseTiming();
        field.jiggle();
        state.ResumeTiming();
        syncByRay(field);
    }
    state.counters["ns/collider"] = benchmark::Counter(
        static_cast<double>(state.range(0)),
        benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_SyncAllMoving)->Arg(1000)->Arg(10000)->Arg(50000)->Unit(benchmark::kMicrosecond);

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

void BM_DestroyWorld(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        auto field = std::make_unique<Field>(static_cast<int>(state.range(0)));
        state.ResumeTiming();
        field.reset();
    }
}
BENCHMARK(BM_DestroyWorld)->Arg(1000)->Arg(10000)->Arg(50000)->Unit(benchmark::kMillisecond);

void BM_DestroyOneByOne(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        auto field = std::make_unique<Field>(static_cast<int>(state.range(0)));
        state.ResumeTiming();
        for (GameObject* o : field->objects) field->world.destroy(*o);
        field->world.frame();
        state.PauseTiming();
        field.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_DestroyOneByOne)->Arg(1000)->Arg(10000)->Arg(50000)->Unit(benchmark::kMillisecond);

void BM_SceneLoadAfter(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        auto field = std::make_unique<Field>(static_cast<int>(state.range(0)));
        field->world.sceneOverrides["Empty"] = Json::parse(R"({"objects": []})");
        state.ResumeTiming();
        if (!field->world.loadNow("Empty")) state.SkipWithError("the empty scene did not load");
        field->world.frame();  // the step after the load drops the old proxies
        state.PauseTiming();
        field.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_SceneLoadAfter)->Arg(1000)->Arg(10000)->Arg(50000)->Unit(benchmark::kMillisecond);

// Colliders on one body: as children of its object (range(1) = 0) or all on the object itself.
void BM_OneBodyColliders(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const bool children = state.range(1) == 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto world = std::make_unique<World>(benchSettings());
        world->frame();
        state.ResumeTiming();
        GameObject& body = world->createObject("Body");
        body.addComponent<RigidBody>().isKinematic = true;
        for (int i = 0; i < n; ++i) {
            const vec3 at{static_cast<float>(i % 100), 0, static_cast<float>(i / 100)};
            if (children) {
                GameObject& part = world->createObject("Part", &body.transform());
                part.transform().setLocalPosition(at);
                part.addComponent<BoxCollider>();
            } else {
                body.addComponent<BoxCollider>().center = at;
            }
        }
        world->system<PhysicsSystem>()->fixedStep(0.02f);
        state.PauseTiming();
        world.reset();
        state.ResumeTiming();
    }
    state.counters["colliders"] = n;
}
BENCHMARK(BM_OneBodyColliders)
    ->ArgsProduct({{1000, 5000, 20000}, {0, 1}})
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace rescue
