/*
 * Steps worlds frame by frame with a chosen frame time and checks what each frame does: hook
 * order, scheduled calls, routines, destruction, physics steps, clocks, random numbers and
 * background scene loads. A probe behaviour appends the hooks it receives to one shared list,
 * which tests drain and compare, often as an exact sequence, so an unwanted hook shows up as well
 * as a lost one. Free functions such as createObject are not told which world to use, so the tests
 * make their World first. The last test covers the lookup of objects by serial number, through a
 * world and on a bare index.
 */
#include "runtime/world.h"

#include <gtest/gtest.h>

#include "platform/behaviour.h"
#include "platform/log.h"
#include "platform/scene.h"
#include "platform/time.h"

namespace rescue {
namespace {

// Shared by the probes of a test; the object name in front of each entry tells them apart.
std::vector<std::string> calls;

// Records each hook it receives as "name.hook".
class Probe : public Behaviour {
  public:
    void awake() override { note("awake"); }
    void onEnable() override { note("enable"); }
    void start() override { note("start"); }
    void fixedUpdate() override { note("fixed"); }
    void update() override { note("update"); }
    void lateUpdate() override { note("late"); }
    void onDisable() override { note("disable"); }
    void onDestroy() override { note("destroy"); }
    void Ping() { note("Ping"); }
    void Say(std::string text, int n) { note(text + std::to_string(n)); }
    // Runs up to the first co_await inside startRoutine itself, then goes on from within later
    // frames. The wait is a by-value parameter, so the coroutine keeps its own copy while
    // suspended.
    Routine waitThenNote(double s) {
        note("routine begins");
        co_await seconds(s);
        note("routine after wait");
        co_await nextFrame();
        note("routine next frame");
    }
    // schedule and invokeMethod look methods up by these names; waitThenNote is missing from the
    // list because tests call it directly.
    static void reflect(TypeBuilder<Probe>& t) {
        t.method("Ping", &Probe::Ping).method("Say", &Probe::Say);
    }

