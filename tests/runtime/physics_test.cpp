/*
 * Builds small worlds, runs them a counted number of frames and checks what colliders, bodies,
 * joints and queries report. The fixture holds one world whose frame time equals its fixed step,
 * so frame counts serve as step counts and as simulated time; tests that compare several runs
 * build local worlds with the same settings. Probe components turn callbacks into strings in one
 * shared list, which must be emptied before a run whose events are compared. Changes to bodies and
 * trigger pairs are mostly checked after the next step, while bounds and queries are also checked
 * with no step in between.
 */
#include "platform/physics.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "platform/behaviour.h"
#include "platform/scene.h"
#include "runtime/physics/physics_system.h"
#include "runtime/world.h"

namespace rescue {
namespace {

// Shared by the probes of all worlds, so events from two worlds would mix here. The fixture's
// constructor clears it, and so do the tests that read it after running a world of their own.
std::vector<std::string> events;

// Records trigger and contact callbacks as "frame object event other".
class PhysicsProbe : public Behaviour {
  public:
    void onTriggerEnter(Collider& other) override { note("enter", other); }
    void onTriggerStay(Collider& other) override { note("stay", other); }
    void onTriggerExit(Collider& other) override { note("exit", other); }
    // Uses the collider held by the collision, so both kinds of callback name the other object in
    // the same way.
    void onCollisionEnter(const Collision& c) override { note("contact", *c.collider); }

  private:
    // Takes the frame number from the probe's own world. The fixture's timeless frame counts as 0,
    // so the first step of a test is frame 1 and a line reads like "2 Volume enter Mover".
    // Expected lists therefore check timing as well as order.
    void note(const char* what, Collider& other) {
        events.push_back(std::to_string(gameObject().world().frameCount()) + " " + name() + " " +
                         what + " " + other.name());
    }
};
// The Yard scene below names this type in its JSON, so a rename has to be made in that string too.
RESCUE_REGISTER(PhysicsProbe);

// Throws from its trigger callback, to show the others still run.
class ThrowingProbe : public Behaviour {
  public:
    // The text passed here comes back at the end of the log line that
    // TriggerCallbacksReachTheBodysObjectAndSurviveErrors compares.
    void onTriggerEnter(Collider&) override { throw MissingReference("empty reference"); }
};
RESCUE_REGISTER(ThrowingProbe);

// 50 steps make one simulated second. Many expected values below come from this number, such as
// 1000 * 0.02 = 20 for a force on a unit mass, so changing it means working them out again.
constexpr float kStep = 0.02f;

// A struct, so its members are public: pileUp(), which is no member, calls settings() from
// outside.
struct PhysicsTest : ::testing::Test {
    // Static, so that local worlds can be made with the same timing as the fixture's.
    static WorldSettings settings() {
        WorldSettings s;
        s.frameTime = kStep;
        s.fixedStep = kStep;
        return s;
    }
    // Runs for each test, as GoogleTest makes a new fixture every time. The world member is
    // already built when this body starts, so it can run its first frame here.
    PhysicsTest() {
        events.clear();
        world.frame();  // the first frame has no time, hence no physics step
    }
    // One frame holds one physics step.
    void steps(int n) {
        for (int i = 0; i < n; ++i) world.frame();
    }
    // Leaves the shared list empty, so the next call returns just what was recorded in between.
    std::vector<std::string> take() { return std::exchange(events, {}); }

    // The position is set after parenting and is in world space. A child asked for at its parent's
    // own position gets no local offset, even under a scaled parent.
    GameObject& object(const std::string& name, vec3 position, Transform* parent = nullptr) {
        GameObject& o = world.createObject(name, parent);
        o.transform().setPosition(position);
        return o;
    }
    BoxCollider& box(GameObject& o, vec3 size, bool trigger = false) {
        auto& c = o.addComponent<BoxCollider>();
        c.size = size;
        c.isTrigger = trigger;
        return c;
    }
    // Gravity is off unless asked for, while a RigidBody added directly falls, like the ball in
    // ContactCallbacksOnFirstTouchOnly's later cousins that use default bodies. Tests of velocity
    // rely on nothing else pulling at the body.
    RigidBody& body(GameObject& o, bool gravity = false) {
        auto& rb = o.addComponent<RigidBody>();
        rb.useGravity = gravity;
        return rb;
    }
    // A trigger volume at the origin and a probe-carrying mover with a body at `start`.
    GameObject& volume() {
        // The box is 2 wide, so it reaches from -1 to 1 on each axis. It has no body: an event
        // needs one on the other side.
        GameObject& v = object("Volume", vec3(0));
        box(v, vec3(2), true);
        v.addComponent<PhysicsProbe>();
        return v;
    }
    // The body is what lets the pair with the volume report events. Being kinematic, it stays
    // where the test puts it. Its box reaches 0.5 from its centre when not turned.
    GameObject& mover(vec3 start) {
        GameObject& m = object("Mover", start);
        box(m, vec3(1));
        auto& rb = body(m);
        rb.isKinematic = true;
        m.addComponent<PhysicsProbe>();
        return m;
    }

