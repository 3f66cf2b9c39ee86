#pragma once
// Cameras and the screen they film. Screen points are in the 1280x720 reference screen, origin at
// the bottom left, y up; their z is the depth in front of the camera along its forward axis.
#include "platform/object.h"

namespace rescue {

inline constexpr float kScreenWidth = 1280;
inline constexpr float kScreenHeight = 720;

// A camera looking along its object's forward axis (+Z), up along its +Y: perspective, or
// orthographic (parallel rays, a view `orthographicSize` × 2 units high).
class Camera : public Component {
  public:
    // Among the cameras that can film, the highest depth is the one shown.
    float depth = 0;
    // Vertical field of view in degrees (perspective).
    float fieldOfView = 60;
    bool orthographic = false;
    // Half the view's height in world units (orthographic).
    float orthographicSize = 5;
    float nearClip = 0.3f;
    float farClip = 1000;

    // The screen point of a world point; z < 0 is behind the camera.
    vec3 worldToScreen(vec3 world) const;
    // The world point at depth `screen.z` behind screen point (x, y). Perspective: depth 0 gives
    // the camera's own position. Orthographic: depth 0 is the point on the camera's plane.
    vec3 screenToWorld(vec3 screen) const;

    static void reflect(TypeBuilder<Camera>& t);
};

// The camera the scene is shown through: active in the hierarchy and enabled, the highest depth,
// ties to the later in object order. nullptr when there is none.
Camera* activeCamera();
// The first camera that can film on an object tagged "MainCamera", else activeCamera().
Camera* mainCamera();

}  // namespace rescue