  private:
    void note(const std::string& what) { calls.push_back(name() + "." + what); }
};
RESCUE_REGISTER(Probe);

// Throws from every frame callback.
class Thrower : public Behaviour {
  public:
    // One throw per frame, which is why three frames are expected to give three error lines.
    void update() override { throw MissingReference("empty reference"); }
};
RESCUE_REGISTER(Thrower);

struct WorldTest : ::testing::Test {
    WorldTest() { calls.clear(); }
    // Frame time and physics step are equal, so each frame after the first holds exactly one fixed
    // update at normal time scale.
    WorldSettings settings() {
        WorldSettings s;
        s.frameTime = 0.02;
        s.fixedStep = 0.02;
        return s;
    }
    // Hands over the list and leaves it empty, so the next check sees just what has happened
    // since.
    std::vector<std::string> take() { return std::exchange(calls, {}); }
};

using Calls = std::vector<std::string>;

TEST_F(WorldTest, LifecycleOrderForCreatedLaterActivatedAndDestroyedObjects) {
    World world(settings());
    GameObject& a = createObject("a");
    a.addComponent<Probe>();
    GameObject& hidden = createObject("hidden");
    // Deactivated before the probe is added, so the probe's awake is put off until the object is
    // first activated.
    hidden.setActive(false);
    hidden.addComponent<Probe>();
    // awake and enable run inside addComponent; start waits for the next frame.
    EXPECT_EQ(take(), (Calls{"a.awake", "a.enable"}));

    world.frame();  // frame 0: no time has passed, so no physics step
    EXPECT_EQ(take(), (Calls{"a.start", "a.update", "a.late"}));
    world.frame();
    EXPECT_EQ(take(), (Calls{"a.fixed", "a.update", "a.late"}));

    hidden.setActive(true);
    EXPECT_EQ(take(), (Calls{"hidden.awake", "hidden.enable"}));
    world.frame();
    // Start comes before the physics step, even for an object activated between frames, and each
    // phase goes through both objects before the next phase begins.
    EXPECT_EQ(take(), (Calls{"hidden.start", "a.fixed", "hidden.fixed", "a.update", "hidden.update",
                             "a.late", "hidden.late"}));

    a.getComponent<Probe>()->setEnabled(false);
    destroy(hidden);
    // These hooks run within the calls themselves, not at the end of the frame, and a destroyed
    // object is disabled first.
    EXPECT_EQ(take(), (Calls{"a.disable", "hidden.disable", "hidden.destroy"}));
    world.frame();
    EXPECT_TRUE(take().empty());
}

TEST_F(WorldTest, ADisabledBehaviourStillAwakesButStartsOnlyWhenEnabled) {
    World world(settings());
    GameObject& o = createObject("o");
    o.setActive(false);
    Probe& p = o.addComponent<Probe>();
    p.setEnabled(false);
    o.setActive(true);
    // Awake depends on the object being active, while enable and start also wait for the behaviour
    // to be enabled.
    EXPECT_EQ(take(), (Calls{"o.awake"}));
    world.frame();
    EXPECT_TRUE(take().empty());
    p.setEnabled(true);
    world.frame();
    EXPECT_EQ(take(), (Calls{"o.enable", "o.start", "o.fixed", "o.update", "o.late"}));
}

TEST_F(WorldTest, ScheduledCallsAndRoutinesStandStillAtTimeScaleZero) {
    World world(settings());
    GameObject& o = createObject("o");
    Probe& p = o.addComponent<Probe>();
    world.frame();
    take();
    p.schedule("Ping", 0.05f);
    p.startRoutine(p.waitThenNote(0.05));
    // Noted before any frame has run: startRoutine executes the routine up to its first wait.
    EXPECT_EQ(take(), (Calls{"o.routine begins"}));

    world.setTimeScale(0);
    for (int i = 0; i < 10; ++i) world.frame();
    // Frame callbacks go on with no physics step; nothing timed has run.
    Calls frozen = take();
    EXPECT_EQ(std::count(frozen.begin(), frozen.end(), "o.update"), 10);
    EXPECT_EQ(std::count(frozen.begin(), frozen.end(), "o.fixed"), 0);
    EXPECT_EQ(std::count(frozen.begin(), frozen.end(), "o.Ping"), 0);
    EXPECT_EQ(std::count(frozen.begin(), frozen.end(), "o.routine after wait"), 0);

    world.setTimeScale(1);
    Calls resumed;
    // Frames add 0.02 s, so the 0.05 s due time is passed in the third one, at 0.06, where both
    // the scheduled call and the waiting routine run. The fourth frame gives the routine its next
    // frame.
    for (int i = 0; i < 4; ++i) {
        world.frame();
        for (auto& c : take())
            if (c.find("update") == std::string::npos && c.find("fixed") == std::string::npos &&
                c.find("late") == std::string::npos)
                resumed.push_back(c);
    }
    // Scheduled calls run before routines in the same frame; the routine's next frame follows.
    EXPECT_EQ(resumed, (Calls{"o.Ping", "o.routine after wait", "o.routine next frame"}));
}

TEST_F(WorldTest, RoutinesStopWithTheirObjectButNotWithTheBehaviour) {
    World world(settings());
    GameObject& o = createObject("o");
    Probe& p = o.addComponent<Probe>();
    p.startRoutine(p.waitThenNote(0.02));
    p.setEnabled(false);
    world.frame();
    // The first frame of a world stands at time 0; the second reaches 0.02, when the wait ends.
    world.frame();
    Calls c = take();
    EXPECT_NE(std::find(c.begin(), c.end(), "o.routine after wait"), c.end());

    p.setEnabled(true);
    p.startRoutine(p.waitThenNote(0.02));
    // Going inactive ends the routine for good: no frame runs before the object is active again,
    // and the wait still never completes.
    o.setActive(false);
    o.setActive(true);
    take();
    // Five frames cover 0.1 s, far beyond the 0.02 s wait, so a missing entry means the routine
    // was stopped and is not merely late.
    for (int i = 0; i < 5; ++i) world.frame();
    c = take();
    EXPECT_EQ(std::find(c.begin(), c.end(), "o.routine after wait"), c.end());
}

TEST_F(WorldTest, ScheduledCallsOfAHiddenObjectRunButThoseOfADestroyedOneDoNot) {
    World world(settings());
    GameObject& hidden = createObject("hidden");
    GameObject& gone = createObject("gone");
    hidden.addComponent<Probe>().schedule("Ping", 0.02f);
    gone.addComponent<Probe>().schedule("Ping", 0.02f);
    hidden.setActive(false);
    destroy(gone);
    // Drops the hooks from creating, hiding and destroying, which leaves the scheduled calls to
    // compare.
    take();
    world.frame();
    world.frame();
    EXPECT_EQ(take(), (Calls{"hidden.Ping"}));
}

TEST_F(WorldTest, RepeatingScheduleAndCancel) {
    World world(settings());
    Probe& p = createObject("o").addComponent<Probe>();
    // Keeps the frame hooks out of the list, and shows that a schedule runs for a disabled
    // behaviour too.
    p.setEnabled(false);
    p.scheduleRepeating("Ping", 0.02f, 0.04f);
    take();
    for (int i = 0; i < 6; ++i) world.frame();  // time 0.1: runs at 0.02, 0.06, 0.1
    EXPECT_EQ(take(), (Calls{"o.Ping", "o.Ping", "o.Ping"}));
    EXPECT_TRUE(p.isScheduled("Ping"));
    p.cancelSchedules();
    for (int i = 0; i < 6; ++i) world.frame();
    EXPECT_TRUE(take().empty());
    // An unknown name is reported in the log by schedule itself, with no exception and no need for
    // a frame.
    p.schedule("NoSuchMethod", 0);
    EXPECT_EQ(world.logLines().back().text, "o/Probe: no method 'NoSuchMethod' to schedule");
}

TEST_F(WorldTest, TheErrorGuardLogsEveryFrameAndTheOthersRun) {
    World world(settings());
    // Created before the good object, so its failure must not end the frame's round of updates.
    createObject("bad").addComponent<Thrower>();
    createObject("good").addComponent<Probe>();
    for (int i = 0; i < 3; ++i) world.frame();
    int errors = 0;
    for (auto& line : world.logLines()) {
        if (line.level != LogLevel::Error) continue;
        EXPECT_EQ(line.text, "bad/Thrower.update: empty reference");
        ++errors;
    }
    // The same error is logged again in every frame, and the failing behaviour goes on being
    // updated.
    EXPECT_EQ(errors, 3);
    Calls c = take();
    EXPECT_EQ(std::count(c.begin(), c.end(), "good.update"), 3);
}

TEST_F(WorldTest, BoundMethodsByNameCheckTheirArguments) {
    World world(settings());
    Probe& p = createObject("o").addComponent<Probe>();
    take();
    // Numbers are passed as double. The whole value 3.0 is accepted for the int parameter, while
    // 2.5 below is refused instead of being cut to 2.
    const Arg args[] = {std::string("n="), 3.0};
    invokeMethod(p, "Say", args);
    EXPECT_EQ(take(), (Calls{"o.n=3"}));
    const Arg wrong[] = {std::string("n="), 2.5};
    EXPECT_THROW(invokeMethod(p, "Say", wrong), ArgumentError);
    EXPECT_THROW(invokeMethod(p, "Say"), ArgumentError);
    EXPECT_THROW(invokeMethod(p, "Nope"), ArgumentError);
}

TEST_F(WorldTest, ReferencesEmptyWhenDestroyedAndComponentsRemovedAtFrameEnd) {
    World world(settings());
    GameObject& o = createObject("o");
    Ref<GameObject> ref = o;
    Probe& p = o.addComponent<Probe>();
    Ref<Probe> probe = p;
    EXPECT_TRUE(probe);
    destroy(p);
    // The reference empties as soon as destroy is called, and getComponent no longer finds the
    // probe, but the component stays in the object's list until the frame ends.
    EXPECT_FALSE(probe);
    EXPECT_THROW(probe->Ping(), MissingReference);
    EXPECT_EQ(o.getComponent<Probe>(), nullptr);
    EXPECT_EQ(o.components().size(), 1u);
    world.frame();
    EXPECT_EQ(o.components().size(), 0u);
    // The world stands at time 0 after its first frame, so the object is due at 0.05: it lives
    // through the frames at 0.02 and 0.04 and goes in the one at 0.06.
    destroy(o, 0.05f);
    world.frame();
    world.frame();
    EXPECT_TRUE(ref);
    world.frame();
    EXPECT_FALSE(ref);
    EXPECT_THROW(ref.get(), MissingReference);
}

TEST_F(WorldTest, ControlCharactersInLogLinesAreEscaped) {
    World world(settings());
    // The explicit length of 10 takes in the zero byte; a view made from the bare literal would
    // end after "Lev".
    SceneManager::load(std::string_view("Lev\0el\x1b[2J", 10));
    Log::info("tab\tand\nline break kept, \r and \x7f escaped");
    ASSERT_EQ(world.logLines().size(), 2u);
    EXPECT_EQ(formatLogLine(world.logLines()[0]),
              "[error] scene name 'Lev\\x00el\\x1b[2J' refused: only letters, digits and '_' are "
              "allowed");
    // Tab and line break pass through unchanged, while the other control characters turn into a
    // backslash, an x and two hex digits.
    EXPECT_EQ(world.logLines()[1].text, "tab\tand\nline break kept, \\x0d and \\x7f escaped");
}

TEST_F(WorldTest, FixedStepsFollowTheAccumulator) {
    struct Case {
        double frame, step;
        int frames, expectedSteps;
    };
    // Total time over step size gives the count: 10 frames of 0.05 make 0.5 s and 25 steps. In the
    // last row 9 frames of 0.01 make 0.09 s, which holds 4 whole steps and leaves 0.01 over.
    const Case cases[] = {
        {0.02, 0.02, 50, 50}, {1.0 / 60, 0.02, 60, 50}, {0.05, 0.02, 10, 25}, {0.01, 0.02, 9, 4}};
    for (const Case& c : cases) {
        // Lives outside the frame loop because it carries the unused part of a step. With frames
        // of 1/60 s the first owes no step; the second brings it to 0.033, which owes one and
        // leaves 0.013.
        double acc = 0;
        int steps = 0;
        for (int i = 0; i < c.frames; ++i) steps += World::fixedStepsDue(acc, c.frame, c.step);
        EXPECT_EQ(steps, c.expectedSteps) << c.frame << " " << c.step;
    }
}

// The window sets each frame's time from its clock: real and scaled time go on from where they
// were, with no jump when the frame time changes.
TEST_F(WorldTest, RealTimeAddsUpFramesOfChangingLength) {
    World world(settings());
    for (int i = 0; i < 3; ++i) world.frame();  // 0, 0.02, 0.04
    // A change through settings() counts from the next frame on, without a new world.
    world.settings().frameTime = 0.05;
    for (int i = 0; i < 2; ++i) world.frame();  // 0.09, 0.14
    EXPECT_NEAR(world.realTime(), 0.14, 1e-9);
    EXPECT_NEAR(world.time(), 0.14, 1e-6);
    world.settings().frameTime = 0.01;
    world.frame();
    EXPECT_NEAR(world.realTime(), 0.15, 1e-9);
}

TEST_F(WorldTest, SeededRandomRepeatsAndStaysInRange) {
    // Each draw has a world of its own, gone when the draw returns, so the second starts from its
    // seed and not from where the first left off.
    auto draw = [](unsigned seed) {
        WorldSettings s;
        s.seed = seed;
        World world(s);
        std::vector<float> out;
        for (int i = 0; i < 50; ++i) {
            // The integer range leaves out its upper end, so this gives 3 to 6; value() below may
            // return 1 itself.
            const int n = Random::range(3, 7);
            EXPECT_GE(n, 3);
            EXPECT_LT(n, 7);
            const float f = Random::value();
            EXPECT_GE(f, 0.0f);
            EXPECT_LE(f, 1.0f);
            // Adding both draws puts them in one number, so a sequence that differs in either
            // shows up in the comparison.
            out.push_back(static_cast<float>(n) + f);
        }
        return out;
    };
    EXPECT_EQ(draw(7), draw(7));
    EXPECT_NE(draw(7), draw(8));
    World world;
    for (float x = -3; x < 3; x += 0.37f)
        for (float y = -3; y < 3; y += 0.41f) {
            const float n = perlinNoise(x, y);
            EXPECT_GE(n, 0.0f);
            EXPECT_LE(n, 1.0f);
        }
    // The two points lie exactly 1 apart in x: the noise must not simply repeat with every whole
    // unit.
    EXPECT_NE(perlinNoise(0.3f, 0.7f), perlinNoise(1.3f, 0.7f));
}

TEST_F(WorldTest, BackgroundLoadHoldsAtLoadedThroughTwoFramesBeforeItSwitches) {
    World world(settings());
    world.sceneOverrides["From"] = Json{{"objects", Json::array()}};
    world.sceneOverrides["To"] = Json{{"objects", Json::array()}};
    // The expected list names "From" as the active scene while "To" loads, so it has to be in
    // place first.
    ASSERT_TRUE(world.loadNow("From"));
    // The returned handle is updated while frames run; the loop reads progress from it after each
    // one.
    auto load = SceneManager::loadAsync("To");
    std::vector<std::pair<float, std::string>> seen;
    for (int i = 0; i < 8; ++i) {
        world.frame();
        seen.emplace_back(load->progress, world.activeScene());
    }
    // Progress grows by 0.2 a frame up to 0.8, stays at 0.9 for two frames with the old scene
    // still active, and reaches 1 in the same frame as the switch.
    const std::vector<std::pair<float, std::string>> expected = {
        {0.2f, "From"}, {0.4f, "From"}, {0.6f, "From"}, {0.8f, "From"},
        {0.9f, "From"}, {0.9f, "From"}, {1.0f, "To"},   {1.0f, "To"}};
    ASSERT_EQ(seen.size(), expected.size());
    for (std::size_t i = 0; i < seen.size(); ++i) {
        EXPECT_NEAR(seen[i].first, expected[i].first, 1e-6) << "frame " << i;
        EXPECT_EQ(seen[i].second, expected[i].second) << "frame " << i;
    }
    EXPECT_TRUE(load->done);

    auto missing = SceneManager::loadAsync("Nowhere");
    // A load of an unknown scene is done at once, so code waiting for it does not hang, and the
    // active scene stays.
    EXPECT_TRUE(missing->done);
    world.frame();
    EXPECT_EQ(world.activeScene(), "To");
}

}  // namespace
}  // namespace rescue