    World world{settings()};
};

// No step is run here: bounds() has to answer from the collider's fields and the transform as they
// stand.
TEST_F(PhysicsTest, BoundsAreTheExactBoxAroundTheOrientedShape) {
    struct Case {
        const char* what;
        vec3 euler, scale;
        int kind;  // 0 box (2, 1, 4), 1 sphere r 0.5, 2 capsule r 0.5 h 3 along X
        vec3 extents;
    };
    // The sine and cosine of 45 degrees. The box has half sides 1, 0.5 and 2, so turned 45 degrees
    // about Y it reaches 1 * d + 2 * d = 3d, about 2.12, along both X and Z.
    const float d = std::sqrt(0.5f);
    // In the scaled box the factor -1 still has to give a positive extent of 2. The sphere's
    // radius of 0.5 times its largest scale, 4, gives 2 on each axis. The capsule's height of 3
    // includes its round ends, hence 1.5 along its length.
    const Case cases[] = {
        {"box, not rotated", {0, 0, 0}, {1, 1, 1}, 0, {1, 0.5f, 2}},
        {"box turned 90 about Y", {0, 90, 0}, {1, 1, 1}, 0, {2, 0.5f, 1}},
        {"box turned 45 about Y", {0, 45, 0}, {1, 1, 1}, 0, {3 * d, 0.5f, 3 * d}},
        {"box scaled", {0, 0, 0}, {2, 3, -1}, 0, {2, 1.5f, 2}},
        {"sphere takes the largest scale", {0, 0, 0}, {1, 4, 2}, 1, {2, 2, 2}},
        {"capsule along X", {0, 0, 0}, {1, 1, 1}, 2, {1.5f, 0.5f, 0.5f}},
        {"capsule along X turned 90 about Z", {0, 0, 90}, {1, 1, 1}, 2, {0.5f, 1.5f, 0.5f}},
    };
    for (const Case& c : cases) {
        GameObject& o = object(c.what, vec3(1, 2, 3));
        o.transform().setLocalEulerAngles(c.euler);
        o.transform().setLocalScale(c.scale);
        Collider* collider = nullptr;
        if (c.kind == 0) {
            auto& b = o.addComponent<BoxCollider>();
            b.size = {2, 1, 4};
            b.center = {0, 0, 0};
            collider = &b;
        } else if (c.kind == 1) {
            // Keeps the default radius, which the table takes to be 0.5.
            collider = &o.addComponent<SphereCollider>();
        } else {
            auto& cap = o.addComponent<CapsuleCollider>();
            cap.height = 3;
            cap.direction = 0;
            collider = &cap;
        }
        const Bounds b = collider->bounds();
        for (int i = 0; i < 3; ++i) {
            EXPECT_NEAR(b.extents()[i], c.extents[i], 1e-5) << c.what << " axis " << i;
            EXPECT_NEAR(b.center()[i], vec3(1, 2, 3)[i], 1e-5) << c.what;
        }
    }
}

// Checks that a collider's offset is turned and scaled with its object. The offset of 1 becomes 2
// under the parent's scale, so the centre lands at 10 + 2 = 12.
TEST_F(PhysicsTest, BoundsFollowTheCentreInTheObjectsFrame) {
    GameObject& parent = object("Parent", vec3(10, 0, 0));
    parent.transform().setLocalScale(vec3(2));
    // World position equals the parent's, so the child adds no offset of its own to the expected
    // centre.
    GameObject& child = object("Child", vec3(10, 0, 0), &parent.transform());
    child.transform().setLocalEulerAngles({0, 90, 0});
    auto& b = box(child, vec3(1));
    b.center = {0, 0, 1};  // local +Z, which the turn makes world +X, doubled by the scale
    const Bounds bounds = b.bounds();
    // The unit box is doubled to half a side of 1, so it spans x from 11 to 13: 12.9 is inside and
    // 13.1 is outside.
    EXPECT_NEAR(bounds.center().x, 12, 1e-5);
    EXPECT_NEAR(bounds.extents().x, 1, 1e-5);
    EXPECT_TRUE(bounds.contains({12.9f, 0.9f, -0.9f}));
    EXPECT_FALSE(bounds.contains({13.1f, 0, 0}));
}

TEST_F(PhysicsTest, TriggerEntersOnceStaysEachStepAndExitsAfterLeaving) {
    volume();
    GameObject& m = mover(vec3(5, 0, 0));
    // Frame 1 passes with the mover well away, so the overlap that follows is a change between two
    // steps.
    steps(1);
    EXPECT_TRUE(take().empty());
    m.transform().setPosition(vec3(1.2f, 0, 0));  // overlaps the volume's face at x = 1
    steps(3);
    m.transform().setPosition(vec3(5, 0, 0));
    steps(2);
    // Three overlapping steps give one enter and two stays, with no stay on the step of the enter.
    // The exit comes on the first step after the move, and the second step adds nothing. Volume is
    // listed first because it was made first.
    const std::vector<std::string> expected = {
        "2 Volume enter Mover", "2 Mover enter Volume", "3 Volume stay Mover",
        "3 Mover stay Volume",  "4 Volume stay Mover",  "4 Mover stay Volume",
        "5 Volume exit Mover",  "5 Mover exit Volume",
    };
    EXPECT_EQ(take(), expected);
}

TEST_F(PhysicsTest, TriggerExitsWhenAColliderGoesAway) {
    struct Case {
        const char* what;
        std::function<void(GameObject& mover)> act;
        std::vector<std::string> expected;
    };
    // Who hears the exit depends on what is left. With the collider disabled or the body gone,
    // both probes are still active and both are told; a deactivated or destroyed mover hears
    // nothing. Destruction reports under frame 2, before the next frame starts, while the other
    // changes show at step 3.
    const Case cases[] = {
        {"collider disabled",
         [](GameObject& m) { m.getComponent<BoxCollider>()->setEnabled(false); },
         {"3 Volume exit Mover", "3 Mover exit Volume"}},
        {"object deactivated", [](GameObject& m) { m.setActive(false); }, {"3 Volume exit Mover"}},
        // At once: the destroyed collider is gone by the next step.
        {"object destroyed", [](GameObject& m) { destroy(m); }, {"2 Volume exit Mover"}},
        {"rigid body destroyed, so neither side has one",
         [](GameObject& m) { destroy(*m.getComponent<RigidBody>()); },
         {"3 Volume exit Mover", "3 Mover exit Volume"}},
    };
    // Each case gets a new world, so frame numbers start over and a mover destroyed by one case
    // can't affect the next.
    for (const Case& c : cases) {
        World w(settings());
        events.clear();
        w.frame();
        GameObject& v = w.createObject("Volume");
        v.addComponent<BoxCollider>().isTrigger = true;
        v.addComponent<PhysicsProbe>();
        GameObject& m = w.createObject("Mover");
        m.addComponent<BoxCollider>();
        m.addComponent<RigidBody>().isKinematic = true;
        m.addComponent<PhysicsProbe>();
        // Both objects sit at the origin, so frame 1 gives the enters and frame 2 the stays.
        w.frame();
        w.frame();
        ASSERT_EQ(events.size(), 4u) << c.what;  // enter and stay on both sides
        events.clear();
        c.act(m);
        w.frame();
        // A second frame shows that the exit is not repeated and that no stay follows it.
        w.frame();
        EXPECT_EQ(events, c.expected) << c.what;
    }
}

// Covers a trigger with a trigger and a trigger with a solid collider. Static spans x from 0 to 1
// and Wall from -1 to 0, both inside the volume, and still nothing is reported because neither
// side has a body.
TEST_F(PhysicsTest, NoEventsBetweenCollidersWithoutRigidBodies) {
    GameObject& v = volume();
    GameObject& other = object("Static", vec3(0.5f, 0, 0));
    box(other, vec3(1), true);
    other.addComponent<PhysicsProbe>();
    GameObject& solid = object("Wall", vec3(-0.5f, 0, 0));
    box(solid, vec3(1));
    solid.addComponent<PhysicsProbe>();
    steps(3);
    EXPECT_TRUE(take().empty());
    // The same volume reports a body at once: the test above is not blind.
    mover(vec3(-0.6f, 0.8f, 0));
    steps(1);
    // The mover spans x from -1.1 to -0.1, clear of Static. It does overlap Wall, from y = 0.3 to
    // 0.5, but a kinematic body against a collider without a body is expected to give no contact.
    EXPECT_EQ(take(), (std::vector<std::string>{"4 Volume enter Mover", "4 Mover enter Volume"}));
    (void)v;
}

// Car has the body and the probe but no collider; the collider is on its child. The volume is told
// of the child, Bumper, while the callback for the moving side goes to Car.
TEST_F(PhysicsTest, TriggerCallbacksReachTheBodysObjectAndSurviveErrors) {
    GameObject& v = volume();
    // volume() has already added one probe, so the thrower stands between two of them. That is why
    // "Volume enter Bumper" is expected twice.
    v.addComponent<ThrowingProbe>();
    v.addComponent<PhysicsProbe>();  // after the thrower: still called
    GameObject& car = object("Car", vec3(0, 0, 5));
    body(car).isKinematic = true;
    car.addComponent<PhysicsProbe>();
    GameObject& bumper = object("Bumper", vec3(0, 0, 5), &car.transform());
    box(bumper, vec3(1));
    steps(1);
    car.transform().setPosition(vec3(0));  // the child collider goes with the body
    steps(1);
    EXPECT_EQ(take(), (std::vector<std::string>{"2 Volume enter Bumper", "2 Volume enter Bumper",
                                                "2 Car enter Volume"}));
    ASSERT_FALSE(world.logLines().empty());
    // The error is logged with the object, the component type and the callback, followed by the
    // exception's text.
    EXPECT_EQ(world.logLines().back().text, "Volume/ThrowingProbe.onTriggerEnter: empty reference");
}

TEST_F(PhysicsTest, EventsComeInObjectOrder) {
    // Made before the volume, so here Mover comes first in each pair, the reverse of the tests
    // above.
    mover(vec3(0));
    volume();
    steps(1);  // events put the objects in order; objects made later must find their place
    take();
    // B is made after A but comes first in object order, under an earlier root.
    GameObject& holder = object("Holder", vec3(0));
    GameObject& a = object("A", vec3(0));
    GameObject& b = object("B", vec3(0), &holder.transform());
    for (GameObject* o : {&a, &b}) {
        // Triggers without bodies, so A, B and Volume report nothing among themselves, and only
        // their pairs with Mover appear.
        box(*o, vec3(1), true);
        o->addComponent<PhysicsProbe>();
    }
    steps(1);
    // Object order: Mover, Volume, Holder, B (its child), A. Enters come before stays.
    EXPECT_EQ(take(), (std::vector<std::string>{"2 Mover enter B", "2 B enter Mover",
                                                "2 Mover enter A", "2 A enter Mover",
                                                "2 Mover stay Volume", "2 Volume stay Mover"}));
}

// Gravity and an upward impulse both push along the frozen axis, and neither may show; the slide
// along X goes on freely.
TEST_F(PhysicsTest, HoverSetHoldsHeightWhileTheBodySlides) {
    GameObject& heli = object("Heli", vec3(0, 7.25f, 0));
    box(heli, vec3(1));
    RigidBody& rb = body(heli, true);
    rb.constraints = Freeze::HoverSet;
    // Fails if a flag in the set gets another bit or the set gains or loses one.
    EXPECT_EQ(rb.constraints, 116);
    rb.setVelocity({5, 0, 0});
    rb.addForce({0, 50, 0}, ForceMode::Impulse);
    steps(50);
    // Compared exactly: a frozen axis must not drift even by rounding over 50 steps. Along X, 5
    // units a second for 50 * 0.02 = 1 second gives 5, with a small tolerance.
    EXPECT_EQ(heli.transform().position().y, 7.25f);
    EXPECT_NEAR(heli.transform().position().x, 5.0f, 1e-3);
    EXPECT_EQ(heli.transform().eulerAngles(), vec3(0));
    // Climbing clears only the freeze-position-Y flag: gravity takes it down.
    rb.constraints &= ~Freeze::PositionY;
    steps(10);
    EXPECT_LT(heli.transform().position().y, 7.25f);
}

// A force added between steps acts at the next step under the constraints in force then: a
// climb adds its force before it clears the frozen axis, a release freezes it before the step.
TEST_F(PhysicsTest, ForcesActAtTheNextStepUnderItsConstraints) {
    struct Case {
        const char* what;
        ForceMode mode;
        int before, after;  // constraints when the force is added, and at the step
        float vy;           // vertical velocity after the step
    };
    // With a mass of 1, a force of 1000 over one step gives 20 and an impulse of 3 gives 3. Where
    // the axis is frozen by the time of the step, the push is lost and the velocity stays 0.
    const Case cases[] = {
        {"force, then the freeze cleared", ForceMode::Force, Freeze::HoverSet, Freeze::Rotation,
         1000 * kStep},
        {"impulse, then the freeze cleared", ForceMode::Impulse, Freeze::HoverSet, Freeze::Rotation,
         3},
        {"force, then frozen again", ForceMode::Force, Freeze::Rotation, Freeze::HoverSet, 0},
        {"impulse, then frozen again", ForceMode::Impulse, Freeze::Rotation, Freeze::HoverSet, 0},
    };
    int i = 0;
    for (const Case& c : cases) {
        ++i;
        // Spaced 10 apart along X, since the bodies of earlier cases stay in the world and keep
        // moving.
        GameObject& o = object("Heli" + std::to_string(i), vec3(10.0f * i, 5, 0));
        box(o, vec3(1));
        RigidBody& rb = body(o);
        rb.constraints = c.before;
        // Lets the body take part in a step first, so the force is added to one already being
        // simulated.
        steps(1);
        rb.addForce({0, c.mode == ForceMode::Force ? 1000.0f : 3.0f, 0}, c.mode);
        EXPECT_EQ(rb.velocity().y, 0) << c.what << ": nothing acts before the step";
        rb.constraints = c.after;
        steps(1);
        EXPECT_NEAR(rb.velocity().y, c.vy, 1e-4) << c.what;
        // The body has to rise exactly in those cases where a velocity is expected; a frozen one
        // stays at 5.
        EXPECT_EQ(o.transform().position().y > 5, c.vy > 0) << c.what;
        steps(1);  // nothing is left over for a later step
        EXPECT_NEAR(rb.velocity().y, c.vy, 1e-4) << c.what;
    }
    // A torque added while every rotation is frozen turns the body once the freeze is cleared.
    GameObject& o = object("Spinner", vec3(0, 20, 0));
    box(o, vec3(1));
    RigidBody& rb = body(o);
    // Starts with rotation frozen too; clearing it just before the step must let the waiting
    // torque through, while the position stays frozen and is compared exactly.
    rb.constraints = Freeze::All;
    steps(1);
    rb.addTorque({0, 5, 0}, ForceMode::Impulse);
    rb.constraints = Freeze::Position;
    steps(1);
    EXPECT_GT(rb.angularVelocity().y, 0.1f);
    EXPECT_EQ(o.transform().position(), vec3(0, 20, 0));
}

TEST_F(PhysicsTest, ForceModesChangeVelocityAsDocumented) {
    struct Case {
        ForceMode mode;
        float mass, force, velocity;  // along X after one step
        bool relative;
    };
    // The numbers work out as 1000 / 1 * 0.02 = 20, 3 / 2 = 1.5, 3 whatever the mass, 100 * 0.02 =
    // 2 whatever the mass, and 4 / 1 = 4.
    const Case cases[] = {
        {ForceMode::Force, 1, 1000, 20, false},       // F / m dt
        {ForceMode::Impulse, 2, 3, 1.5f, false},      // F / m
        {ForceMode::VelocityChange, 2, 3, 3, false},  // F
        {ForceMode::Acceleration, 2, 100, 2, false},  // F dt
        {ForceMode::Impulse, 1, 4, 4, true},          // local +Z is world +X
    };
    int i = 0;
    for (const Case& c : cases) {
        ++i;
        GameObject& o = object("Body" + std::to_string(i), vec3(10.0f * i, 0, 0));
        box(o, vec3(1));
        RigidBody& rb = body(o);
        rb.mass = c.mass;
        // No step has run since the body was made, so the force has to wait until the body's first
        // step and use the mass set above.
        if (c.relative) {
            o.transform().setEulerAngles({0, 90, 0});
            rb.addRelativeForce({0, 0, c.force}, c.mode);
        } else {
            rb.addForce({c.force, 0, 0}, c.mode);
        }
        steps(1);
        EXPECT_NEAR(rb.velocity().x, c.velocity, 1e-4) << "case " << i;
        // A relative force applied without the turn would show up here, as speed along Z.
        EXPECT_NEAR(rb.velocity().z, 0, 1e-4) << "case " << i;
        steps(1);  // a continuous force acts for one step only
        EXPECT_NEAR(rb.velocity().x, c.velocity, 1e-4) << "case " << i;
    }
}

TEST_F(PhysicsTest, TorqueModesTurnByTheInverseInertia) {
    // A box's inertia about an axis is m (a^2 + b^2) / 12 over its other two sides: a unit cube of
    // mass m has 6 / m as inverse inertia. The 1 x 2 x 4 box below is turned so that its long
    // side lies along world Y and its short sides across it: about world Y it has m 5 / 12.
    struct Case {
        // The flag inSimulation says whether a step runs before the torque is added, so that a
        // torque on a new body and one on a body already stepped must give the same result.
        ForceMode mode;
        float mass, torque, spin;  // about world Y after one step
        bool longBox = false, inSimulation = false, kinematic = false;
        int constraints = Freeze::None;
    };
    // With a mass of 4 the inverse inertia is 6 / 4 = 1.5, so a torque of 1 gives 1.5 * 0.02 =
    // 0.03 as a force and 1.5 as an impulse. The long box with a mass of 1 gives 12 / 5 = 2.4.
    // Kinematic bodies and a frozen Y axis give 0.
    const Case cases[] = {
        {ForceMode::Force, 1, 1, 0.12f},  // inverse inertia * torque * dt
        {ForceMode::Force, 4, 1, 0.03f, false, true},
        {ForceMode::Impulse, 1, 1, 6},  // inverse inertia * torque
        {ForceMode::Impulse, 4, 1, 1.5f, false, true},
        {ForceMode::VelocityChange, 1, 3, 3},  // torque, whatever the inertia
        {ForceMode::VelocityChange, 4, 3, 3},
        {ForceMode::VelocityChange, 4, 3, 3, false, true},
        {ForceMode::VelocityChange, 2, 3, 3, true, true},
        {ForceMode::Acceleration, 1, 50, 1},  // torque * dt
        {ForceMode::Acceleration, 4, 50, 1, false, true},
        {ForceMode::Acceleration, 2, 50, 1, true},
        {ForceMode::Impulse, 1, 1, 2.4f, true, true},
        {ForceMode::VelocityChange, 4, 3, 0, false, false, true},
        {ForceMode::VelocityChange, 4, 3, 0, false, true, true},
        {ForceMode::Acceleration, 4, 50, 0, false, true, false, Freeze::RotationY},
    };
    int i = 0;
    for (const Case& c : cases) {
        ++i;
        GameObject& o = object("Spinner" + std::to_string(i), vec3(10.0f * i, 0, 0));
        // Turns the side of length 4 upright. An inertia taken about the box's own Y axis would
        // use sides 1 and 4, 17 / 12 instead of 5 / 12, and give about 0.71 where 2.4 is expected.
        if (c.longBox) o.transform().setEulerAngles({90, 0, 0});
        box(o, c.longBox ? vec3(1, 2, 4) : vec3(1));
        RigidBody& rb = body(o);
        rb.mass = c.mass;
        // Damping would slow the spin during the step, and again before the second check.
        rb.angularDrag = 0;
        rb.isKinematic = c.kinematic;
        rb.constraints = c.constraints;
        if (c.inSimulation) steps(1);
        rb.addTorque({0, c.torque, 0}, c.mode);
        steps(1);
        const std::string what = "case " + std::to_string(i);
        EXPECT_NEAR(rb.angularVelocity().y, c.spin, 1e-4) << what;
        // The torque is about Y alone, so spin about X or Z would mean that the inertia was turned
        // wrongly.
        EXPECT_NEAR(glm::length(vec2(rb.angularVelocity().x, rb.angularVelocity().z)), 0, 1e-4)
            << what;
        steps(1);  // a continuous torque acts for one step only
        EXPECT_NEAR(rb.angularVelocity().y, c.spin, 1e-4) << what;
    }
}

TEST_F(PhysicsTest, GravityPullsOnlyBodiesThatUseIt) {
    GameObject& falling = object("Falling", vec3(0, 10, 0));
    box(falling, vec3(1));
    RigidBody& fall = body(falling, true);
    GameObject& floating = object("Floating", vec3(5, 10, 0));
    box(floating, vec3(1));
    RigidBody& flt = body(floating, false);
    steps(1);
    // One step adds 9.81 * 0.02, about 0.196 downwards.
    EXPECT_NEAR(fall.velocity().y, -9.81f * kStep, 1e-4);
    EXPECT_EQ(flt.velocity(), vec3(0));
    steps(49);
    // After 50 steps, one second, the body has fallen about 5 units from 10 and is near 5.
    EXPECT_LT(falling.transform().position().y, 6);
    EXPECT_EQ(floating.transform().position(), vec3(5, 10, 0));
}

// Runs the same collision against a kinematic and a dynamic wall. The ball has 2 units to go at 10
// a second, so it hits after about 0.2 of the 1.2 seconds.
TEST_F(PhysicsTest, KinematicBodiesAreNotPushed) {
    for (bool kinematic : {true, false}) {
        World w(settings());
        w.frame();
        GameObject& wall = w.createObject("Wall");
        wall.addComponent<BoxCollider>().size = {1, 4, 4};
        RigidBody& wallBody = wall.addComponent<RigidBody>();
        wallBody.isKinematic = kinematic;
        wallBody.useGravity = false;
        GameObject& ball = w.createObject("Ball");
        ball.transform().setPosition({-3, 0, 0});
        ball.addComponent<SphereCollider>();
        RigidBody& ballBody = ball.addComponent<RigidBody>();
        ballBody.useGravity = false;
        ballBody.mass = 5;
        ballBody.setVelocity({10, 0, 0});
        for (int i = 0; i < 60; ++i) w.frame();
        if (kinematic) {
            EXPECT_EQ(wall.transform().position(), vec3(0));
            // The wall's face is at -0.5 and the ball's radius is 0.5, so it is stopped with its
            // centre near -1; the limit leaves 0.1 for penetration.
            EXPECT_LT(ball.transform().position().x, -0.9f);  // stopped at the face
        } else {
            EXPECT_GT(wall.transform().position().x, 1.0f);  // a dynamic wall is pushed
        }
    }
}

TEST_F(PhysicsTest, ABodyGoesWhereItsTransformIsPut) {
    GameObject& o = object("Crate", vec3(0));
    box(o, vec3(1));
    RigidBody& rb = body(o);
    rb.setVelocity({1, 0, 0});
    steps(5);
    // Written between steps, the new place has to replace the body's simulated one. The jump must
    // not turn into speed: one step at the old velocity of 1 adds 0.02, giving 100.02.
    o.transform().setPosition({100, 3, 0});
    steps(1);
    EXPECT_NEAR(o.transform().position().x, 100.02f, 1e-4);
    EXPECT_NEAR(o.transform().position().y, 3, 1e-5);
    EXPECT_NEAR(rb.velocity().x, 1, 1e-5);
}

TEST_F(PhysicsTest, ContactCallbacksOnFirstTouchOnly) {
    GameObject& floor = object("Floor", vec3(0));
    box(floor, vec3(20, 1, 20));
    floor.addComponent<PhysicsProbe>();
    GameObject& ball = object("Ball", vec3(0, 1.5f, 0));
    ball.addComponent<SphereCollider>();
    body(ball, true);
    ball.addComponent<PhysicsProbe>();
    // The ball drops 0.5 onto the floor's top at 0.5 and rests there for most of the 60 steps.
    // Resting must give no further callbacks.
    steps(60);
    std::vector<std::string> got = take();
    ASSERT_EQ(got.size(), 2u);
    // Searches for the text without its frame number, since the step of the first touch is not
    // what is tested.
    EXPECT_NE(got[0].find("Floor contact Ball"), std::string::npos);
    EXPECT_NE(got[1].find("Ball contact Floor"), std::string::npos);
    EXPECT_NEAR(ball.transform().position().y, 1.0f, 0.05f);  // resting on the floor
}

// Runs no step after making the objects, so a query has to find colliders that have not yet been
// through one.
TEST_F(PhysicsTest, RaycastHitsTheNearestColliderOfTheMaskedLayers) {
    GameObject& wall = object("Wall", vec3(5, 0, 0));
    box(wall, vec3(1, 4, 4));
    wall.setLayer(8);
    GameObject& target = object("Target", vec3(10, 0, 0));
    box(target, vec3(1));
    GameObject& sensor = object("Sensor", vec3(2, 0, 0));
    box(sensor, vec3(1), true);
    struct Case {
        unsigned mask;
        QueryTriggers triggers;
        const char* hit;  // nullptr: nothing
        float distance;
    };
    // Each distance is the object's centre minus half a side: 5 - 0.5 for Wall, 10 - 0.5 for
    // Target and 2 - 0.5 for Sensor, which counts only when triggers are asked for.
    const Case cases[] = {
        {Physics::kAllLayers, QueryTriggers::Ignore, "Wall", 4.5f},
        {~(1u << 8), QueryTriggers::Ignore, "Target", 9.5f},
        {1u << 8, QueryTriggers::Ignore, "Wall", 4.5f},
        {1u << 3, QueryTriggers::Ignore, nullptr, 0},
        {Physics::kAllLayers, QueryTriggers::Collide, "Sensor", 1.5f},
    };
    for (const Case& c : cases) {
        RaycastHit hit;
        // The direction has length 2, yet distances are expected in world units: an unscaled
        // result would give 2.25 for Wall instead of 4.5.
        const bool found = Physics::raycast({0, 0, 0}, {2, 0, 0}, 100, c.mask, &hit, c.triggers);
        ASSERT_EQ(found, c.hit != nullptr) << c.mask;
        if (!found) continue;
        EXPECT_EQ(hit.gameObject->name(), c.hit);
        EXPECT_EQ(&hit.collider->gameObject(), hit.gameObject.tryGet());
        EXPECT_NEAR(hit.distance, c.distance, 1e-3);
        EXPECT_NEAR(hit.point.x, c.distance, 1e-3);
        EXPECT_NEAR(hit.normal.x, -1, 1e-3);
    }
    // Sensor lies in the way at 1.5, so this also relies on triggers being ignored by default.
    EXPECT_FALSE(Physics::raycast({0, 0, 0}, {1, 0, 0}, 4.4f));  // short of the wall
}

TEST_F(PhysicsTest, RaycastFindsTheChildColliderOfABody) {
    GameObject& car = object("Car", vec3(0, 0, 0));
    body(car).isKinematic = true;
    GameObject& front = object("Front", vec3(0, 0, 3), &car.transform());
    box(front, vec3(1));
    front.setLayer(4);
    RaycastHit hit;
    ASSERT_TRUE(Physics::raycast({0, 10, 3}, {0, -1, 0}, 20, 1u << 4, &hit));
    EXPECT_EQ(hit.collider->name(), "Front");
    // The hit names the child's collider but the parent's body.
    EXPECT_EQ(hit.rigidbody.tryGet(), car.getComponent<RigidBody>());
    EXPECT_NEAR(hit.distance, 9.5f, 1e-3);
    // The mask is matched with the layer of Front, the object that holds the collider, so a ray
    // for layer 0 alone misses it.
    EXPECT_FALSE(Physics::raycast({0, 10, 3}, {0, -1, 0}, 20, 1u << 0));
}

TEST_F(PhysicsTest, OverlapQueriesFindCollidersInObjectOrder) {
    GameObject& a = object("A", vec3(0));
    a.addComponent<SphereCollider>();
    GameObject& b = object("B", vec3(1.2f, 0, 0));
    box(b, vec3(1));
    GameObject& far = object("Far", vec3(5, 0, 0));
    box(far, vec3(1));
    // The sphere spans x from 0.4 to 1.2, reaching A, which ends at 0.5, and B, which starts at
    // 0.7. Its centre lies inside B, so sorting by distance would put B first.
    const auto hits = Physics::overlapSphere({0.8f, 0, 0}, 0.4f);
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits[0]->name(), "A");
    EXPECT_EQ(hits[1]->name(), "B");
    EXPECT_EQ(Physics::overlapBox({5, 0, 0}, vec3(0.1f)).size(), 1u);
    EXPECT_TRUE(Physics::overlapBox({3, 0, 0}, vec3(0.5f)).empty());
}

TEST_F(PhysicsTest, CapsuleDirectionCanChangeAtRunTime) {
    volume().transform().setPosition({2.2f, 0, 0});  // reaches x = 1.2 .. 3.2
    GameObject& robot = object("Robot", vec3(0));
    auto& capsule = robot.addComponent<CapsuleCollider>();
    capsule.radius = 0.5f;
    capsule.height = 3;
    body(robot).isKinematic = true;
    robot.addComponent<PhysicsProbe>();
    steps(1);
    // Upright, the capsule reaches only its radius of 0.5 along X, short of the volume at 1.2.
    EXPECT_TRUE(take().empty());
    EXPECT_NEAR(capsule.bounds().extents().y, 1.5f, 1e-5);
    // The bounds must follow the field at once, while the trigger pair is found at the next step.
    capsule.direction = 0;  // lies along X now, reaching x = 1.5
    EXPECT_NEAR(capsule.bounds().extents().x, 1.5f, 1e-5);
    steps(1);
    EXPECT_EQ(take(), (std::vector<std::string>{"2 Volume enter Robot", "2 Robot enter Volume"}));
}

TEST_F(PhysicsTest, ExactTestRejectsBoxesWhoseBoundsOverlap) {
    // A box turned 45 degrees whose bounding box, but not the box itself, reaches the volume.
    GameObject& v = volume();
    // The turned cube's bounds reach 0.707 from its centre, down to 0.893 and so inside the
    // volume. Along the diagonal its flat side is at 2.263 - 0.5 = 1.763, beyond the volume's
    // corner at 1.414.
    GameObject& m = mover(vec3(1.6f, 1.6f, 0));
    m.transform().setEulerAngles({0, 0, 45});
    steps(1);
    EXPECT_TRUE(m.getComponent<BoxCollider>()->bounds().intersects(
        v.getComponent<BoxCollider>()->bounds()));
    EXPECT_TRUE(take().empty());
    // Now the side is at 1.838 - 0.5 = 1.338 along the diagonal, just past the corner, so both
    // probes report an enter.
    m.transform().setPosition({1.3f, 1.3f, 0});
    steps(1);
    EXPECT_EQ(take().size(), 2u);
}

TEST_F(PhysicsTest, JointHoldsToAPointOrToItsConnectedBody) {
    GameObject& hook = object("Hook", vec3(0, 10, 0));
    hook.addComponent<SphereCollider>().radius = 0.1f;
    body(hook, true);
    hook.addComponent<CharacterJoint>();  // to nothing: a fixed point
    GameObject& link = object("Link", vec3(0, 9, 0));
    link.addComponent<SphereCollider>().radius = 0.1f;
    body(link, true);
    auto& joint = link.addComponent<CharacterJoint>();
    // Link hangs 1 below Hook, which is itself held by a joint to a fixed point. Both fall under
    // gravity, so the distances checked below hold only if both joints do.
    joint.connectedBody = hook.getComponent<RigidBody>();
    steps(100);
    EXPECT_NEAR(glm::distance(hook.transform().position(), vec3(0, 10, 0)), 0, 0.05f);
    EXPECT_NEAR(glm::distance(hook.transform().position(), link.transform().position()), 1, 0.05f);
    // Without a connected body it holds to where it is; without the joint it falls.
    const vec3 held = link.transform().position();
    // Changing the field at run time has to anchor the joint anew where the link is now, not where
    // it was made.
    joint.connectedBody = nullptr;
    steps(50);
    EXPECT_NEAR(glm::distance(link.transform().position(), held), 0, 0.05f);
    destroy(joint);
    steps(50);
    // One second of free fall is about 4.9 units, so 4 is passed only if nothing holds the link
    // any more.
    EXPECT_LT(link.transform().position().y, held.y - 4);
}

TEST_F(PhysicsTest, SceneLoadsDropOverlapsWithoutExits) {
    world.sceneOverrides["Yard"] = Json::parse(R"({"objects": [
        {"name": "Zone", "components": [{"type": "BoxCollider", "fields": {"isTrigger": true}},
                                        {"type": "PhysicsProbe"}]},
        {"name": "Crate", "components": [{"type": "BoxCollider"}, {"type": "RigidBody"},
                                         {"type": "PhysicsProbe"}]}]})");
    ASSERT_TRUE(world.loadNow("Yard"));
    steps(2);
    EXPECT_EQ(take().size(), 4u);        // enter, then stay, on both sides
    // The world is not reset, so the frame count goes on and the new pair enters at frame 3.
    ASSERT_TRUE(world.loadNow("Yard"));  // the old pair goes silently; the new one enters
    steps(1);
    EXPECT_EQ(take(), (std::vector<std::string>{"3 Zone enter Crate", "3 Crate enter Zone"}));
}

