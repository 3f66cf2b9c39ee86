#pragma once
// Small pieces shared by the physics sources: collision groups, what a Bullet object's user
// pointer holds, and conversions between glm and Bullet.
#include <btBulletCollisionCommon.h>

#include "platform/math.h"

class btRigidBody;

namespace rescue::physics {

// Collision groups: a pair is only ever made when one side is a trigger or a body, and never
// between two static colliders.
enum Group : int {
    kStaticSolid = 1,
    kStaticTrigger = 2,
    kBodySolid = 4,
    kBodyTrigger = 8,
    kAllGroups = 15,
    kTriggerGroups = kStaticTrigger | kBodyTrigger,
};
constexpr int kUserCollider = 1;
constexpr int kUserBody = 2;
// A collider's own object may move this far before the broadphase is told.
constexpr float kFatMargin = 0.3f;
// Manifold points closer than this are touching.
constexpr float kContactDistance = 0.005f;
constexpr float kFarRay = 1e5f;

inline btVector3 toBt(vec3 v) { return {v.x, v.y, v.z}; }
inline vec3 toGlm(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline btQuaternion toBt(quat q) { return {q.x, q.y, q.z, q.w}; }
inline quat toGlm(const btQuaternion& q) { return quat(q.w(), q.x(), q.y(), q.z()); }
inline btTransform pose(vec3 p, quat q) { return btTransform(toBt(q), toBt(p)); }

// The body's inertia tensor about world axes: the inverse of the one Bullet integrates with, made
// current for the body's pose. An axis without inverse inertia (a kinematic body) gets none.
btMatrix3x3 inertiaWorld(btRigidBody& body);

inline bool isTriggerObject(const btCollisionObject* o) { return !o->hasContactResponse(); }
// The same from the proxy's group, without reading the object.
inline bool isTriggerProxy(const btBroadphaseProxy* p) {
    return (p->m_collisionFilterGroup & kTriggerGroups) != 0;
}

}  // namespace rescue::physics
