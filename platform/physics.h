#pragma once
// Rigid bodies, colliders, trigger volumes, contacts, ray casts and joints.
//
// Bodies and colliders are simulated at the fixed step, after every fixedUpdate callback. Fields
// (mass, flags, shape sizes, isTrigger) are plain members: changes made by game code take effect
// at the next physics step. A velocity set acts at once; forces, torques and impulses added
// between steps act at the next physics step, with the constraint flags in force at that step.
#include <limits>
#include <memory>
#include <vector>

#include "platform/math.h"
#include "platform/object.h"
#include "platform/ref.h"

namespace rescue {

class RigidBody;
struct BodyEntry;
struct ColliderEntry;

// Axis-aligned box in world space.
struct Bounds {
    vec3 min{0};
    vec3 max{0};

    vec3 center() const { return (min + max) * 0.5f; }
    vec3 extents() const { return (max - min) * 0.5f; }
    vec3 size() const { return max - min; }
    // Inclusive of the faces.
    bool contains(vec3 p) const {
        return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y && p.z >= min.z &&
               p.z <= max.z;
    }
    bool intersects(const Bounds& o) const {
        return min.x <= o.max.x && max.x >= o.min.x && min.y <= o.max.y && max.y >= o.min.y &&
               min.z <= o.max.z && max.z >= o.min.z;
    }
};

// Rigid-body constraint flags (RigidBody::constraints), world axes.
namespace Freeze {
inline constexpr int None = 0;
inline constexpr int PositionX = 2;
inline constexpr int PositionY = 4;
inline constexpr int PositionZ = 8;
inline constexpr int Position = PositionX | PositionY | PositionZ;  // 14
inline constexpr int RotationX = 16;
inline constexpr int RotationY = 32;
inline constexpr int RotationZ = 64;
inline constexpr int Rotation = RotationX | RotationY | RotationZ;  // 112
inline constexpr int All = Position | Rotation;                     // 126
// Freeze position Y and every rotation axis: a hovering vehicle (116).
inline constexpr int HoverSet = PositionY | Rotation;
}  // namespace Freeze

enum class ForceMode {
    Force,           // continuous, acts over one fixed step: dv = F / m * dt
    Impulse,         // at once: dv = F / m
    VelocityChange,  // at once, ignoring mass: dv = F
    Acceleration,    // continuous, ignoring mass: dv = F * dt
};

// A body simulated by the physics. Colliders on its object and below it in the hierarchy (down to
// another rigid body) are its shape. Its transform follows the simulation after each step; a
// transform set by game code moves the body there (a teleport that keeps the velocity).
class RigidBody : public Component {
  public:
    float mass = 1;
    bool useGravity = true;
    // Moved only by its transform; forces and contacts do not push it.
    bool isKinematic = false;
    // Freeze:: flags; a frozen position axis keeps its value while the others move.
    int constraints = Freeze::None;
    // Linear and angular damping per second.
    float drag = 0;
    float angularDrag = 0.05f;

    vec3 velocity() const;
    void setVelocity(vec3 v);
    // Radians per second about world axes.
    vec3 angularVelocity() const;
    void setAngularVelocity(vec3 w);

    void addForce(vec3 force, ForceMode mode = ForceMode::Force);
    // The force in the body's local space.
    void addRelativeForce(vec3 force, ForceMode mode = ForceMode::Force);
    void addTorque(vec3 torque, ForceMode mode = ForceMode::Force);
    void addRelativeTorque(vec3 torque, ForceMode mode = ForceMode::Force);
    // A force at a world point: pushes and turns the body.
    void addForceAtPosition(vec3 force, vec3 worldPoint, ForceMode mode = ForceMode::Force);

    vec3 position() const { return transform().position(); }
    quat rotation() const { return transform().rotation(); }
    // Moves the body to a pose (as setting its transform does).
    void movePosition(vec3 worldPosition) { transform().setPosition(worldPosition); }
    void moveRotation(quat worldRotation) { transform().setRotation(worldRotation); }

    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

    static void reflect(TypeBuilder<RigidBody>& t);

  private:
    friend class PhysicsSystem;
    // Velocity held until the body enters the simulation.
    vec3 pendingVelocity_{0}, pendingAngularVelocity_{0};
    // Forces, torques and impulses held until the next physics step. Angular accelerations and
    // velocity changes become torques there, with the body's inertia at that step.
    vec3 pendingForce_{0}, pendingImpulse_{0}, pendingTorque_{0}, pendingTorqueImpulse_{0};
    vec3 pendingAngularAcceleration_{0}, pendingAngularVelocityChange_{0};
    BodyEntry* entry_ = nullptr;  // set while the body is in the simulation
};

// Base of every collider. `enabled` is the component's own flag (setEnabled). A collider with no
// rigid body on its object or above it is static. Triggers report overlaps instead of colliding.
//
// Trigger callbacks (onTriggerEnter/Stay/Exit) go, at each physics step, to the enabled
// components of both colliders' objects and of their bodies' objects, for pairs where at least
// one side has a rigid body: enters, then stays, then exits, each in object order. A collider
// disabled or hidden leaves at the next step; a destroyed one at once (its partners hear of it
// while it still exists). A scene load drops the old scene's overlaps without callbacks.
// onCollisionEnter comes once when two solid colliders start touching and one has a dynamic body.
class Collider : public Component {
  public:
    bool isTrigger = false;

