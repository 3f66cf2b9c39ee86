#pragma once
// An orbit camera around a target point: the primary pointer drags it round, Alt+Ctrl with the
// middle button or the scroll wheel zooms, and left alone it slowly starts to circle by itself.
// Its steps are fixed (0.02 per frame), not scaled by the frame time.
#include "platform/behaviour.h"

namespace rescue {

class CameraRotate : public Behaviour {
  public:
    Ref<Transform> targetObject;
    vec3 targetOffset{0};
    float averageDistance = 5;
    float maxDistance = 20;
    float minDistance = 0.6f;
    float xSpeed = 200;
    float ySpeed = 200;
    int yMinLimit = -80;
    int yMaxLimit = 80;
    int zoomSpeed = 40;
    float panSpeed = 0.3f;
    float zoomDampening = 5;
    float rotateOnOff = 1;
    float xDeg = 0;
    float yDeg = 0;
    float currentDistance = 0;
    float desiredDistance = 0;
    quat currentRotation{1, 0, 0, 0};
    quat desiredRotation{1, 0, 0, 0};
    quat rotation{1, 0, 0, 0};
    vec3 position{0};
    float idleTimer = 0;
    float idleSmooth = 0;

    // Each enabling and the start re-initialise from the camera's transform as it is then.
    void onEnable() override;
    void start() override;
    // The orbit step, after every frame update.
    void lateUpdate() override;

    // Creates "Cam Target" averageDistance in front of the camera when there is no target.
    void Init();
    // Below -360 gains 360, then above 360 loses 360, then clamped to [min, max].
    static float ClampAngle(float angle, float min, float max);

    static void reflect(TypeBuilder<CameraRotate>& t);
};

}  // namespace rescue
