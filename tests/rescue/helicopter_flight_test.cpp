// Helicopter flight from the touch joystick and the climb and descend buttons, and the spinners.
#include "../runtime/test_support.h"
#include "platform/input.h"
#include "platform/log.h"
#include "rescue/helicopter_move.h"
#include "rescue/rotors.h"
#include "rescue_fixture.h"

namespace rescue::rescuetest {
namespace {

using test_support::expectNear;

class HelicopterFlightTest : public RescueTest {
  protected:
    // A helicopter hovering at `position`, its flight behaviour started.
    HelicopterMove& helicopter(vec3 position = vec3(0, 10, 0), vec3 euler = vec3(0),
                               float mass = 1) {
        GameObject& heli = object("Helicopter", position);
        heli.transform().setEulerAngles(euler);
        box(heli, vec3(1), false);
        RigidBody& rb = add<RigidBody>(heli);
        rb.mass = mass;
        rb.constraints = Freeze::HoverSet;
        HelicopterMove& move = add<HelicopterMove>(heli);
        frames(1);  // start; one step with the stick centred
        return move;
    }
};

TEST_F(HelicopterFlightTest, StartTakesTheBodyAndSwitchesGravityOff) {
    HelicopterMove& move = helicopter();
    ASSERT_TRUE(move.rb);
    EXPECT_EQ(move.rb.tryGet(), move.gameObject().getComponent<RigidBody>());
    EXPECT_FALSE(move.rb->useGravity);
    frames(50);
    EXPECT_EQ(move.transform().position(), vec3(0, 10, 0));
}

// One second of flight (50 steps of 0.02 s), along the helicopter's own tilted axes.
TEST_F(HelicopterFlightTest, StickMovesAndTurnsPerStepAlongItsOwnAxes) {
    struct Case {
        const char* what;
        float h, v;
        vec3 startEuler;
    };
    const Case cases[] = {
        {"centred", 0, 0, vec3(20, 30, 0)},
        {"full right", 1, 0, vec3(0)},
        {"full forward, tilted", 0, 1, vec3(30, 45, 0)},
        {"full left and back", -1, -1, vec3(0)},
    };
    for (const Case& c : cases) {
        HelicopterMove& move = helicopter(vec3(0, 10, 0), c.startEuler);
        Transform& t = move.transform();
        const quat start = t.rotation();
        const vec3 forward = t.forward();
        Input::setAxis("HeliHorizontal", c.h);
        Input::setAxis("HeliVertical", c.v);
        frames(50);
        Input::setAxis("HeliHorizontal", 0);
        Input::setAxis("HeliVertical", 0);
        // Forward motion uses the heading of each step; with no turn that is the start heading.
        if (c.h == 0) {
            expectNear(t.position(), vec3(0, 10, 0) + forward * (15.0f * c.v), 1e-3f);
            EXPECT_LT(angleBetween(t.rotation(), start), 1e-3f) << c.what;
        } else {
            // 2 degrees of yaw and 0.01 of roll per step about the own axes, not scaled by time.
            quat expected = start;
            for (int i = 0; i < 50; ++i)
                expected = expected * eulerToQuat(vec3(0, 2 * c.h, 0.01f * c.h));
            EXPECT_LT(angleBetween(t.rotation(), expected), 1e-2f) << c.what;
            EXPECT_NEAR(wrapDegrees(t.eulerAngles().y - 100 * c.h + 180) - 180, 0, 0.05f) << c.what;
            // Nothing levels the roll once the stick is centred.
            const vec3 up = t.up();
            frames(50);
            expectNear(t.up(), up);
            EXPECT_GT(glm::length(up - vec3(0, 1, 0)), 1e-3f) << c.what;
        }
        destroy(move.gameObject());
        frames(1);
    }
}

// Each release undoes its press's tilt and replaces the whole constraint set with the hover set.
TEST_F(HelicopterFlightTest, PressAndReleaseKeepThePitchAndRestoreTheHoverSet) {
    struct Case {
        const char* what;
        void (HelicopterMove::*press)();
        void (HelicopterMove::*release)();
        float upforce;
        bool noseUp;
        std::vector<std::string> log;
    };
    const Case cases[] = {
        {"climb", &HelicopterMove::UpMove, &HelicopterMove::OnButtonUp, 1000, true, {}},
        {"descend",
         &HelicopterMove::FlyUpDown,
         &HelicopterMove::OnButtonDown,
         -1000,
         false,
         {"[info] uppppp"}},
    };
    for (const Case& c : cases) {
        HelicopterMove& move = helicopter(vec3(0, 10, 0), vec3(0, 70, 0), 100);
        // The scene also froze the X position; a press keeps that, a release drops it.
        move.rb->constraints = Freeze::HoverSet | Freeze::PositionX;
        const quat start = move.transform().rotation();
        newLog();
        (move.*c.press)();
        EXPECT_EQ(move.upforce, c.upforce) << c.what;
        EXPECT_EQ(move.rb->constraints, Freeze::Rotation | Freeze::PositionX) << c.what;
        EXPECT_NEAR(angleBetween(move.transform().rotation(), start), 5, 1e-3f) << c.what;
        EXPECT_EQ(move.transform().forward().y > 0, c.noseUp) << c.what;
        EXPECT_EQ(newLog(), c.log) << c.what;
        frames(10);
        (move.*c.release)();
        EXPECT_LT(angleBetween(move.transform().rotation(), start), 1e-3f) << c.what;
        EXPECT_EQ(move.rb->constraints, Freeze::HoverSet) << c.what;
        destroy(move.gameObject());
        frames(1);
    }
}

// The push is added before the vertical position is freed and still acts at the next step; the
// speed it gives lasts until the release freezes the height again.
TEST_F(HelicopterFlightTest, ClimbAndDescendMoveUntilReleased) {
    struct Case {
        const char* what;
        void (HelicopterMove::*press)();
        void (HelicopterMove::*release)();
        float direction;
    };
    const Case cases[] = {
        {"climb", &HelicopterMove::UpMove, &HelicopterMove::OnButtonUp, 1},
        {"descend", &HelicopterMove::FlyUpDown, &HelicopterMove::OnButtonDown, -1},
    };
    for (const Case& c : cases) {
        // 1000 units of force on a mass of 100 for one step of 0.02 s: 0.2 units per second.
        HelicopterMove& move = helicopter(vec3(0, 10, 0), vec3(0), 100);
        (move.*c.press)();
        frames(50);
        const float y = move.transform().position().y;
        EXPECT_NEAR(y, 10 + c.direction * 0.2f, 0.01f) << c.what;
        EXPECT_NEAR(move.rb->velocity().y, 0.2f * c.direction * std::cos(glm::radians(5.0f)), 1e-3f)
            << c.what << ": one push only";
        (move.*c.release)();
        frames(50);
        EXPECT_EQ(move.transform().position().y, y) << c.what << ": height held at release";
        destroy(move.gameObject());
        frames(1);
    }
}

TEST(HelicopterSpinners, TurnAtTheirRatesWhateverTheFrameAndStepLengths) {
    struct Case {
        double frameTime, fixedStep;
    };
    for (const Case& c : {Case{0.02, 0.02}, Case{0.01, 0.02}, Case{0.02, 0.005}}) {
        WorldSettings s;
        s.frameTime = c.frameTime;
        s.fixedStep = c.fixedStep;
        World world(s);
        world.frame();
        GameObject& main = world.createObject("Main");
        GameObject& tail = world.createObject("Tail");
        GameObject& one = world.createObject("One");
        main.addComponent<Rotat>();
        tail.addComponent<TailRotator>();
        one.addComponent<RotatorOne>();
        world.frame();  // starts; its time counts too
        const double startTime = world.time();
        const int frames = static_cast<int>(0.1 / c.frameTime + 0.5);
        for (int i = 0; i < frames; ++i) world.frame();
        const float seconds = static_cast<float>(world.time() - startTime + c.frameTime);
        const int steps = static_cast<int>(seconds / c.fixedStep + 0.5);
        const std::string what =
            "frame " + std::to_string(c.frameTime) + ", step " + std::to_string(c.fixedStep);
        EXPECT_NEAR(main.transform().eulerAngles().y, 600 * seconds, 1e-2f) << what;
        EXPECT_NEAR(tail.transform().eulerAngles().x, 200 * seconds, 1e-2f) << what;
        EXPECT_NEAR(one.transform().eulerAngles().y, std::fmod(10.0f * steps, 360.0f), 1e-2f)
            << what;
    }
}

}  // namespace
}  // namespace rescue::rescuetest
