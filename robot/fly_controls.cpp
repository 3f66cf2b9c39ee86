/*
 * Flies a robot: the fixed step turns stick axes into transform motion, while the climb and
 * descend calls push the rigid body and pitch the robot by 10 degrees. Two session flags in
 * GameManager record which pitch is applied, so repeated pushes tilt it once and levelOffRobot can
 * take back just what was added. The pushes and hover calls use the body that start takes, so
 * start has to come first.
 */
#include "robot/fly_controls.h"

#include "platform/input.h"
#include "platform/log.h"
#include "platform/scene_check.h"
#include "platform/time.h"
#include "session/game_manager.h"

namespace rescue {

// The two pitches are undone independently: after a climb and a descend both flags are set, and
// the +10 and -10 here cancel as the pitches did. With both flags clear the rotation is left
// alone.
void levelOffRobot(Transform& robot) {
    GameManager& gm = GameManager::Instance();
    if (gm.robotupfly) {
        robot.rotate(kRight, 10, Space::Self);
        gm.robotupfly = false;
    }
    if (gm.robotdownfly) {
        robot.rotate(kRight, -10, Space::Self);
        gm.robotdownfly = false;
    }
}

void FlyControls::start() {
    rb = sibling<RigidBody>("needs a RigidBody to fly");
    rb->useGravity = false;
}

void FlyControls::fixedUpdate() {
    temp = robotup;
    const vec3 e = transform().eulerAngles();
    x = e.x;
    y = e.y;
    z = e.z;
    const float turn = Input::axis("Turn");
    const float move = Input::axis("Move");
    transform().translate(kForward * (move * Time::deltaTime() * speed), Space::Self);
    // Unlike the drive above, the turn is not scaled by time: a stick value of 1 yaws 1 degree per
    // fixed step and, with speedy at 0.01, rolls 0.01 degree.
    transform().rotate(vec3(0, turn, turn * speedy), Space::Self);
}

void FlyControls::UpMove() {
    upforce = 500;
    rb->addRelativeForce(vec3(0, upforce, 0), ForceMode::Force);
    rb->constraints &= ~Freeze::PositionY;
    GameManager& gm = GameManager::Instance();
    // Keeps a held climb from pitching further: the first call turns by -10 degrees, later ones
    // add force alone until levelOffRobot clears the flag.
    if (!gm.robotupfly) {
        transform().rotate(kRight, -10, Space::Self);
        gm.robotupfly = true;
    }
    Log::info("eyler angle x :", transform().eulerAngles().x);
}

void FlyControls::FlyDown() {
    upforce = -200;
    rb->addRelativeForce(vec3(0, upforce, 0), ForceMode::Force);
    rb->constraints &= ~Freeze::PositionY;
    GameManager& gm = GameManager::Instance();
    if (!gm.robotdownfly) {
        transform().rotate(kRight, 10, Space::Self);
        gm.robotdownfly = true;
    }
    Log::info("uppppp");
}

void FlyControls::OnButtonDown() { rb->constraints = Freeze::HoverSet; }

void FlyControls::OnButtonUp() { rb->constraints = Freeze::HoverSet; }

void FlyControls::OnJoyStikbtn() { levelOffRobot(transform()); }

void FlyControls::reflect(TypeBuilder<FlyControls>& t) {
    t.field("speed", &FlyControls::speed)
        .field("rb", &FlyControls::rb)
        .field("upforce", &FlyControls::upforce)
        .field("speedy", &FlyControls::speedy)
        .field("robotup", &FlyControls::robotup)
        .field("temp", &FlyControls::temp)
        .field("x", &FlyControls::x)
        .field("y", &FlyControls::y)
        .field("z", &FlyControls::z);
    t.method("UpMove", &FlyControls::UpMove)
        .method("FlyDown", &FlyControls::FlyDown)
        .method("OnButtonDown", &FlyControls::OnButtonDown)
        .method("OnButtonUp", &FlyControls::OnButtonUp)
        .method("OnJoyStikbtn", &FlyControls::OnJoyStikbtn);
}

void FlyControls::check(const FlyControls& self, SceneCheckReport& report) {
    if (!self.gameObject().getComponent<RigidBody>()) report.problem("", "needs a RigidBody");
}

RESCUE_REGISTER(FlyControls);

}  // namespace rescue
