#pragma once
// The fly, land and descend buttons of the control panel: at start each binds its own button to
// the robot of the vehicle chosen then (CurrentPlayer 1, 2 or 3), once, for good.
#include "platform/behaviour.h"

namespace rescue {

class TransformationButton : public Behaviour {
  public:
    Ref<GameObject> OfficRobot;
    Ref<GameObject> SchoolRobot;
    Ref<GameObject> PassengerRobot;

    // Adds one click listener to the Button on this object; none for another CurrentPlayer.
    void start() override;

    template <class T>
    static void reflect(TypeBuilder<T>& t) {
        t.field("OfficRobot", &TransformationButton::OfficRobot)
            .required()
            .field("SchoolRobot", &TransformationButton::SchoolRobot)
            .required()
            .field("PassengerRobot", &TransformationButton::PassengerRobot)
            .required();
    }
    static void check(const TransformationButton& self, SceneCheckReport& report);

  protected:
    // What a click does on the robot of vehicle `player` (1 to 3).
    void actFor(int player);
    virtual void actOn(GameObject& robot) = 0;
};

// Take-off.
class Flybuttonclick : public TransformationButton {
  public:
    void Officrobot() { actFor(1); }
    void Schoolrobot() { actFor(2); }
    void Passengerrobot() { actFor(3); }
    static void reflect(TypeBuilder<Flybuttonclick>& t);

  protected:
    void actOn(GameObject& robot) override;
};

// Landing.
class GroundbuttonClick : public TransformationButton {
  public:
    void Officrobot() { actFor(1); }
    void Schoolrobot() { actFor(2); }
    void Passengerrobot() { actFor(3); }
    static void reflect(TypeBuilder<GroundbuttonClick>& t);

  protected:
    void actOn(GameObject& robot) override;
};

// Descend, then freeze again at once.
class DownFlyclick : public TransformationButton {
  public:
    void Officerobot() { actFor(1); }
    void Schoolrobot() { actFor(2); }
    void Passengerrobot() { actFor(3); }
    static void reflect(TypeBuilder<DownFlyclick>& t);

  protected:
    void actOn(GameObject& robot) override;
};

}  // namespace rescue
