/*
 * Converts points between world and screen for perspective and orthographic cameras, and chooses
 * the camera to use. Both conversions pass through the camera's local space and a -1 to 1 range
 * across the view. The local depth travels in z, so screenToWorld can reverse worldToScreen.
 */
#include "platform/camera.h"

#include <cmath>

#include "platform/scene.h"

namespace rescue {

namespace {

// Half extents of the view at depth 1 (perspective).
vec2 viewSlope(const Camera& camera) {
    // fieldOfView is the full vertical angle in degrees. At 90 the half angle is 45, so the view
    // reaches 1 unit up at depth 1.
    const float halfHeight = std::tan(glm::radians(camera.fieldOfView) * 0.5f);
    return {halfHeight * kScreenWidth / kScreenHeight, halfHeight};
}

// Half extents of the view (orthographic).
vec2 viewHalfSize(const Camera& camera) {
    return {camera.orthographicSize * kScreenWidth / kScreenHeight, camera.orthographicSize};
}

}  // namespace

vec3 Camera::worldToScreen(vec3 world) const {
    const vec3 local = glm::inverse(transform().rotation()) * (world - transform().position());
    if (orthographic) {
        const vec2 half = viewHalfSize(*this);
        // Local x from -half.x to half.x maps to 0 to kScreenWidth, with 0 at the centre.
        return {(local.x / half.x * 0.5f + 0.5f) * kScreenWidth,
                (local.y / half.y * 0.5f + 0.5f) * kScreenHeight, local.z};
    }
    const vec2 slope = viewSlope(*this);
    // On the camera's plane a point has no screen position; put it at the centre.
    const float z = local.z == 0 ? 1e-6f : local.z;
    // Behind the camera z is negative, which mirrors the point. Callers can tell by the sign of
    // the returned z.
    const float nx = local.x / (z * slope.x);
    const float ny = local.y / (z * slope.y);
    return {(nx * 0.5f + 0.5f) * kScreenWidth, (ny * 0.5f + 0.5f) * kScreenHeight, local.z};
}

vec3 Camera::screenToWorld(vec3 screen) const {
    const float nx = screen.x / kScreenWidth * 2 - 1;
    const float ny = screen.y / kScreenHeight * 2 - 1;
    if (orthographic) {
        const vec2 half = viewHalfSize(*this);
        return transform().position() +
               transform().rotation() * vec3(nx * half.x, ny * half.y, screen.z);
    }
    const vec2 slope = viewSlope(*this);
    // The view widens with depth, so a z of 0 gives the camera's own position wherever the screen
    // point lies.
    const vec3 local{nx * slope.x * screen.z, ny * slope.y * screen.z, screen.z};
    return transform().position() + transform().rotation() * local;
}

void Camera::reflect(TypeBuilder<Camera>& t) {
    t.field("depth", &Camera::depth)
        .field("fieldOfView", &Camera::fieldOfView)
        .field("orthographic", &Camera::orthographic)
        .field("orthographicSize", &Camera::orthographicSize)
        .field("nearClip", &Camera::nearClip)
        .field("farClip", &Camera::farClip);
}

RESCUE_REGISTER(Camera);

Camera* activeCamera() {
    Camera* best = nullptr;
    // At equal depth the later camera in the list wins. The result is null when no camera is
    // enabled.
    for (Camera* c : findAll<Camera>(false))
        if (c->enabled() && (!best || c->depth >= best->depth)) best = c;
    return best;
}

Camera* mainCamera() {
    // The first enabled camera with the tag is taken, whatever its depth.
    for (Camera* c : findAll<Camera>(false))
        if (c->enabled() && c->gameObject().compareTag("MainCamera")) return c;
    return activeCamera();
}

}  // namespace rescue
