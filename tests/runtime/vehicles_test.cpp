// The car and walking controllers.
#include "platform/vehicles.h"

#include <gtest/gtest.h>

#include "platform/camera.h"
#include "platform/input.h"
#include "platform/physics.h"
#include "platform/scene.h"
#include "runtime/world.h"
#include "tests/runtime/test_support.h"

namespace rescue {
namespace {

using test_support::fixedFrames;

// Turns seconds into frames of 0.02 s, so 0.5 s is 25 frames. Adding 0.5 before the cast rounds to
// the nearest count; plain truncation could lose a frame when the float quotient lands just below
// a whole number.
void run(World& world, float seconds) {
    for (int i = 0; i < int(seconds / 0.02f + 0.5f); ++i) world.frame();
}

// A car resting on a wide flat ground, heading +Z.
struct Road {
    // Has to stay the first member: the initializer of car already creates an object, which needs
    // a world.
    World world{fixedFrames()};
    GameObject& car = createObject("Tanker");
    CarController* controller = nullptr;
    RigidBody* body = nullptr;

    Road() {
        GameObject& ground = createObject("Road");
        // The box is 1 thick, so its top lies at y = 0, just where the bottom of the car's box
        // starts.
        ground.transform().setPosition({0, -0.5f, 0});
        ground.addComponent<BoxCollider>().size = {600, 1, 600};
        car.transform().setPosition({0, 0.5f, 0});
        body = &car.addComponent<RigidBody>();
        body->mass = 1000;
        car.addComponent<BoxCollider>().size = {2, 1, 4};
        controller = &car.addComponent<CarController>();
        // Tests take their start position after this, so any settling does not count as driving.
        run(world, 0.5f);  // settle on the ground
    }
    vec3 position() const { return car.transform().position(); }
};

TEST(CarController, DrivesOnlyWithEngineRunningAndControlEnabled) {
    struct Case {
        bool engine, control, drives;
    };
    for (Case c : {Case{true, true, true}, Case{false, true, false}, Case{true, false, false},
                   Case{false, false, false}}) {
        SCOPED_TRACE(testing::Message() << "engine " << c.engine << ", control " << c.control);
        // A new world and car for each case, so speed or position from the case before cannot
        // carry over.
        Road r;
        r.controller->engineRunning = c.engine;
        r.controller->controlEnabled = c.control;
        const vec3 start = r.position();
        Input::setAxis("Vertical", 1);
        Input::setAxis("Horizontal", 0.5f);
        run(r.world, 2);
        const vec3 moved = r.position() - start;
        if (c.drives) {
            // 2 s at 8 u/s² gives about 16 units; it also steered off to the right.
            EXPECT_GT(moved.z, 8);
            EXPECT_GT(moved.x, 0.5f);
            // At 8 u/s² the speed after 2 s would be about 16, so 10 leaves room for what steering
            // and friction take.
            EXPECT_GT(r.controller->forwardSpeed(), 10);
        } else {
            // Both axes are still pushed here, so the small tolerance covers physics jitter and
            // nothing more.
            EXPECT_LT(glm::length(moved), 0.05f);
        }
    }
}

TEST(CarController, BrakesReversesAndRollsToAStop) {
    Road r;
    Input::setAxis("Vertical", -1);
    run(r.world, 2);
    EXPECT_LT(r.position().z, -3);
    // Two seconds are enough to reach the reverse limit, and the speed then stays at it.
    EXPECT_NEAR(r.controller->forwardSpeed(), -r.controller->maxReverseSpeed, 0.5f);

    Input::setAxis("Vertical", 1);
    run(r.world, 2);
    // The bound is low because part of the 2 s goes into cancelling the backward speed first.
    EXPECT_GT(r.controller->forwardSpeed(), 3);

    // Control taken away: it rolls on for a while, then stands.
    r.controller->controlEnabled = false;
    const float before = r.position().z;
    run(r.world, 1);
    // It must not stop dead: more than 1 unit is covered in the first second without control.
    EXPECT_GT(r.position().z - before, 1);
    run(r.world, 8);
    EXPECT_NEAR(r.controller->forwardSpeed(), 0, 0.05f);
    // Speed near 0 could still hide a slow creep, so the position is compared over another second.
    const vec3 parked = r.position();
    run(r.world, 1);
    EXPECT_LT(glm::length(r.position() - parked), 0.05f);
}

TEST(CarController, KinematicBodyIsLeftAlone) {
    Road r;
    // Set after the car has settled, with engine and control left as they were, so being kinematic
    // is the one thing that holds it back.
    r.body->isKinematic = true;
    const vec3 start = r.position();
    Input::setAxis("Vertical", 1);
    run(r.world, 1);
    EXPECT_LT(glm::length(r.position() - start), 1e-3f);
}

TEST(CarController, ChaseCameraStaysBehindAndAboveTheCar) {
    Road r;
    // No Camera component is added: the controller moves whatever transform it is given.
    GameObject& cam = createObject("dRVcam");
    r.controller->followCamera = &cam.transform();
    Input::setAxis("Vertical", 1);
    run(r.world, 3);
    const vec3 car = r.position();
    const vec3 c = cam.transform().position();
    EXPECT_LT(c.z, car.z - 4);
    EXPECT_GT(c.y, car.y + 2);
    // For unit vectors a dot product of 0.95 allows about 18 degrees between the view direction
    // and the line to the car.
    EXPECT_GT(glm::dot(cam.transform().forward(), glm::normalize(car - c)), 0.95f);
}

// Builds its own world per call and samples every one of 150 frames, so two runs are compared
// along the whole way and not just at the end.
std::vector<vec3> recordDrive() {
    Road r;
    Input::setAxis("Vertical", 1);
    Input::setAxis("Horizontal", -0.7f);
    std::vector<vec3> track;
    for (int i = 0; i < 150; ++i) {
        r.world.frame();
        track.push_back(r.position());
    }
    return track;
}

// The comparison is exact, without tolerance: state left over from an earlier world or a
// dependence on the real clock would break it.
TEST(CarController, SameRunGivesTheSamePositions) { EXPECT_EQ(recordDrive(), recordDrive()); }

// --- walking ------------------------------------------------------------------------------

struct Walker {
    // The members are initialized in this order and each needs the one before: the world, then the
    // robot in it, then its components.
    World world{fixedFrames()};
    GameObject& robot = createObject("Robot");
    WalkingController& walker = robot.addComponent<WalkingController>();
    WalkingInput& input = robot.addComponent<WalkingInput>();
};

TEST(WalkingController, WalksRelativeToTheActiveCameraHeading) {
    struct Case {
        const char* what;
        bool camera;
        float yaw;
        vec2 stick;  // Horizontal, Vertical
        vec3 way;
    };
    // At yaw 0 forward is +Z and right is +X. Yaw 90 turns these to +X and -Z, yaw 180 to -Z and
    // -X. In the last row the stick is back and left, which gives +Z and +X, normalized.
    const Case cases[] = {
        {"no camera: forward is world Z", false, 0, {0, 1}, {0, 0, 1}},
        {"no camera: right is world X", false, 0, {1, 0}, {1, 0, 0}},
        {"camera facing +X: forward", true, 90, {0, 1}, {1, 0, 0}},
        {"camera facing +X: right is -Z", true, 90, {1, 0}, {0, 0, -1}},
        {"camera facing -Z: back-left", true, 180, {-1, -1}, glm::normalize(vec3{1, 0, 1})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Made anew per row, so that a camera of one row does not steer the next.
        Walker w;
        if (c.camera) {
            GameObject& cam = createObject("Camera");
            cam.addComponent<Camera>();
            // Pitched down like a follow camera; only its heading counts.
            cam.transform().setEulerAngles({30, c.yaw, 0});
        }
        Input::setAxis("Horizontal", c.stick.x);
        Input::setAxis("Vertical", c.stick.y);
        run(w.world, 1);
        const vec3 moved = w.robot.transform().position();
        // The robot starts at the origin, so its position is the distance walked. The diagonal
        // stick has length 1.41 and must still give moveSpeed, not 1.41 times as much.
        EXPECT_NEAR(glm::length(moved), w.walker.moveSpeed, 0.1f);
        EXPECT_GT(glm::dot(glm::normalize(moved), c.way), 0.999f);
        EXPECT_GT(glm::dot(w.robot.transform().forward(), c.way), 0.99f);
    }
}

TEST(WalkingController, DisabledInputStopsTheWalker) {
    Walker w;
    Input::setAxis("Vertical", 1);
    run(w.world, 0.5f);
    // The axis stays at 1 throughout, so the stop comes from the disabled component, and enabling
    // it again resumes the walk without new input.
    w.input.setEnabled(false);
    const vec3 stopped = w.robot.transform().position();
    EXPECT_GT(stopped.z, 1);
    run(w.world, 1);
    EXPECT_LT(glm::length(w.robot.transform().position() - stopped), 1e-5f);
    w.input.setEnabled(true);
    run(w.world, 0.5f);
    EXPECT_GT(w.robot.transform().position().z, stopped.z + 1);
}

TEST(WalkingController, WalksARigidBodyAlongTheGround) {
    Walker w;
    GameObject& ground = createObject("Ground");
    ground.transform().setPosition({0, -0.5f, 0});
    ground.addComponent<BoxCollider>().size = {50, 1, 50};
    w.robot.transform().setPosition({0, 1, 0});
    auto& body = w.robot.addComponent<RigidBody>();
    // Keeps the capsule upright while it is moved; free to rotate, it could tip over.
    body.constraints = Freeze::Rotation;
    w.robot.addComponent<CapsuleCollider>();
    // Lets the body come to rest on the ground before the start position is taken.
    run(w.world, 0.5f);
    const vec3 start = w.robot.transform().position();
    Input::setAxis("Vertical", 1);
    run(w.world, 1);
    const vec3 moved = w.robot.transform().position() - start;
    EXPECT_NEAR(moved.z, w.walker.moveSpeed, 0.3f);
    // Walking must neither lift the body off the ground nor push it in.
    EXPECT_NEAR(moved.y, 0, 0.05f);
}

}  // namespace
}  // namespace rescue
