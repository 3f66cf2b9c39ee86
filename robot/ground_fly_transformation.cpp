/*
 * Switches a robot between walking and flying. RobotFly and RobotDown mirror each other: they
 * level the robot, turn its capsule, start a routine that blends animator layer 1, and swap the
 * enabled input component and the visible controls. Both blend routines work on the shared
 * animweight, so a blend begins from whatever weight the last one left. start has to run first,
 * since the switches use the body and animator it finds.
 */
#include "robot/ground_fly_transformation.h"

#include "platform/log.h"
#include "platform/require.h"
#include "platform/scene_check.h"
#include "platform/vehicles.h"
#include "robot/fly_controls.h"
#include "session/game_manager.h"

namespace rescue {

void GroundFlyTransformation::start() {
    Log::info("onstart :", transform().eulerAngles().x);
    rb = sibling<RigidBody>("needs a RigidBody");
    anim = sibling<Animator>("needs an Animator with a flying layer 1");
    upbtn->setActive(false);
    downbtn->setActive(false);
    groundbtn->setActive(false);
    joystikfly->setActive(false);
}

void GroundFlyTransformation::RobotFly() {
    // Must come before the two flags are cleared below: levelOffRobot reads them, and with
    // robotupfly already false a climb pitch of -10 degrees would stay on the robot.
    levelOffRobot(transform());
    Log::info("eyler angle x on fly:", transform().eulerAngles().x);
    requireComponent<CapsuleCollider>(gameObject()).direction = 2;
    coroutine = startRoutine(Weight());
    anim->applyRootMotion = false;
    // Walking input goes off as flight input goes on, so the two do not steer the robot together.
    // The first enabling of FlyControls also leads to its start, which takes the body that the
    // climb and descend pushes need.
    requireComponent<WalkingInput>(gameObject()).setEnabled(false);
    requireComponent<FlyControls>(gameObject()).setEnabled(true);
    joystikground->setActive(false);
    joystikfly->setActive(true);
    upbtn->setActive(true);
    downbtn->setActive(true);
    flybtn->setActive(false);
    groundbtn->setActive(true);
    GameManager::Instance().robotupfly = false;
    GameManager::Instance().robotdownfly = false;
}

void GroundFlyTransformation::RobotDown() {
    levelOffRobot(transform());
    requireComponent<CapsuleCollider>(gameObject()).direction = 1;
    coroutine = startRoutine(WeightDown());
    requireComponent<WalkingInput>(gameObject()).setEnabled(true);
    requireComponent<FlyControls>(gameObject()).setEnabled(false);
    joystikground->setActive(true);
    joystikfly->setActive(false);
    // The hover calls of FlyControls replace the whole constraint set, so a height freeze may
    // still be in force here. It has to be lifted for the gravity switched on below to bring the
    // robot down.
    rb->constraints &= ~Freeze::PositionY;
    upbtn->setActive(false);
    downbtn->setActive(false);
    groundbtn->setActive(false);
    flybtn->setActive(true);
    rb->useGravity = true;
    GameManager::Instance().robotupfly = false;
    GameManager::Instance().robotdownfly = false;
}

// From 0 the blend takes about 20 steps of 0.05, so at least 0.2 s. The weight is a running float
// sum, which is why the loop compares with < and does not wait for exactly 1.
Routine GroundFlyTransformation::Weight() {
    while (animweight < 1) {
        co_await seconds(0.01);
        // Tested again after the wait because animweight is a shared member and may have changed
        // while this routine was suspended.
        if (animweight < 1) {
            Log::info("coroutine is running");
            animweight += 0.05f;
            anim->setLayerWeight(1, animweight);
        }
    }
}

// From 1 this takes two steps, 0.5 and 0. From 0.6 it goes to 0.1 and then -0.4, and the next
// take-off climbs from that negative value, needing about 28 steps instead of 20.
Routine GroundFlyTransformation::WeightDown() {
    while (animweight > 0) {
        co_await seconds(0.1);
        if (animweight > 0) {
            Log::info("coroutine is running");
            animweight -= 0.5f;
            anim->setLayerWeight(1, animweight);
        }
    }
}

// Changes the world height alone and keeps x and z. It places the transform directly, without a
// force or a move over time.
void GroundFlyTransformation::setWorldY(float n) {
    vec3 p = transform().position();
    p.y = n;
    transform().setPosition(p);
}

void GroundFlyTransformation::RobotPos() {
    SetTransformminusY(-30);
    Log::info("uppppp");
}

void GroundFlyTransformation::SetTransformminusY(float n) { setWorldY(n); }
void GroundFlyTransformation::SetTransformY(float n) { setWorldY(n); }
void GroundFlyTransformation::SetTransformYRobotonground(float n) { setWorldY(n); }
// Sets all three world angles, so the heading and roll become 0 along with the pitch of -50.
void GroundFlyTransformation::SetRotationX() { transform().setEulerAngles(vec3(-50, 0, 0)); }

void GroundFlyTransformation::reflect(TypeBuilder<GroundFlyTransformation>& t) {
    using G = GroundFlyTransformation;
    // The controls marked required are used without a null check in start and in both switches. rb
    // and anim are not marked, as start fills them from the robot itself.
    t.field("animweight", &G::animweight)
        .field("rb", &G::rb)
        .field("upforce", &G::upforce)
        .field("joystikground", &G::joystikground)
        .required()
        .field("joystikfly", &G::joystikfly)
        .required()
        .field("upbtn", &G::upbtn)
        .required()
        .field("downbtn", &G::downbtn)
        .required()
        .field("groundbtn", &G::groundbtn)
        .required()
        .field("flybtn", &G::flybtn)
        .required()
        .field("anim", &G::anim);
    t.method("RobotFly", &G::RobotFly)
        .method("RobotDown", &G::RobotDown)
        .method("RobotPos", &G::RobotPos)
        .method("SetTransformminusY", &G::SetTransformminusY)
        .method("SetTransformY", &G::SetTransformY)
        .method("SetTransformYRobotonground", &G::SetTransformYRobotonground)
        .method("SetRotationX", &G::SetRotationX)
        .method("Walk", &G::Walk)
        .method("Nowalk", &G::Nowalk)
        .method("Flysound", &G::Flysound)
        .method("NoFlysound", &G::NoFlysound);
}

void GroundFlyTransformation::check(const GroundFlyTransformation& self, SceneCheckReport& report) {
    const GameObject& robot = self.gameObject();
    // Covers the components that start and the two switches look up on the robot, so a gap shows
    // in the scene check before a button is pressed.
    if (!robot.getComponent<RigidBody>()) report.problem("", "needs a RigidBody");
    if (!robot.getComponent<CapsuleCollider>()) report.problem("", "needs a CapsuleCollider");
    if (!robot.getComponent<WalkingInput>()) report.problem("", "needs a WalkingInput");
    if (!robot.getComponent<FlyControls>()) report.problem("", "needs FlyControls");
    const Animator* a = robot.getComponent<Animator>();
    if (!a)
        report.problem("", "needs an Animator");
    else if (a->layerCount < 2)
        report.problem("", "needs an Animator with a layer 1 (layerCount 2 or more)");
}

RESCUE_REGISTER(GroundFlyTransformation);

}  // namespace rescue