    // World-space box around the oriented shape, no margin.
    Bounds bounds() const;
    // The rigid body this collider belongs to (on its object or the nearest above it), or null.
    RigidBody* attachedRigidbody() const;

    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

    // The shape in the collider's object space before scale: the runtime builds from this.
    enum class Kind { Box, Sphere, Capsule };
    virtual Kind kind() const = 0;
    virtual vec3 localCenter() const = 0;

  private:
    friend class PhysicsSystem;
    ColliderEntry* entry_ = nullptr;  // set while the collider is registered with the physics
};

class BoxCollider : public Collider {
  public:
    vec3 center{0};
    vec3 size{1};

    Kind kind() const override { return Kind::Box; }
    vec3 localCenter() const override { return center; }

    static void reflect(TypeBuilder<BoxCollider>& t);
    // Sizes above 0 and centres within any level's size.
    static void check(const BoxCollider& self, SceneCheckReport& report);
};

class SphereCollider : public Collider {
  public:
    vec3 center{0};
    float radius = 0.5f;

    Kind kind() const override { return Kind::Sphere; }
    vec3 localCenter() const override { return center; }

    static void reflect(TypeBuilder<SphereCollider>& t);
    // Sizes above 0 and centres within any level's size.
    static void check(const SphereCollider& self, SceneCheckReport& report);
};

// A capsule along a local axis: 0 = X, 1 = Y, 2 = Z. `height` is end to end, caps included.
class CapsuleCollider : public Collider {
  public:
    vec3 center{0};
    float radius = 0.5f;
    float height = 2;
    int direction = 1;

    Kind kind() const override { return Kind::Capsule; }
    vec3 localCenter() const override { return center; }

    static void reflect(TypeBuilder<CapsuleCollider>& t);
    // Sizes above 0 and centres within any level's size.
    static void check(const CapsuleCollider& self, SceneCheckReport& report);
};

// A ball joint holding this object's rigid body at the joint's position to `connectedBody`, or to
// that point in the world when there is no connected body. Needs a rigid body on its own object.
// The two joined bodies do not collide with each other.
class CharacterJoint : public Component {
  public:
    Ref<RigidBody> connectedBody;

    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

    static void reflect(TypeBuilder<CharacterJoint>& t);
};

struct ContactPoint {
    vec3 point{0};
    vec3 normal{0};  // points from the other collider towards this one
    float separation = 0;
};

// What onCollisionEnter receives: the other side of a new contact.
struct Collision {
    Ref<Collider> collider;      // the other collider
    Ref<RigidBody> rigidbody;    // its body, empty for a static collider
    Ref<GameObject> gameObject;  // the other collider's object
    vec3 relativeVelocity{0};    // of the other body relative to this one
    std::vector<ContactPoint> contacts;

    Transform& transform() const { return gameObject->transform(); }
};

struct RaycastHit {
    float distance = 0;
    vec3 point{0};
    vec3 normal{0};
    Ref<Collider> collider;
    Ref<RigidBody> rigidbody;
    Ref<GameObject> gameObject;

    Transform& transform() const { return gameObject->transform(); }
};

enum class QueryTriggers { Ignore, Collide };

namespace Physics {
inline constexpr unsigned kAllLayers = 0xffffffffu;
inline constexpr float kInfinity = std::numeric_limits<float>::infinity();

vec3 gravity();
void setGravity(vec3 g);

// The nearest collider along the ray whose object's layer bit is set in `layerMask` (bit k = layer
// k). Trigger colliders are ignored unless `triggers` is Collide. Fills `hit` when given.
bool raycast(vec3 origin, vec3 direction, float maxDistance = kInfinity,
             unsigned layerMask = kAllLayers, RaycastHit* hit = nullptr,
             QueryTriggers triggers = QueryTriggers::Ignore);
// Colliders overlapping a sphere or an oriented box, in object order.
std::vector<Collider*> overlapSphere(vec3 center, float radius, unsigned layerMask = kAllLayers,
                                     QueryTriggers triggers = QueryTriggers::Ignore);
std::vector<Collider*> overlapBox(vec3 center, vec3 halfExtents,
                                  quat orientation = quat(1, 0, 0, 0),
                                  unsigned layerMask = kAllLayers,
                                  QueryTriggers triggers = QueryTriggers::Ignore);
}  // namespace Physics

}  // namespace rescue
