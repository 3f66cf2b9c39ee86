// How a type declares itself: field options, properties, checks, schedules by member function,
// the missing-sibling warning and the start-up validation of registered names.
#include <gtest/gtest.h>

#include "platform/behaviour.h"
#include "platform/physics.h"
#include "platform/storage.h"
#include "platform/ui.h"
#include "runtime/codec.h"
#include "runtime/world.h"
#include "tests/runtime/test_support.h"

namespace rescue {
namespace {

// Ping is registered and Unbound deliberately is not, so that scheduling can be tried with both.
class Timed : public Behaviour {
  public:
    int pings = 0;
    void Ping() { ++pings; }
    void Unbound() {}
    static void reflect(TypeBuilder<Timed>& t) { t.method("Ping", &Timed::Ping); }
};
RESCUE_REGISTER(Timed);

class NeedsBody : public Behaviour {
  public:
    // Runs in each frame, so the missing body is met again and again while the log should name it
    // once.
    void update() override { sibling<RigidBody>("needs a RigidBody to move"); }
};
RESCUE_REGISTER(NeedsBody);

// Counts Error lines whose text matches in full, so a changed wording makes the count 0.
int errorsWith(World& world, const std::string& text) {
    int n = 0;
    for (const LogLine& l : world.logLines()) n += l.level == LogLevel::Error && l.text == text;
    return n;
}

TEST(Declaration, SchedulesByMemberFunctionRunTheRegisteredMethod) {
    World world(test_support::fixedFrames());
    Timed& t = createObject("clock").addComponent<Timed>();
    // The first frame has no time before it, so the three frames stand at 0, 0.02 and 0.04 s, and
    // the call comes due in the third. A single schedule is gone once it has run.
    t.schedule(&Timed::Ping, 0.04f);
    EXPECT_TRUE(t.isScheduled(&Timed::Ping));
    world.frame();
    world.frame();
    EXPECT_EQ(t.pings, 0);
    world.frame();
    EXPECT_EQ(t.pings, 1);
    EXPECT_FALSE(t.isScheduled(&Timed::Ping));

    // First due after 0.02 s and then every 0.02 s: three frames give three more pings, 1 + 3 = 4.
    t.scheduleRepeating(&Timed::Ping, 0.02f, 0.02f);
    for (int i = 0; i < 3; ++i) world.frame();
    EXPECT_EQ(t.pings, 4);
    t.cancelSchedules();

    // Schedules find their method through the type's registered methods. One that is not there is
    // logged and never queued, even with a delay of 0.
    t.schedule(&Timed::Unbound, 0);
    EXPECT_FALSE(t.isScheduled(&Timed::Unbound));
    EXPECT_EQ(errorsWith(world, "clock/Timed: schedules a method it does not register"), 1);
}

TEST(Declaration, PropertiesKeepTheComponentsInvariant) {
    World world(test_support::fixedFrames());
    Slider& slider = createObject("bar").addComponent<Slider>();
    const FieldInfo* value = slider.type().findField("value");
    ASSERT_NE(value, nullptr);
    TextDecodeContext cx;
    // The slider's maximum is still 1 here, so the 7 reads as 1. The number asked for is not lost:
    // raising the maximum to 10 brings it back, which lets a file list the two fields in either
    // order.
    decodeField(*value, slider, 7, cx);
    EXPECT_TRUE(cx.errors.empty());
    EXPECT_EQ(slider.value(), 1);
    EXPECT_EQ(encodeField(*value, slider, EncodeContext{}), 1);
    // The range may come after the value, as in a scene file.
    slider.setMaxValue(10);
    EXPECT_EQ(encodeField(*value, slider, EncodeContext{}), 7);
    // Text in a number field adds an error to the context and leaves the value at 7.
    decodeField(*value, slider, "seven", cx);
    EXPECT_EQ(cx.errors.size(), 1u);
    EXPECT_EQ(slider.value(), 7);
}

TEST(Declaration, AMissingSiblingIsReportedOnce) {
    World world(test_support::fixedFrames());
    GameObject& o = createObject("walker");
    o.addComponent<NeedsBody>();
    for (int i = 0; i < 3; ++i) world.frame();
    EXPECT_EQ(errorsWith(world, "NeedsBody on 'walker' needs a RigidBody to move"), 1);
}

TEST(Declaration, ListsAreIndexedWithIntAndCheckedBothWays) {
    List<int> list{1, 2, 3};
    EXPECT_EQ(list[2], 3);
    // Index 3 is one past the end of a three-element list. Indices are signed, so -1 is caught as
    // well rather than turning into a huge position.
    EXPECT_THROW(list[3], OutOfRange);
    EXPECT_THROW(list[-1], OutOfRange);
}

class Twice : public Component {};

TEST(Declaration, RegistrationProblemsNameWhatIsWrong) {
    // A registry of its own keeps these deliberate mistakes out of the one the program uses, which
    // is checked at the end.
    Registry registry;
    EXPECT_TRUE(registry.problems().empty());
    registry.addComponent<Twice>("Twice");
    registry.addComponent<Twice>("Twice");
    registry.addRoot("Twice", {});
    registry.addRoot("session", {});
    registry.addRoot("session", {});
    registry.addStaticHost("Store");
    registry.addStatic(
        "Store.Save", +[] {});
    registry.addStatic(
        "Store.Save", +[] {});
    registry.addStatic(
        "Nowhere.Go", +[] {});
    // This operation and the next add no problem: the part before the dot may be a root or a
    // component type as well as a static host.
    registry.addStatic(
        "session.Go", +[] {});
    registry.addStatic(
        "Twice.Go", +[] {});
    // The order is part of the check: names registered twice come first, in the order of the
    // calls, followed by the clashes and unknown owners among the names.
    EXPECT_EQ(registry.problems(),
              (std::vector<std::string>{
                  "component type 'Twice' is registered twice",
                  "scenario root 'session' is registered twice",
                  "static operation 'Store.Save' is registered twice",
                  "scenario root 'Twice' has the name of a type",
                  "static operation 'Nowhere.Go' names no registered type, root or host",
              }));
    // The program's own registrations are all sound.
    EXPECT_TRUE(Registry::instance().problems().empty());
}

}  // namespace
}  // namespace rescue