namespace rescue {
namespace {

TEST(SerialIndexTest, FindsLiveObjectsByPageAndLetsEmptyPagesGo) {
    World world;
    std::vector<GameObject*> made;
    for (int i = 0; i < 3000; ++i) made.push_back(&world.createObject("o"));
    // Looks up every object before any is destroyed, so the nulls found later come from the
    // destruction.
    for (GameObject* o : made) EXPECT_EQ(world.findBySerial(o->serial()), o);
    // Every other object, then the whole first page's worth: the rest are still found.
    for (std::size_t i = 0; i < made.size(); i += 2) world.destroy(*made[i]);
    for (std::size_t i = 0; i < made.size(); ++i)
        EXPECT_EQ(world.findBySerial(made[i]->serial()), i % 2 ? made[i] : nullptr) << i;
    // Zero, the highest possible number and the serial after the newest belong to no object; a
    // lookup for them must give null and not reach outside the pages.
    EXPECT_EQ(world.findBySerial(0), nullptr);
    EXPECT_EQ(world.findBySerial(~0ull), nullptr);
    EXPECT_EQ(world.findBySerial(made.back()->serial() + 1), nullptr);

    SerialIndex index;
    // One object stands in for every serial below, as the index is tested here for its bookkeeping
    // alone.
    GameObject* const some = made[1];
    const std::size_t page = SerialIndex::kPageSize;
    // A serial's page is the serial divided by the page size. The first page gets 1 to page - 1,
    // the next two are full, and the fourth holds 3 * page alone.
    for (unsigned long long s = 1; s <= 3 * page; ++s) index.set(s, some);
    EXPECT_EQ(index.size(), 3 * page);
    EXPECT_EQ(index.pages(), 4u);  // serials 1 to 3 pages: the first and last pages partly full
    index.set(5, some);            // set again: counted once
    EXPECT_EQ(index.size(), 3 * page);
    // Empties the first two pages. What stays is 2 * page to 3 * page, which is page + 1 serials
    // on two pages.
    for (unsigned long long s = 1; s < 2 * page; ++s) index.erase(s);
    // Erasing an absent serial must not lower the count a second time.
    index.erase(7);  // gone already
    EXPECT_EQ(index.pages(), 2u);
    EXPECT_EQ(index.size(), page + 1);
    EXPECT_EQ(index.find(5), nullptr);
    EXPECT_EQ(index.find(2 * page), some);
    // The newest page stays while empty, as the next objects go there.
    for (unsigned long long s = 2 * page; s <= 3 * page; ++s) index.erase(s);
    EXPECT_EQ(index.pages(), 1u);
    EXPECT_EQ(index.size(), 0u);
    // Falls on the same page as 3 * page, so the empty page that was kept is used again and the
    // page count stays at 1.
    index.set(3 * page + 1, some);
    EXPECT_EQ(index.find(3 * page + 1), some);
    EXPECT_EQ(index.pages(), 1u);
}

}  // namespace
}  // namespace rescue
