/*
 * Keeps the motion state of rigid bodies, whether or not a Bullet body exists for them yet.
 * Velocities are read and written directly on the Bullet body, or held in the component until
 * there is one. Forces and torques are summed in the component by kind, and applyPending hands the
 * sums to Bullet and clears them. Since the sums are in world axes and mass is already factored
 * into linear ones, only angular accelerations and velocity changes need the inertia at that
 * moment.
 */
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>

#include "platform/log.h"
#include "runtime/physics/bullet_glue.h"
#include "runtime/physics/physics_system.h"

namespace rescue {

using namespace physics;

btMatrix3x3 physics::inertiaWorld(btRigidBody& body) {
    body.updateInertiaTensor();
    const btVector3& inverse = body.getInvInertiaDiagLocal();
    // Bullet stores inverses, with 0 for an axis that cannot turn: (0.5, 0.25, 0) becomes (2, 4,
    // 0) and not a division by zero.
    const auto invert = [](btScalar v) { return v > 0 ? 1 / v : btScalar(0); };
    const btVector3 diagonal(invert(inverse.x()), invert(inverse.y()), invert(inverse.z()));
    const btMatrix3x3& basis = body.getWorldTransform().getBasis();
    // Turns the local diagonal to world axes as R * D * transpose(R); `scaled` multiplies the
    // columns, which is R * D.
    return basis.scaled(diagonal) * basis.transpose();
}

// --- body state ---------------------------------------------------------------------------

vec3 PhysicsSystem::velocity(const RigidBody& rb) const {
    // An entry can exist without a Bullet body, so both are checked before the pending value is
    // used.
    const BodyEntry* b = rb.entry_;
    return b && b->body ? toGlm(b->body->getLinearVelocity()) : rb.pendingVelocity_;
}

void PhysicsSystem::setVelocity(RigidBody& rb, vec3 v) {
    BodyEntry* b = rb.entry_;
    if (b && b->body) {
        // A velocity set on a kinematic body is dropped, not stored for later.
        if (!b->kinematic) b->body->setLinearVelocity(toBt(v));
    } else {
        rb.pendingVelocity_ = v;
    }
}

vec3 PhysicsSystem::angularVelocity(const RigidBody& rb) const {
    const BodyEntry* b = rb.entry_;
    return b && b->body ? toGlm(b->body->getAngularVelocity()) : rb.pendingAngularVelocity_;
}

void PhysicsSystem::setAngularVelocity(RigidBody& rb, vec3 w) {
    BodyEntry* b = rb.entry_;
    if (b && b->body) {
        if (!b->kinematic) b->body->setAngularVelocity(toBt(w));
    } else {
        rb.pendingAngularVelocity_ = w;
    }
}

// Forces, torques and impulses wait for the next step: they act then, under the constraint
// flags in force at that step (a climb that adds its force and then clears the frozen axis
// climbs).
void PhysicsSystem::addForce(RigidBody& rb, vec3 force, ForceMode mode) {
    // Modes that ignore mass are multiplied by it, as Bullet divides by it again: a VelocityChange
    // of 3 at mass 2 is stored as impulse 6. The mass is the one at the time of the call, and the
    // floor keeps a zero or negative mass from cancelling or reversing the push.
    const float mass = std::max(rb.mass, 1e-4f);
    switch (mode) {
        case ForceMode::Acceleration:
            rb.pendingForce_ += force * mass;
            break;
        case ForceMode::Force:
            rb.pendingForce_ += force;
            break;
        case ForceMode::VelocityChange:
            rb.pendingImpulse_ += force * mass;
            break;
        case ForceMode::Impulse:
            rb.pendingImpulse_ += force;
            break;
    }
}

void PhysicsSystem::addTorque(RigidBody& rb, vec3 torque, ForceMode mode) {
    // The four modes keep separate sums because inertia in world axes depends on the pose, which
    // may change before the step.
    switch (mode) {
        case ForceMode::Acceleration:
            rb.pendingAngularAcceleration_ += torque;
            break;
        case ForceMode::Force:
            rb.pendingTorque_ += torque;
            break;
        case ForceMode::VelocityChange:
            rb.pendingAngularVelocityChange_ += torque;
            break;
        case ForceMode::Impulse:
            rb.pendingTorqueImpulse_ += torque;
            break;
    }
}

void PhysicsSystem::applyPending(BodyEntry& b) {
    RigidBody& rb = *b.rigidBody;
    // Without a Bullet body the sums stay and wait for one. A kinematic body instead has them
    // cleared below without effect.
    if (!b.body) return;
    if (!b.kinematic) {
        // Bullet scales each by the body's linear and angular factors, the step's constraints.
        b.body->applyCentralForce(toBt(rb.pendingForce_));
        b.body->applyCentralImpulse(toBt(rb.pendingImpulse_));
        b.body->applyTorque(toBt(rb.pendingTorque_));
        b.body->applyTorqueImpulse(toBt(rb.pendingTorqueImpulse_));
        if (rb.pendingAngularAcceleration_ != vec3(0) ||
            rb.pendingAngularVelocityChange_ != vec3(0)) {
            // Multiplying by the inertia cancels the inverse inertia Bullet applies, so the body
            // gets the requested angular change whatever its shape. The tensor is worked out only
            // when one of these sums is set.
            const btMatrix3x3 inertia = inertiaWorld(*b.body);
            b.body->applyTorque(inertia * toBt(rb.pendingAngularAcceleration_));
            b.body->applyTorqueImpulse(inertia * toBt(rb.pendingAngularVelocityChange_));
        }
    }
    rb.pendingForce_ = rb.pendingImpulse_ = vec3(0);
    rb.pendingTorque_ = rb.pendingTorqueImpulse_ = vec3(0);
    rb.pendingAngularAcceleration_ = rb.pendingAngularVelocityChange_ = vec3(0);
}

void PhysicsSystem::addForceAtPosition(RigidBody& rb, vec3 force, vec3 point, ForceMode mode) {
    addForce(rb, force, mode);
    // The arm runs from the object's position to the point: a force (0, 0, 10) acting one unit
    // along x gives the torque (0, -10, 0). The mode applies to both parts.
    addTorque(rb, glm::cross(point - rb.transform().position(), force), mode);
}

void PhysicsSystem::setGravity(vec3 g) {
    gravity_ = g;
    dynamics_->setGravity(toBt(g));
    // Bullet keeps a gravity in each body, and its world passes a new one only to active bodies;
    // this loop reaches sleeping ones too. Bodies with gravity switched off are skipped.
    for (auto& b : bodies_)
        if (b->body && b->gravity) b->body->setGravity(toBt(g));
}

}  // namespace rescue