// Most colliders going at once, by destruction or by a load, leave the rest as they were: the
// pair that stays, a body resting on the floor, ray casts through the space the rest held.
TEST_F(PhysicsTest, CollidersLeftWhenMostGoKeepTheirPairsAndContacts) {
    struct Case {
        const char* what;
        bool load;
    };
    for (const Case c : {Case{"destroyed one by one", false}, Case{"a scene loaded", true}}) {
        World w(settings());
        events.clear();
        w.frame();
        w.sceneOverrides["Empty"] = Json::parse(R"({"objects": []})");
        // The parent of all that has to survive: keep() is called on this root alone, so whatever
        // sits under it is expected to outlast the load.
        GameObject& kept = w.createObject("Kept");
        GameObject& floor = w.createObject("Floor", &kept.transform());
        floor.addComponent<BoxCollider>().size = {20, 1, 20};
        GameObject& ball = w.createObject("Ball", &kept.transform());
        ball.transform().setPosition({0, 1.5f, 0});
        ball.addComponent<SphereCollider>();
        ball.addComponent<RigidBody>();
        ball.addComponent<PhysicsProbe>();
        GameObject& v = w.createObject("Volume", &kept.transform());
        v.transform().setPosition({5, 0, 0});
        v.addComponent<BoxCollider>().isTrigger = true;
        v.addComponent<PhysicsProbe>();
        GameObject& m = w.createObject("Mover", &kept.transform());
        m.transform().setPosition({5, 0, 0});
        m.addComponent<BoxCollider>();
        m.addComponent<RigidBody>().isKinematic = true;
        w.keep(kept);
        std::vector<GameObject*> rocks;
        // Eight columns by five rows, starting at x = -10 and going away from the kept objects.
        // Every fourth rock gets a second collider, a trigger, which makes 50 colliders to remove
        // against the 4 that stay.
        for (int i = 0; i < 40; ++i) {
            GameObject& r = w.createObject("Rock");
            r.transform().setPosition(
                {-10.0f - 2.0f * static_cast<float>(i % 8), 0, 3.0f * static_cast<float>(i / 8)});
            r.addComponent<BoxCollider>();
            if (i % 4 == 0) r.addComponent<BoxCollider>().isTrigger = true;
            rocks.push_back(&r);
        }
        // Long enough for the ball to land and settle, so its contact with the floor is an old one
        // when the rocks go.
        for (int i = 0; i < 60; ++i) w.frame();
        // Rock 2 stands at x = -10 - 2 * 2 = -14 in the first row. The floor ends at -10, so once
        // the rock is gone this ray has nothing else to hit.
        ASSERT_TRUE(Physics::raycast({-14, 5, 0}, {0, -1, 0}, 10)) << c.what;
        events.clear();
        if (c.load) {
            ASSERT_TRUE(w.loadNow("Empty")) << c.what;
        } else {
            for (GameObject* r : rocks) destroy(*r);
        }
        // No frame has run since the removal, so queries have to stop finding the rocks at once.
        EXPECT_FALSE(Physics::raycast({-14, 5, 0}, {0, -1, 0}, 10)) << c.what;
        RaycastHit hit;
        ASSERT_TRUE(Physics::raycast({0, 5, 0}, {0, -1, 0}, 10, Physics::kAllLayers, &hit))
            << c.what;
        // The ball lies on the floor under this ray, so a lost ball collider would show as
        // "Floor".
        EXPECT_EQ(hit.gameObject->name(), "Ball") << c.what;
        const int frame = w.frameCount();
        w.frame();
        w.frame();
        // The pair stays without a new enter; the ball touches the floor without a new contact.
        const std::vector<std::string> expected = {
            std::to_string(frame + 1) + " Volume stay Mover",
            std::to_string(frame + 2) + " Volume stay Mover",
        };
        // Mover has no probe, so the pair reports from Volume's side alone. A pair dropped and
        // found again would give an enter, and a renewed touch a contact line from the ball.
        EXPECT_EQ(events, expected) << c.what;
        // Goes on stepping, so a floor contact lost in the removal would have time to show as
        // sinking or bouncing.
        for (int i = 0; i < 20; ++i) w.frame();
        EXPECT_NEAR(ball.transform().position().y, 1.0f, 0.05f) << c.what;
        EXPECT_TRUE(Physics::raycast({5, 5, 0}, {0, -1, 0}, 10, Physics::kAllLayers, nullptr,
                                     QueryTriggers::Collide))
            << c.what;
    }
}

