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
    const auto invert = [](btScalar v) { return v > 0 ? 1 / v : btScalar(0); };
    const btVector3 diagonal(invert(inverse.x()), invert(inverse.y()), invert(inverse.z()));
    const btMatrix3x3& basis = body.getWorldTransform().getBasis();
    return basis.scaled(diagonal) * basis.transpose();
}

// --- body state ---------------------------------------------------------------------------

vec3 PhysicsSystem::velocity(const RigidBody& rb) const {
    const BodyEntry* b = rb.entry_;
    return b && b->body ? toGlm(b->body->getLinearVelocity()) : rb.pendingVelocity_;
}

void PhysicsSystem::setVelocity(RigidBody& rb, vec3 v) {
    BodyEntry* b = rb.entry_;
    if (b && b->body) {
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

void PhysicsSystem::addForce(RigidBody& rb, vec3 force, ForceMode mode) {
    const float mass = std::max(rb.mass, 1e-4f);
    BodyEntry* b = rb.entry_;
    btRigidBody* body = b ? b->body.get() : nullptr;
    switch (mode) {
        case ForceMode::Acceleration:
            force *= mass;
            [[fallthrough]];
        case ForceMode::Force:
            if (body)
                body->applyCentralForce(toBt(force));
            else
                rb.pendingForce_ += force;
            break;
        case ForceMode::VelocityChange:
            force *= mass;
            [[fallthrough]];
        case ForceMode::Impulse:
            if (body)
                body->applyCentralImpulse(toBt(force));
            else if (!rb.isKinematic)
                rb.pendingVelocity_ += force / mass;
            break;
    }
}

void PhysicsSystem::addTorque(RigidBody& rb, vec3 torque, ForceMode mode) {
    BodyEntry* b = rb.entry_;
    btRigidBody* body = b ? b->body.get() : nullptr;
    switch (mode) {
        case ForceMode::Acceleration:
            if (!body) {
                rb.pendingAngularAcceleration_ += torque;
                break;
            }
            torque = toGlm(inertiaWorld(*body) * toBt(torque));
            [[fallthrough]];
        case ForceMode::Force:
            if (body)
                body->applyTorque(toBt(torque));
            else
                rb.pendingTorque_ += torque;
            break;
        case ForceMode::VelocityChange:
            if (!body) {
                if (!rb.isKinematic) rb.pendingAngularVelocity_ += torque;
                break;
            }
            torque = toGlm(inertiaWorld(*body) * toBt(torque));
            [[fallthrough]];
        case ForceMode::Impulse:
            if (body)
                body->applyTorqueImpulse(toBt(torque));
            else
                rb.pendingTorqueImpulse_ += torque;
            break;
    }
}

void PhysicsSystem::addForceAtPosition(RigidBody& rb, vec3 force, vec3 point, ForceMode mode) {
    addForce(rb, force, mode);
    addTorque(rb, glm::cross(point - rb.transform().position(), force), mode);
}

void PhysicsSystem::setGravity(vec3 g) {
    gravity_ = g;
    dynamics_->setGravity(toBt(g));
    for (auto& b : bodies_)
        if (b->body && b->gravity) b->body->setGravity(toBt(g));
}

}  // namespace rescue
