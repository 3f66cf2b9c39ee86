#pragma once
// The vehicle and walker controllers of the platform: an arcade car driven from the "Vertical" and
// "Horizontal" axes, and a third-person walker driven from a camera-relative stick.
#include <string>

#include "platform/object.h"

namespace rescue {

// Drives its object's RigidBody like a car: throttle, brake and reverse from `throttleAxis`,
// steering from `steeringAxis`. It drives only while both `engineRunning` and `controlEnabled`
// are set; otherwise the car rolls to a stop. A kinematic body is left alone.
class CarController : public Component {
  public:
    bool engineRunning = true;
    bool controlEnabled = true;
    // The chase camera of this car; while `chaseCamera` is set it is kept behind and above the car.
    Ref<Transform> followCamera;
    bool chaseCamera = true;

    std::string throttleAxis = "Vertical";
    std::string steeringAxis = "Horizontal";
    float maxSpeed = 20;        // units per second, forwards
    float maxReverseSpeed = 6;  // units per second, backwards
    float acceleration = 8;     // units per second², at full throttle
    float brakeDeceleration = 16;
    float rollingDeceleration = 2.5f;  // coasting, no throttle
    float steeringAngle = 30;          // degrees of the front wheels at full lock
    float wheelBase = 2.5f;            // front to rear axle; the shorter, the tighter it turns
    float grip = 8;                    // how fast sideways sliding dies out, per second

    float cameraDistance = 8;
    float cameraHeight = 3.5f;
    float cameraDamping = 5;  // per second; higher follows more tightly

    bool driving() const { return engineRunning && controlEnabled; }
    // Forward speed along the car's heading (negative when reversing).
    float forwardSpeed() const;

    void fixedUpdate() override;
    void lateUpdate() override;

    static void reflect(TypeBuilder<CarController>& t);

  private:
};

// A third-person walker: moves towards the direction it is given at `moveSpeed` and turns to face
// it at `turnSpeed` degrees per second. With a non-kinematic RigidBody it sets the body's
// sideways velocity (gravity keeps acting); without one it moves its transform.
class WalkingController : public Component {
  public:
    float moveSpeed = 3;
    float turnSpeed = 540;

    // World direction, length up to 1 (longer is cut to 1); zero stands still.
    void move(vec3 direction);
    vec3 moveDirection() const { return direction_; }

    void fixedUpdate() override;
    void update() override;
    void onDisable() override;

    static void reflect(TypeBuilder<WalkingController>& t);

  private:
    void turn(float dt);
    vec3 direction_{0};
};

// Feeds the WalkingController on its object from two input axes, relative to the heading of the
// active camera (world X and Z when there is none). Disabled, it stops feeding and the walker
// stands still.
class WalkingInput : public Component {
  public:
    std::string horizontalAxis = "Horizontal";
    std::string verticalAxis = "Vertical";

    // The move the axes give now.
    vec3 desiredMove() const;

    void update() override;
    void onDisable() override;

    static void reflect(TypeBuilder<WalkingInput>& t);

  private:
};

}  // namespace rescue