// Everything moving at once: bodies falling on a floor, onto each other and through a trigger.
std::pair<std::vector<vec3>, std::vector<std::string>> pileUp() {
    // Local, so each call starts from a world of its own and leaves nothing behind for the next
    // run.
    World w(PhysicsTest::settings());
    events.clear();
    w.frame();
    GameObject& floor = w.createObject("Floor");
    floor.addComponent<BoxCollider>().size = {20, 1, 20};
    GameObject& zone = w.createObject("Zone");
    zone.transform().setPosition({0, 2, 0});
    zone.addComponent<BoxCollider>().size = {3, 1, 3};
    zone.getComponent<BoxCollider>()->isTrigger = true;
    // The one probe in the pile. The zone spans y from 1.5 to 2.5, below the lowest crate's start
    // at 3, so crates enter it as they fall.
    zone.addComponent<PhysicsProbe>();
    std::vector<GameObject*> crates;
    for (int i = 0; i < 8; ++i) {
        GameObject& c = w.createObject("Crate" + std::to_string(i));
        // Small offsets and turns that depend only on the index make the pile topple unevenly, yet
        // the same way in each run.
        c.transform().setPosition({0.3f * (i % 3), 3.0f + 1.1f * i, 0.2f * (i % 2)});
        c.transform().setEulerAngles({7.0f * i, 13.0f * i, 0});
        if (i % 2)
            c.addComponent<SphereCollider>();
        else
            c.addComponent<BoxCollider>();
        c.addComponent<RigidBody>().mass = 1 + i;
        crates.push_back(&c);
    }
    for (int i = 0; i < 150; ++i) w.frame();
    std::vector<vec3> positions;
    // Kept in the order of creation, so two runs can be compared index by index.
    for (GameObject* c : crates) positions.push_back(c->transform().position());
    return {positions, std::exchange(events, {})};
}

