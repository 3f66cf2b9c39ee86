// Passengers walking up to the bus, passengers removed on contact, and the bus pushed sideways.
#include "rescue/passengers.h"

#include "../runtime/test_support.h"
#include "platform/input.h"
#include "rescue_fixture.h"

namespace rescue::rescuetest {
namespace {

using test_support::expectNear;

class PassengerTest : public RescueTest {
  protected:
    // A passenger at the origin facing +X, with a wide trigger volume.
    passengermove& passenger() {
        GameObject& p = object("Passenger");
        p.transform().setEulerAngles(vec3(0, 90, 0));
        box(p, vec3(6), true);
        return add<passengermove>(p);
    }
    // The vehicle tagged "bus", a kinematic body.
    GameObject& bus(vec3 position) {
        GameObject& b = object("Bus", position);
        b.setTag("bus");
        box(b, vec3(0.2f), false);
        add<RigidBody>(b).isKinematic = true;
        return b;
    }
    // Frames until the passenger sees the bus; fails after 10.
    void untilSeen(passengermove& p) {
        for (int i = 0; i < 10 && !p.busseen; ++i) frames(1);
        ASSERT_TRUE(p.busseen);
    }
};

TEST_F(PassengerTest, WalksOneStepPerFrameFromTheFrameAfterTheBusIsSeen) {
    passengermove& p = passenger();
    EXPECT_FALSE(p.busseen);
    GameObject& b = bus(vec3(0, 0, 3));
    newLog();
    untilSeen(p);
    EXPECT_EQ(p.bus.tryGet(), &b.transform());
    EXPECT_EQ(newLog(), std::vector<std::string>{"[info] triggerenter"});
    Transform& t = p.transform();
    expectNear(t.position(), vec3(0));
    // Each frame's step was started the frame before; it faces the bus and walks 1 × 0.02.
    for (int i = 1; i <= 5; ++i) {
        frames(1);
        expectNear(t.position(), vec3(0, 0, 0.02f * static_cast<float>(i)));
        expectNear(t.forward(), vec3(0, 0, 1));
    }
    // The bus drives off: the step started on the frame before still lands in the frame that
    // clears busseen, and no other.
    b.transform().setPosition(vec3(0, 0, 40));
    vec3 before = t.position();
    for (int i = 0; i < 10 && p.busseen; ++i) {
        before = t.position();
        frames(1);
    }
    ASSERT_FALSE(p.busseen);
    EXPECT_NEAR(t.position().z - before.z, 0.02f, 1e-4f) << "one last step";
    const vec3 stopped = t.position();
    frames(5);
    expectNear(t.position(), stopped);
}

TEST_F(PassengerTest, StopsShortOfTheBusButStillTurnsToIt) {
    struct Case {
        float distance;
        bool steps;
    };
    for (const Case c : {Case{0.8f, false}, Case{0.9f, true}, Case{2.0f, true}}) {
        passengermove& p = passenger();
        GameObject& b = bus(vec3(0, 0, -c.distance));  // behind its right shoulder
        untilSeen(p);
        frames(1);
        Transform& t = p.transform();
        const vec3 toBus =
            glm::normalize(vec3(b.transform().position().x, 0, b.transform().position().z));
        expectNear(t.forward(), toBus);  // turned about the vertical axis only
        const float walked = glm::length(t.position());
        EXPECT_NEAR(walked, c.steps ? 0.02f : 0, 1e-5f) << c.distance;
        destroy(p.gameObject());
        destroy(b);
        frames(1);
    }
}

TEST_F(PassengerTest, AnotherObjectInTheVolumeIsNotTheBus) {
    passengermove& p = passenger();
    GameObject& car = object("Car", vec3(0, 0, 2));
    car.setTag("car");
    box(car, vec3(0.5f), false);
    add<RigidBody>(car).isKinematic = true;
    newLog();
    frames(5);
    EXPECT_FALSE(p.busseen);
    EXPECT_EQ(p.bus.tryGet(), nullptr) << "no object is tagged bus";
    EXPECT_TRUE(newLog().empty());
    expectNear(p.transform().position(), vec3(0));
}

TEST_F(PassengerTest, ContactRemovesOnlyPassengers) {
    struct Case {
        const char* behaviour;
        const char* tag;
        bool removed;
        std::vector<std::string> log;
    };
    const Case cases[] = {
        {"PasengerCollision", "passenger", true, {"[info] colider"}},
        {"PasengerCollision", "animal", false, {}},
        {"Colliderpassenger", "passenger", true, {}},
        {"Colliderpassenger", "Untagged", false, {}},
    };
    float x = 0;
    for (const Case& c : cases) {
        x += 10;
        GameObject& body = object("Body", vec3(x, 0, 0));
        box(body, vec3(1), false);
        add<RigidBody>(body).useGravity = false;
        body.addComponent(c.behaviour);
        GameObject& other = object("Other", vec3(x + 0.9f, 0, 0));
        other.setTag(c.tag);
        box(other, vec3(1), false);
        newLog();
        frames(2);
        EXPECT_EQ(!other.activeSelf(), c.removed) << c.behaviour << " " << c.tag;
        EXPECT_EQ(newLog(), c.log) << c.behaviour << " " << c.tag;
    }
}

TEST_F(PassengerTest, BusMovesAlongItsOwnXOnlyPastTheDeadZone) {
    struct Case {
        float input, distance;  // after one second
    };
    for (const Case c : {Case{0.1f, 0}, Case{1, 5}, Case{-1, 0}, Case{0.5f, 2.5f}}) {
        GameObject& b = object("Bus", vec3(0, 1, 0));
        b.transform().setEulerAngles(vec3(0, 90, 0));  // its own X is world -Z
        BusMove& move = add<BusMove>(b);
        Input::setAxis("Horizontal", c.input);
        frames(50);
        Input::setAxis("Horizontal", 0);
        EXPECT_EQ(move.Rightinput, c.input);
        expectNear(b.transform().position(), vec3(0, 1, -c.distance), 1e-3f);
        destroy(b);
        frames(1);
    }
}

}  // namespace
}  // namespace rescue::rescuetest
