/*
 * Turns clicks on the panel buttons into calls on the chosen robot. start binds a listener to the
 * button, actFor picks the robot, and each subclass's actOn finds the component it needs there and
 * calls it.
 */
#include "robot/transformation_buttons.h"

#include "platform/scene_check.h"
#include "platform/ui.h"
#include "robot/fly_controls.h"
#include "robot/ground_fly_transformation.h"
#include "session/game_manager.h"

namespace rescue {

namespace {

template <class T>
T& componentOf(GameObject& robot) {
    T* c = robot.getComponent<T>();
    // Names both the robot and the missing component type, so the scene object at fault can be
    // found from the message.
    if (!c) throw MissingReference(robot.name() + " has no " + typeOf<T>().name);
    return *c;
}

}  // namespace

void TransformationButton::start() {
    const int player = GameManager::Instance().CurrentPlayer;
    if (player < 1 || player > 3) return;
    Button* button = sibling<Button>("needs a Button to bind");
    if (!button) return;
    // The vehicle number is captured by value, so a later change of CurrentPlayer does not
    // redirect the button. The robot reference is read at click time.
    button->addListener(*this, [this, player] { actFor(player); });
}

void TransformationButton::actFor(int player) {
    // Any number other than 1 or 2 falls through to PassengerRobot; start's range test and the
    // fixed calls in the subclasses keep it within 1 to 3.
    const Ref<GameObject>& robot = player == 1   ? OfficRobot
                                   : player == 2 ? SchoolRobot
                                                 : PassengerRobot;
    actOn(*robot);
}

void TransformationButton::check(const TransformationButton& self, SceneCheckReport& report) {
    if (!self.gameObject().getComponent<Button>()) report.problem("", "needs a Button");
}

void Flybuttonclick::actOn(GameObject& robot) {
    componentOf<GroundFlyTransformation>(robot).RobotFly();
}

void GroundbuttonClick::actOn(GameObject& robot) {
    componentOf<GroundFlyTransformation>(robot).RobotDown();
}

void DownFlyclick::actOn(GameObject& robot) {
    FlyControls& controls = componentOf<FlyControls>(robot);
    controls.FlyDown();
    // Has to follow FlyDown, which lifts the height constraint; this call writes the whole hover
    // set again. The 10 degree pitch and its flag remain, so a second click pushes again without
    // pitching further.
    controls.OnButtonUp();
}

void Flybuttonclick::reflect(TypeBuilder<Flybuttonclick>& t) {
    TransformationButton::reflect(t);
    t.method("Officrobot", &Flybuttonclick::Officrobot)
        .method("Schoolrobot", &Flybuttonclick::Schoolrobot)
        .method("Passengerrobot", &Flybuttonclick::Passengerrobot);
}

void GroundbuttonClick::reflect(TypeBuilder<GroundbuttonClick>& t) {
    TransformationButton::reflect(t);
    t.method("Officrobot", &GroundbuttonClick::Officrobot)
        .method("Schoolrobot", &GroundbuttonClick::Schoolrobot)
        .method("Passengerrobot", &GroundbuttonClick::Passengerrobot);
}

void DownFlyclick::reflect(TypeBuilder<DownFlyclick>& t) {
    TransformationButton::reflect(t);
    // The first name is spelled Officerobot here but Officrobot in the other two classes, so a
    // binding by name cannot be copied between them.
    t.method("Officerobot", &DownFlyclick::Officerobot)
        .method("Schoolrobot", &DownFlyclick::Schoolrobot)
        .method("Passengerrobot", &DownFlyclick::Passengerrobot);
}

RESCUE_REGISTER(Flybuttonclick);
RESCUE_REGISTER(GroundbuttonClick);
RESCUE_REGISTER(DownFlyclick);

}  // namespace rescue
