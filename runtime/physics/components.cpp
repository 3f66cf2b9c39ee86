// The physics components and the Physics queries, on top of the world's PhysicsSystem.
#include "platform/physics.h"
#include "runtime/physics/physics_system.h"
#include "runtime/physics/shapes.h"

namespace rescue {

namespace {

PhysicsSystem* systemOf(const Component& c) { return PhysicsSystem::of(c.gameObject().world()); }

// The queries below have no component to find a world through, so they use the current system and
// throw std::logic_error when there is none. Component methods instead do nothing, or return a
// stored value, without a system.
PhysicsSystem& currentSystem() {
    PhysicsSystem* s = PhysicsSystem::current();
    if (!s) throw std::logic_error("no world with physics");
    return *s;
}

}  // namespace

// --- RigidBody ----------------------------------------------------------------------------

void RigidBody::reflect(TypeBuilder<RigidBody>& t) {
    t.field("mass", &RigidBody::mass)
        .field("useGravity", &RigidBody::useGravity)
        .field("isKinematic", &RigidBody::isKinematic)
        .field("constraints", &RigidBody::constraints)
        .field("drag", &RigidBody::drag)
        .field("angularDrag", &RigidBody::angularDrag);
}

// The component holds only settings and pending values; the system makes the simulated body. In a
// world without physics the call does nothing.
void RigidBody::onEnable() {
    if (PhysicsSystem* s = systemOf(*this)) s->addBody(*this);
}
void RigidBody::onDisable() {
    if (PhysicsSystem* s = systemOf(*this)) s->removeBody(*this);
}
// Disabling and destroying both end in removeBody, so it must accept a body that was already taken
// out.
void RigidBody::onDestroy() {
    if (PhysicsSystem* s = systemOf(*this)) s->removeBody(*this);
}

// With a system the answer comes from PhysicsSystem::velocity, which itself falls back to the
// pending value while no Bullet body exists.
vec3 RigidBody::velocity() const {
    PhysicsSystem* s = systemOf(*this);
    return s ? s->velocity(*this) : pendingVelocity_;
}
void RigidBody::setVelocity(vec3 v) {
    if (PhysicsSystem* s = systemOf(*this)) s->setVelocity(*this, v);
}
vec3 RigidBody::angularVelocity() const {
    PhysicsSystem* s = systemOf(*this);
    return s ? s->angularVelocity(*this) : pendingAngularVelocity_;
}
void RigidBody::setAngularVelocity(vec3 w) {
    if (PhysicsSystem* s = systemOf(*this)) s->setAngularVelocity(*this, w);
}
void RigidBody::addForce(vec3 force, ForceMode mode) {
    if (PhysicsSystem* s = systemOf(*this)) s->addForce(*this, force, mode);
}
// The force is turned to world axes with the object's rotation at the time of the call. Since
// forces wait for the next step, turning the object in between does not turn a force already
// added.
void RigidBody::addRelativeForce(vec3 force, ForceMode mode) {
    addForce(transform().rotation() * force, mode);
}
void RigidBody::addTorque(vec3 torque, ForceMode mode) {
    if (PhysicsSystem* s = systemOf(*this)) s->addTorque(*this, torque, mode);
}
// Turned to world axes at the call, as for addRelativeForce.
void RigidBody::addRelativeTorque(vec3 torque, ForceMode mode) {
    addTorque(transform().rotation() * torque, mode);
}
void RigidBody::addForceAtPosition(vec3 force, vec3 worldPoint, ForceMode mode) {
    if (PhysicsSystem* s = systemOf(*this)) s->addForceAtPosition(*this, force, worldPoint, mode);
}

// --- colliders ----------------------------------------------------------------------------

Bounds Collider::bounds() const { return shapeBounds(worldShape(*this)); }

// Searches the collider's own object first, then each parent, and returns the nearest body that is
// alive and enabled. A disabled body does not end the search: a collider under an arm with a
// disabled body and a torso with an enabled one belongs to the torso. Returns null when no such
// body is found, which leaves the collider static.
RigidBody* Collider::attachedRigidbody() const {
    for (const Transform* t = &transform(); t; t = t->parent())
        for (auto& c : t->gameObject().components())
            if (auto* rb = dynamic_cast<RigidBody*>(c.get());
                rb && rb->life()->alive && rb->isActiveAndEnabled())
                return rb;
    return nullptr;
}

void Collider::onEnable() {
    if (PhysicsSystem* s = systemOf(*this)) s->addCollider(*this);
}
// The flag tells the system whether the collider is only switched off (false) or destroyed (true).
void Collider::onDisable() {
    if (PhysicsSystem* s = systemOf(*this)) s->removeCollider(*this, false);
}
void Collider::onDestroy() {
    if (PhysicsSystem* s = systemOf(*this)) s->removeCollider(*this, true);
}

void BoxCollider::reflect(TypeBuilder<BoxCollider>& t) {
    t.field("center", &BoxCollider::center)
        .field("size", &BoxCollider::size)
        .field("isTrigger", &BoxCollider::isTrigger);
}

void SphereCollider::reflect(TypeBuilder<SphereCollider>& t) {
    t.field("center", &SphereCollider::center)
        .field("radius", &SphereCollider::radius)
        .field("isTrigger", &SphereCollider::isTrigger);
}

void CapsuleCollider::reflect(TypeBuilder<CapsuleCollider>& t) {
    t.field("center", &CapsuleCollider::center)
        .field("radius", &CapsuleCollider::radius)
        .field("height", &CapsuleCollider::height)
        .field("direction", &CapsuleCollider::direction)
        .field("isTrigger", &CapsuleCollider::isTrigger);
}

// --- joints -------------------------------------------------------------------------------

void CharacterJoint::reflect(TypeBuilder<CharacterJoint>& t) {
    t.field("connectedBody", &CharacterJoint::connectedBody);
}

// Joints follow the same pattern as bodies: made on enable, taken out on disable and again on
// destroy, so removeJoint must accept a joint that is already out.
void CharacterJoint::onEnable() {
    if (PhysicsSystem* s = systemOf(*this)) s->addJoint(*this);
}
void CharacterJoint::onDisable() {
    if (PhysicsSystem* s = systemOf(*this)) s->removeJoint(*this);
}
void CharacterJoint::onDestroy() {
    if (PhysicsSystem* s = systemOf(*this)) s->removeJoint(*this);
}

// Each concrete component type above has its own registration; Collider, their shared base, has
// none.
RESCUE_REGISTER(RigidBody);
RESCUE_REGISTER(BoxCollider);
RESCUE_REGISTER(SphereCollider);
RESCUE_REGISTER(CapsuleCollider);
RESCUE_REGISTER(CharacterJoint);

// --- queries ------------------------------------------------------------------------------

namespace Physics {

vec3 gravity() { return currentSystem().gravity(); }
void setGravity(vec3 g) { currentSystem().setGravity(g); }

// Direction and distance go on exactly as given: nothing is normalised or clamped at this level.
bool raycast(vec3 origin, vec3 direction, float maxDistance, unsigned layerMask, RaycastHit* hit,
             QueryTriggers triggers) {
    return currentSystem().raycast(origin, direction, maxDistance, layerMask, hit, triggers);
}

// Describes the query as a world-space shape, the same type colliders are turned into, so the
// system needs one overlap test for both. A negative radius counts as its size: -2 searches the
// same sphere as 2.
std::vector<Collider*> overlapSphere(vec3 center, float radius, unsigned layerMask,
                                     QueryTriggers triggers) {
    WorldShape s;
    s.kind = Collider::Kind::Sphere;
    s.center = center;
    s.radius = std::abs(radius);
    return currentSystem().overlap(s, layerMask, triggers);
}

// Extents are measured from the centre, so (1, 1, 1) searches a box two units wide on each axis.
// Negative extents are mirrored to positive ones, and the orientation is used as given.
std::vector<Collider*> overlapBox(vec3 center, vec3 halfExtents, quat orientation,
                                  unsigned layerMask, QueryTriggers triggers) {
    WorldShape s;
    s.kind = Collider::Kind::Box;
    s.center = center;
    s.rotation = orientation;
    s.half = glm::abs(halfExtents);
    return currentSystem().overlap(s, layerMask, triggers);
}

}  // namespace Physics

}  // namespace rescue