TEST_F(PhysicsTest, SameRunGivesIdenticalPositionsAndEvents) {
    const auto first = pileUp();
    const auto second = pileUp();
    ASSERT_FALSE(first.second.empty());
    // The strings hold frame numbers, so events must match in timing and order too. Positions are
    // compared below without tolerance, since a tiny difference in a pile grows with further
    // contacts.
    EXPECT_EQ(first.second, second.second);
    ASSERT_EQ(first.first.size(), second.first.size());
    for (std::size_t i = 0; i < first.first.size(); ++i)
        EXPECT_EQ(first.first[i], second.first[i]) << i;
    EXPECT_LT(first.first[0].y, 3);  // they did fall
}

// Balls made on one spot above a floor: where a ball overlaps more moving bodies than the pair
// cache keeps, the rest of its contacts are left out, logged once; the pile still flies apart.
TEST_F(PhysicsTest, APileOnOneSpotKeepsItsContactWorkBounded) {
    // Compared in full with the log text, so the wording and the limit in it must match the
    // message that is logged.
    const std::string crowded =
        "physics: more than 64 moving bodies overlap one body; contacts past that are left out";
    // In a pile of 40 each ball overlaps 39 others, under the limit of 64; in one of 150 it
    // overlaps 149, over it.
    for (const int balls : {40, 150}) {
        SCOPED_TRACE(balls);
        World w(settings());
        w.frame();
        GameObject& floor = w.createObject("Floor");
        floor.addComponent<BoxCollider>().size = {40, 1, 40};
        std::vector<GameObject*> pile;
        for (int i = 0; i < balls; ++i) {
            GameObject& ball = w.createObject("Ball");
            ball.transform().setPosition({0, 2, 0});
            ball.addComponent<SphereCollider>();
            ball.addComponent<RigidBody>();
            pile.push_back(&ball);
        }
        for (int i = 0; i < 20; ++i) w.frame();
        std::size_t logged = 0;
        for (const LogLine& l : w.logLines())
            logged += l.level == LogLevel::Error && l.text == crowded;
        // One line is expected however many balls are over the limit and however many steps they
        // stay there.
        EXPECT_EQ(logged, balls > 64 ? 1u : 0u);
        // The contacts kept still push the pile apart.
        float spread = 0;
        for (GameObject* ball : pile) {
            const vec3 p = ball->transform().position();
            // Has to come before the maximum is taken: std::max(spread, NaN) returns spread, so a
            // broken position would go unnoticed.
            ASSERT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z));
            spread = std::max(spread, std::hypot(p.x, p.z));
        }
        // All balls start at x = z = 0, so a sideways distance can come only from being pushed
        // apart.
        EXPECT_GT(spread, 1.0f);
    }
}

}  // namespace
}  // namespace rescue
