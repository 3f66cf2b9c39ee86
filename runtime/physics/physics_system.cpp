#include "runtime/physics/physics_system.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>

#include "platform/log.h"

namespace rescue {

namespace {

// Collision groups: a pair is only ever made when one side is a trigger or a body, and never
// between two static colliders.
enum Group : int {
    kStaticSolid = 1,
    kStaticTrigger = 2,
    kBodySolid = 4,
    kBodyTrigger = 8,
    kAllGroups = 15,
};
constexpr int kUserCollider = 1;
constexpr int kUserBody = 2;
// A collider's own object may move this far before the broadphase is told.
constexpr float kFatMargin = 0.3f;
// Manifold points closer than this are touching.
constexpr float kContactDistance = 0.005f;
constexpr float kFarRay = 1e5f;

btVector3 toBt(vec3 v) { return {v.x, v.y, v.z}; }
vec3 toGlm(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
btQuaternion toBt(quat q) { return {q.x, q.y, q.z, q.w}; }
quat toGlm(const btQuaternion& q) { return quat(q.w(), q.x(), q.y(), q.z()); }
btTransform pose(vec3 p, quat q) { return btTransform(toBt(q), toBt(p)); }

bool isTriggerObject(const btCollisionObject* o) { return !o->hasContactResponse(); }

// Trigger pairs are found by the overlap test after the step, so Bullet skips their narrow
// phase; so too pairs that can never respond (static or kinematic on both sides).
void nearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher,
                  const btDispatcherInfo& info) {
    auto* a = static_cast<btCollisionObject*>(pair.m_pProxy0->m_clientObject);
    auto* b = static_cast<btCollisionObject*>(pair.m_pProxy1->m_clientObject);
    if (isTriggerObject(a) || isTriggerObject(b)) return;
    if (a->isStaticOrKinematicObject() && b->isStaticOrKinematicObject()) return;
    PhysicsSystem::refresh(a);
    PhysicsSystem::refresh(b);
    btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
}

bool lessBySeq(const PhysicsSystem::Pair& x, const PhysicsSystem::Pair& y) {
    if (x.a->seq != y.a->seq) return x.a->seq < y.a->seq;
    return x.b->seq < y.b->seq;
}

Bounds expanded(const Bounds& b, float by) { return {b.min - vec3(by), b.max + vec3(by)}; }
bool encloses(const Bounds& outer, const Bounds& inner) {
    return glm::all(glm::lessThanEqual(outer.min, inner.min)) &&
           glm::all(glm::greaterThanEqual(outer.max, inner.max));
}

float bulletDamping(float drag, float dt) {
    // Our drag slows by 1 / (1 + drag dt) each step; Bullet's damping by (1 - d)^dt.
    if (drag <= 0 || dt <= 0) return 0;
    return std::clamp(1.0f - std::pow(1.0f + drag * dt, -1.0f / dt), 0.0f, 1.0f);
}

const bool registered = registerSystem([](World& w) { return std::make_unique<PhysicsSystem>(w); });

}  // namespace

PhysicsSystem::PhysicsSystem(World& world) : world_(world) {
    configuration_ = std::make_unique<btDefaultCollisionConfiguration>();
    dispatcher_ = std::make_unique<btCollisionDispatcher>(configuration_.get());
    dispatcher_->setNearCallback(nearCallback);
    broadphase_ = std::make_unique<btDbvtBroadphase>();
    solver_ = std::make_unique<btSequentialImpulseConstraintSolver>();
    dynamics_ = std::make_unique<btDiscreteDynamicsWorld>(dispatcher_.get(), broadphase_.get(),
                                                          solver_.get(), configuration_.get());
    dynamics_->setGravity(toBt(gravity_));
    // Static colliders are moved by hand; Bullet updates only the bodies' boxes.
    dynamics_->setForceUpdateAllAabbs(false);
    (void)registered;
}

PhysicsSystem::~PhysicsSystem() {
    for (auto& j : joints_)
        if (j->constraint) dynamics_->removeConstraint(j->constraint.get());
    for (auto& b : bodies_) {
        if (b->inWorld) dynamics_->removeRigidBody(b->body.get());
        b->rigidBody->entry_ = nullptr;
    }
    for (auto& c : colliders_)
        if (c->object) removeStandalone(*c);
    joints_.clear();
    bodies_.clear();
    colliders_.clear();
    dynamics_.reset();
}

PhysicsSystem* PhysicsSystem::current() {
    World* w = World::currentOrNull();
    return w ? w->system<PhysicsSystem>() : nullptr;
}

// --- registration of components -----------------------------------------------------------

ColliderEntry* PhysicsSystem::entryOf(const Collider& c) const {
    auto it = colliderIndex_.find(&c);
    return it == colliderIndex_.end() ? nullptr : it->second;
}

BodyEntry* PhysicsSystem::entryOf(const RigidBody& rb) const {
    auto it = bodyIndex_.find(&rb);
    return it == bodyIndex_.end() ? nullptr : it->second;
}

BodyEntry* PhysicsSystem::ownerOf(const Collider& c) const {
    for (const Transform* t = &c.transform(); t; t = t->parent())
        for (auto& component : t->gameObject().components())
            if (auto* rb = dynamic_cast<RigidBody*>(component.get()))
                if (BodyEntry* b = entryOf(*rb)) return b;
    return nullptr;
}

void PhysicsSystem::addBody(RigidBody& rb) {
    if (entryOf(rb)) return;
    auto e = std::make_unique<BodyEntry>();
    e->rigidBody = &rb;
    e->seq = nextSeq_++;
    rb.entry_ = e.get();
    bodyIndex_[&rb] = e.get();
    bodies_.push_back(std::move(e));
    structureDirty_ = true;
}

void PhysicsSystem::removeBody(RigidBody& rb) {
    BodyEntry* b = entryOf(rb);
    if (!b) return;
    for (auto& j : joints_)
        if (j->own == b || j->connected == b) {
            if (j->constraint) dynamics_->removeConstraint(j->constraint.get());
            j->constraint.reset();
            j->own = j->connected = nullptr;
            j->built = false;
        }
    // Keep the motion for when the body comes back.
    if (b->body) {
        rb.pendingVelocity_ = toGlm(b->body->getLinearVelocity());
        rb.pendingAngularVelocity_ = toGlm(b->body->getAngularVelocity());
    }
    const std::vector<ColliderEntry*> owned = [&] {
        std::vector<ColliderEntry*> all = b->solids;
        all.insert(all.end(), b->triggers.begin(), b->triggers.end());
        return all;
    }();
    for (ColliderEntry* c : owned) unplace(*c);
    if (b->inWorld) removeFromWorld(*b);
    rb.entry_ = nullptr;
    bodyIndex_.erase(&rb);
    std::erase_if(bodies_, [b](const std::unique_ptr<BodyEntry>& p) { return p.get() == b; });
    structureDirty_ = true;
}

void PhysicsSystem::addCollider(Collider& c) {
    if (entryOf(c)) return;
    auto e = std::make_unique<ColliderEntry>();
    e->collider = &c;
    e->seq = nextSeq_++;
    e->slot = colliders_.size();
    colliderIndex_[&c] = e.get();
    colliders_.push_back(std::move(e));
}

void PhysicsSystem::removeCollider(Collider& c, bool destroyed) {
    if (ColliderEntry* e = entryOf(c)) {
        dropPairsOf(*e);
        unplace(*e);
        colliderIndex_.erase(&c);
        // Swap with the last: thousands of colliders go at once when a scene unloads.
        const std::size_t slot = e->slot;
        std::swap(colliders_[slot], colliders_.back());
        colliders_[slot]->slot = slot;
        // Events being sent may still point at the entry: it goes after them.
        if (dispatching_) retired_.push_back(std::move(colliders_.back()));
        colliders_.pop_back();
    }
    if (destroyed) flushDestroyExits(&c);
}

void PhysicsSystem::addJoint(CharacterJoint& j) {
    for (auto& e : joints_)
        if (e->joint == &j) return;
    auto e = std::make_unique<JointEntry>();
    e->joint = &j;
    joints_.push_back(std::move(e));
}

void PhysicsSystem::removeJoint(CharacterJoint& j) {
    std::erase_if(joints_, [&](const std::unique_ptr<JointEntry>& e) {
        if (e->joint != &j) return false;
        if (e->constraint) dynamics_->removeConstraint(e->constraint.get());
        return true;
    });
}

void PhysicsSystem::sceneUnloading() {
    // The old scene's objects go without exit callbacks.
    unloading_ = true;
    pendingExits_.clear();
}

// --- placing colliders in Bullet ----------------------------------------------------------

void PhysicsSystem::place(ColliderEntry& e, BodyEntry* owner) {
    Collider& c = *e.collider;
    e.shape = worldShape(c);
    e.trigger = c.isTrigger;
    e.body = owner;
    e.lastParent = c.transform().parent();
    e.btShape = makeBulletShape(e.shape);
    e.placed = true;
    if (owner && !e.trigger) {
        owner->solids.push_back(&e);
        owner->compoundDirty = true;
        return;
    }
    if (owner) owner->triggers.push_back(&e);
    e.object.emplace();
    e.standalone = true;
    e.object->setCollisionShape(e.btShape.get());
    e.object->setWorldTransform(pose(e.shape.center, e.shape.rotation));
    e.object->setUserPointer(&e);
    e.object->setUserIndex(kUserCollider);
    e.object->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT |
                                (e.trigger ? btCollisionObject::CF_NO_CONTACT_RESPONSE : 0));
    // Sleeping static objects are left out of Bullet's per-step box updates.
    e.object->forceActivationState(ISLAND_SLEEPING);
    const int group = owner ? kBodyTrigger : (e.trigger ? kStaticTrigger : kStaticSolid);
    const int mask = owner ? kAllGroups : (kBodySolid | kBodyTrigger);
    addStandalone(e, group, mask);
}

// Colliders' own objects live in the broadphase only, not in Bullet's object list: its per-step
// passes over every object then see just the bodies. Contacts and ray casts reach them through
// their broadphase proxies all the same.
void PhysicsSystem::addStandalone(ColliderEntry& e, int group, int mask) {
    e.fatBounds = expanded(shapeBounds(e.shape), kFatMargin);
    e.object->setBroadphaseHandle(broadphase_->createProxy(
        toBt(e.fatBounds.min), toBt(e.fatBounds.max), e.btShape->getShapeType(), &*e.object, group,
        mask, dispatcher_.get()));
}

void PhysicsSystem::removeStandalone(ColliderEntry& e) {
    btBroadphaseProxy* proxy = e.object->getBroadphaseHandle();
    broadphase_->getOverlappingPairCache()->cleanProxyFromPairs(proxy, dispatcher_.get());
    broadphase_->destroyProxy(proxy, dispatcher_.get());
    e.object->setBroadphaseHandle(nullptr);
}

void PhysicsSystem::unplace(ColliderEntry& e) {
    if (!e.placed) return;
    if (e.object) {
        removeStandalone(e);
        e.object.reset();
        e.standalone = false;
    }
    if (BodyEntry* b = e.body) {
        if (std::erase(b->solids, &e)) {
            if (b->compound) b->compound->removeChildShape(e.btShape.get());
            b->compoundDirty = true;
        }
        std::erase(b->triggers, &e);
    }
    e.body = nullptr;
    e.btShape.reset();
    e.placed = false;
}

void PhysicsSystem::addToWorld(BodyEntry& b) {
    if (b.inWorld) return;
    // A kinematic body without solids gives Bullet nothing to do: its triggers are objects of
    // their own, and joints read its pose without it being in the world.
    if (b.kinematic && b.solids.empty()) return;
    // A body without solid colliders touches nothing: it stays out of the broadphase pairs.
    dynamics_->addRigidBody(b.body.get(), kBodySolid, b.solids.empty() ? 0 : kAllGroups);
    b.inWorld = true;
}

void PhysicsSystem::removeFromWorld(BodyEntry& b) {
    if (!b.inWorld) return;
    dynamics_->removeRigidBody(b.body.get());
    b.inWorld = false;
}

void PhysicsSystem::rebuildCompound(BodyEntry& b) {
    b.compoundDirty = false;
    std::sort(b.solids.begin(), b.solids.end(),
              [](const ColliderEntry* x, const ColliderEntry* y) { return x->seq < y->seq; });
    const Transform& t = b.rigidBody->transform();
    const vec3 bodyPosition = t.position();
    const quat bodyRotation = t.rotation();
    const quat inverse = glm::inverse(bodyRotation);
    auto compound = std::make_unique<btCompoundShape>(true, static_cast<int>(b.solids.size()));
    for (ColliderEntry* c : b.solids) {
        c->shape = worldShape(*c->collider);
        c->relPosition = inverse * (c->shape.center - bodyPosition);
        c->relRotation = inverse * c->shape.rotation;
        compound->addChildShape(pose(c->relPosition, c->relRotation), c->btShape.get());
    }
    const bool created = !b.body;
    if (created) {
        btRigidBody::btRigidBodyConstructionInfo info(1, nullptr, compound.get());
        b.body = std::make_unique<btRigidBody>(info);
        b.body->setUserPointer(&b);
        b.body->setUserIndex(kUserBody);
        b.body->forceActivationState(DISABLE_DEACTIVATION);
        b.body->setFlags(b.body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
        const btTransform p = pose(bodyPosition, bodyRotation);
        b.body->setWorldTransform(p);
        b.body->setInterpolationWorldTransform(p);
        b.lastPosition = bodyPosition;
        b.lastRotation = bodyRotation;
    } else {
        removeFromWorld(b);
        b.body->setCollisionShape(compound.get());
    }
    b.compound = std::move(compound);
    b.mass = -1;  // the inertia depends on the shape
    applySettings(b);
    addToWorld(b);
    if (created) {
        // What game code did to the body before it entered the simulation.
        RigidBody& rb = *b.rigidBody;
        if (!b.kinematic) {
            b.body->setLinearVelocity(toBt(rb.pendingVelocity_) * b.body->getLinearFactor());
            b.body->setAngularVelocity(toBt(rb.pendingAngularVelocity_) *
                                       b.body->getAngularFactor());
            b.body->applyCentralForce(toBt(rb.pendingForce_));
            b.body->applyTorque(toBt(rb.pendingTorque_));
            b.body->applyTorqueImpulse(toBt(rb.pendingTorqueImpulse_));
        }
        rb.pendingVelocity_ = rb.pendingAngularVelocity_ = vec3(0);
        rb.pendingForce_ = rb.pendingTorque_ = rb.pendingTorqueImpulse_ = vec3(0);
    }
}

void PhysicsSystem::applySettings(BodyEntry& b) {
    RigidBody& rb = *b.rigidBody;
    btRigidBody& body = *b.body;
    const float mass = std::max(rb.mass, 1e-4f);
    if (mass != b.mass || rb.isKinematic != b.kinematic) {
        const bool kinematicChanged = rb.isKinematic != b.kinematic;
        // Bullet keeps static, kinematic and dynamic bodies apart: change flags outside the world.
        if (kinematicChanged) removeFromWorld(b);
        b.mass = mass;
        b.kinematic = rb.isKinematic;
        if (b.kinematic) {
            body.setCollisionFlags(body.getCollisionFlags() |
                                   btCollisionObject::CF_KINEMATIC_OBJECT);
            body.setMassProps(0, btVector3(0, 0, 0));
            body.setLinearVelocity(btVector3(0, 0, 0));
            body.setAngularVelocity(btVector3(0, 0, 0));
        } else {
            body.setCollisionFlags(body.getCollisionFlags() &
                                   ~btCollisionObject::CF_KINEMATIC_OBJECT);
            btVector3 inertia(mass / 6, mass / 6, mass / 6);  // a unit cube when there is no shape
            if (b.compound && b.compound->getNumChildShapes() > 0)
                b.compound->calculateLocalInertia(mass, inertia);
            body.setMassProps(mass, inertia);
        }
        body.updateInertiaTensor();
        if (kinematicChanged) addToWorld(b);
        b.constraints = -1;  // factors and gravity are set afresh
    }
    if (rb.constraints != b.constraints || rb.useGravity != b.gravity) {
        b.constraints = rb.constraints;
        b.gravity = rb.useGravity;
        const int f = rb.constraints;
        const btVector3 linear(f & Freeze::PositionX ? 0 : 1, f & Freeze::PositionY ? 0 : 1,
                               f & Freeze::PositionZ ? 0 : 1);
        const btVector3 angular(f & Freeze::RotationX ? 0 : 1, f & Freeze::RotationY ? 0 : 1,
                                f & Freeze::RotationZ ? 0 : 1);
        body.setLinearFactor(linear);
        body.setAngularFactor(angular);
        body.setLinearVelocity(body.getLinearVelocity() * linear);
        body.setAngularVelocity(body.getAngularVelocity() * angular);
        body.setGravity(rb.useGravity ? toBt(gravity_) : btVector3(0, 0, 0));
    }
    if (rb.drag != b.drag || rb.angularDrag != b.angularDrag) {
        b.drag = rb.drag;
        b.angularDrag = rb.angularDrag;
        const float dt = static_cast<float>(world_.settings().fixedStep);
        body.setDamping(bulletDamping(rb.drag, dt), bulletDamping(rb.angularDrag, dt));
    }
}

void PhysicsSystem::syncBodyPose(BodyEntry& b) {
    const Transform& t = b.rigidBody->transform();
    const vec3 position = t.position();
    const quat rotation = t.rotation();
    btRigidBody& body = *b.body;
    if (position != b.lastPosition || rotation != b.lastRotation) {
        const btTransform p = pose(position, rotation);
        body.setWorldTransform(p);
        // A kinematic body keeps its previous pose so Bullet derives its motion from the move.
        if (!b.kinematic) body.setInterpolationWorldTransform(p);
        b.lastPosition = position;
        b.lastRotation = rotation;
        if (b.inWorld) dynamics_->updateSingleAabb(&body);
    }
    // Solids that moved or changed size within the body.
    const quat inverse = glm::inverse(rotation);
    bool childMoved = false;
    for (std::size_t i = 0; i < b.solids.size(); ++i) {
        ColliderEntry& c = *b.solids[i];
        const WorldShape s = worldShape(*c.collider);
        if (!s.sameSize(c.shape)) {
            c.shape = s;
            c.btShape = makeBulletShape(s);
            b.compoundDirty = true;
            continue;
        }
        c.shape = s;
        const vec3 relPosition = inverse * (s.center - position);
        const quat relRotation = inverse * s.rotation;
        if (glm::any(glm::greaterThan(glm::abs(relPosition - c.relPosition), vec3(1e-5f))) ||
            angleBetween(relRotation, c.relRotation) > 1e-3f) {
            c.relPosition = relPosition;
            c.relRotation = relRotation;
            if (!b.compoundDirty)
                b.compound->updateChildTransform(static_cast<int>(i),
                                                 pose(relPosition, relRotation), false);
            childMoved = true;
        }
    }
    if (b.compoundDirty) {
        rebuildCompound(b);
    } else if (childMoved) {
        b.compound->recalculateLocalAabb();
        if (b.inWorld) dynamics_->updateSingleAabb(&body);
    }
}

void PhysicsSystem::refresh(const btCollisionObject* o) {
    if (o->getUserIndex() != kUserCollider) return;
    auto* e = static_cast<ColliderEntry*>(o->getUserPointer());
    if (!e->transformStale) return;
    e->transformStale = false;
    e->object->setWorldTransform(pose(e->shape.center, e->shape.rotation));
}

void PhysicsSystem::moveObject(ColliderEntry& e, const WorldShape& s) {
    // Only contacts with bodies and ray casts read the pose, so it is written when they do.
    e.transformStale = true;
    const Bounds b = shapeBounds(s);
    if (!encloses(e.fatBounds, b)) {
        e.fatBounds = expanded(b, kFatMargin);
        broadphase_->setAabb(e.object->getBroadphaseHandle(), toBt(e.fatBounds.min),
                             toBt(e.fatBounds.max), dispatcher_.get());
    }
}

void PhysicsSystem::syncStandalone(ColliderEntry& e) {
    const WorldShape s = worldShape(*e.collider);
    e.shapeStamp = stepCount_;
    // Nothing moved and nothing resized: the usual case for scenery.
    if (s.sameSize(e.shape) && s.center == e.shape.center && s.rotation == e.shape.rotation) return;
    if (!s.sameSize(e.shape)) {
        // A new size needs a new shape, and Bullet wants the object out while it changes.
        const int group = e.object->getBroadphaseHandle()->m_collisionFilterGroup;
        const int mask = e.object->getBroadphaseHandle()->m_collisionFilterMask;
        removeStandalone(e);
        e.btShape = makeBulletShape(s);
        e.object->setCollisionShape(e.btShape.get());
        e.shape = s;
        e.transformStale = true;
        addStandalone(e, group, mask);
        return;
    }
    e.shape = s;
    moveObject(e, s);
}

void PhysicsSystem::syncJoints() {
    for (auto& j : joints_) {
        CharacterJoint& joint = *j->joint;
        RigidBody* ownBody = joint.gameObject().getComponent<RigidBody>();
        BodyEntry* own = ownBody ? entryOf(*ownBody) : nullptr;
        RigidBody* other = joint.connectedBody.tryGet();
        BodyEntry* connected = other ? entryOf(*other) : nullptr;
        if (j->built && own == j->own && connected == j->connected) continue;
        if (j->constraint) dynamics_->removeConstraint(j->constraint.get());
        j->constraint.reset();
        j->own = own;
        j->connected = connected;
        j->built = true;
        if (!own || !own->body) {
            Log::error(joint.name(), "/CharacterJoint: no rigid body on its object");
            continue;
        }
        const btVector3 pivotInOwn(0, 0, 0);
        if (connected && connected->body && connected != own) {
            const btVector3 world = own->body->getWorldTransform() * pivotInOwn;
            const btVector3 pivotInOther = connected->body->getWorldTransform().inverse() * world;
            j->constraint = std::make_unique<btPoint2PointConstraint>(*own->body, *connected->body,
                                                                      pivotInOwn, pivotInOther);
        } else {
            j->constraint = std::make_unique<btPoint2PointConstraint>(*own->body, pivotInOwn);
        }
        dynamics_->addConstraint(j->constraint.get(), true);
    }
}

void PhysicsSystem::syncBefore() {
    // One pass over the colliders: ownership is looked up again for all of them when a body came
    // or went, otherwise only where a collider's parent or trigger flag changed.
    const bool allOwners = structureDirty_;
    structureDirty_ = false;
    for (auto& e : colliders_) {
        Collider& c = *e->collider;
        Transform* parent = c.transform().parent();
        if (allOwners || !e->placed || c.isTrigger != e->trigger || parent != e->lastParent) {
            BodyEntry* owner = ownerOf(c);
            if (!e->placed || owner != e->body || c.isTrigger != e->trigger) {
                unplace(*e);
                place(*e, owner);
            }
            e->lastParent = parent;
        }
        if (e->standalone) syncStandalone(*e);
    }
    for (auto& b : bodies_) {
        if (!b->body || b->compoundDirty) rebuildCompound(*b);
        applySettings(*b);
        syncBodyPose(*b);
    }
    syncJoints();
}

void PhysicsSystem::syncAfter() {
    for (auto& b : bodies_) {
        if (b->kinematic || !b->inWorld) continue;
        btRigidBody& body = *b->body;
        btTransform t = body.getWorldTransform();
        vec3 position = toGlm(t.getOrigin());
        quat rotation = toGlm(t.getRotation());
        const int f = b->constraints;
        // Frozen axes hold exactly what they had before the step.
        if (f & Freeze::Position) {
            btVector3 v = body.getLinearVelocity();
            for (int axis = 0; axis < 3; ++axis)
                if (f & (Freeze::PositionX << axis)) {
                    position[axis] = b->stepStartPosition[axis];
                    v[axis] = 0;
                }
            body.setLinearVelocity(v);
        }
        if ((f & Freeze::Rotation) == Freeze::Rotation) {
            rotation = b->stepStartRotation;
            body.setAngularVelocity(btVector3(0, 0, 0));
        }
        if (f & (Freeze::Position | Freeze::Rotation)) {
            t = pose(position, rotation);
            body.setWorldTransform(t);
            body.setInterpolationWorldTransform(t);
        }
        Transform& tr = b->rigidBody->transform();
        tr.setPosition(position);
        tr.setRotation(rotation);
        b->lastPosition = tr.position();
        b->lastRotation = tr.rotation();
    }
    // Triggers of moving bodies follow them; kinematic ones were placed before the step.
    for (auto& b : bodies_) {
        if (b->kinematic) continue;
        for (ColliderEntry* e : b->triggers) {
            e->shape = worldShape(*e->collider);
            e->shapeStamp = stepCount_;
            moveObject(*e, e->shape);
        }
    }
}

// --- the step -----------------------------------------------------------------------------

void PhysicsSystem::fixedStep(float dt) {
    unloading_ = false;
    ++stepCount_;
    syncBefore();
    for (auto& b : bodies_) {
        const Transform& t = b->rigidBody->transform();
        b->stepStartPosition = t.position();
        b->stepStartRotation = t.rotation();
        b->stepStartVelocity = b->body ? toGlm(b->body->getLinearVelocity()) : vec3(0);
    }
    dynamics_->stepSimulation(dt, 0);
    syncAfter();

    std::vector<Pair> triggers;
    detectTriggers(triggers);
    std::vector<Pair> contacts;
    std::vector<std::vector<ContactPoint>> points;
    detectContacts(contacts, points);

    dispatching_ = true;
    sendTriggerEvents(triggers);
    sendContactEvents(contacts, points);
    dispatching_ = false;
    retired_.clear();
}

const WorldShape& PhysicsSystem::currentShape(ColliderEntry& e) {
    if (e.shapeStamp != stepCount_) {
        e.shape = worldShape(*e.collider);
        e.shapeStamp = stepCount_;
    }
    return e.shape;
}

PhysicsSystem::Pair PhysicsSystem::ordered(ColliderEntry* a, ColliderEntry* b) {
    return a->seq < b->seq ? Pair{a, b} : Pair{b, a};
}

void PhysicsSystem::detectTriggers(std::vector<Pair>& out) {
    btBroadphasePairArray& pairs =
        broadphase_->getOverlappingPairCache()->getOverlappingPairArray();
    auto side = [](const btCollisionObject* o,
                   ColliderEntry*& single) -> const std::vector<ColliderEntry*>* {
        if (o->getUserIndex() == kUserCollider) {
            single = static_cast<ColliderEntry*>(o->getUserPointer());
            return nullptr;
        }
        single = nullptr;
        return &static_cast<BodyEntry*>(o->getUserPointer())->solids;
    };
    for (int i = 0; i < pairs.size(); ++i) {
        const auto* o0 = static_cast<const btCollisionObject*>(pairs[i].m_pProxy0->m_clientObject);
        const auto* o1 = static_cast<const btCollisionObject*>(pairs[i].m_pProxy1->m_clientObject);
        if (!isTriggerObject(o0) && !isTriggerObject(o1)) continue;
        ColliderEntry* single0;
        ColliderEntry* single1;
        const std::vector<ColliderEntry*>* list0 = side(o0, single0);
        const std::vector<ColliderEntry*>* list1 = side(o1, single1);
        const std::size_t n0 = list0 ? list0->size() : 1, n1 = list1 ? list1->size() : 1;
        for (std::size_t x = 0; x < n0; ++x) {
            ColliderEntry* a = list0 ? (*list0)[x] : single0;
            for (std::size_t y = 0; y < n1; ++y) {
                ColliderEntry* b = list1 ? (*list1)[y] : single1;
                if (!a->trigger && !b->trigger) continue;
                if (!a->body && !b->body) continue;
                if (a->body && a->body == b->body) continue;
                if (shapesOverlap(currentShape(*a), currentShape(*b))) out.push_back(ordered(a, b));
            }
        }
    }
    std::sort(out.begin(), out.end(), lessBySeq);
    out.erase(std::unique(out.begin(), out.end()), out.end());
}

void PhysicsSystem::detectContacts(std::vector<Pair>& out,
                                   std::vector<std::vector<ContactPoint>>& points) {
    auto colliderOf = [](const btCollisionObject* o, int child) -> ColliderEntry* {
        if (o->getUserIndex() == kUserCollider)
            return static_cast<ColliderEntry*>(o->getUserPointer());
        auto* b = static_cast<BodyEntry*>(o->getUserPointer());
        if (b->solids.empty()) return nullptr;
        return b->solids[child >= 0 && child < static_cast<int>(b->solids.size()) ? child : 0];
    };
    std::vector<std::pair<Pair, ContactPoint>> found;
    const int manifolds = dispatcher_->getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        btPersistentManifold* m = dispatcher_->getManifoldByIndexInternal(i);
        const btCollisionObject* o0 = m->getBody0();
        const btCollisionObject* o1 = m->getBody1();
        for (int p = 0; p < m->getNumContacts(); ++p) {
            const btManifoldPoint& pt = m->getContactPoint(p);
            if (pt.getDistance() > kContactDistance) continue;
            ColliderEntry* a = colliderOf(o0, pt.m_index0);
            ColliderEntry* b = colliderOf(o1, pt.m_index1);
            if (!a || !b || a == b) continue;
            // Contacts count when a dynamic body takes part.
            const bool dynamicA = a->body && !a->body->kinematic,
                       dynamicB = b->body && !b->body->kinematic;
            if (!dynamicA && !dynamicB) continue;
            // Normal as seen by the pair's first collider: from the other towards it.
            ContactPoint cp{
                (toGlm(pt.getPositionWorldOnA()) + toGlm(pt.getPositionWorldOnB())) * 0.5f,
                toGlm(pt.m_normalWorldOnB), pt.getDistance()};
            const Pair key = ordered(a, b);
            if (key.a != a) cp.normal = -cp.normal;
            found.emplace_back(key, cp);
        }
    }
    std::stable_sort(found.begin(), found.end(),
                     [](const auto& x, const auto& y) { return lessBySeq(x.first, y.first); });
    for (auto& [pair, cp] : found) {
        if (out.empty() || !(out.back() == pair)) {
            out.push_back(pair);
            points.emplace_back();
        }
        points.back().push_back(cp);
    }
}

// --- callbacks ----------------------------------------------------------------------------

unsigned long long PhysicsSystem::objectOrder(const GameObject& o) {
    if (orderVersion_ != world_.orderVersion()) {
        orderVersion_ = world_.orderVersion();
        order_.clear();
        unsigned long long index = 0;
        world_.visitObjects(true, [&](GameObject& visited) {
            order_[&visited] = index++;
            return false;
        });
    }
    auto it = order_.find(&o);
    // Objects made since the order was last built come after all others.
    return it != order_.end() ? it->second : (1ull << 40) + o.serial();
}

unsigned long long PhysicsSystem::orderKey(ColliderEntry& e) {
    if (e.orderVersion != world_.orderVersion() || e.order >= (1ull << 40)) {
        e.order = objectOrder(e.collider->gameObject());
        e.orderVersion = world_.orderVersion();
    }
    return e.order;
}

void PhysicsSystem::sortPairs(std::vector<Pair>& pairs) {
    struct Keyed {
        unsigned long long first, second, seqFirst, seqSecond;
        Pair pair;
    };
    std::vector<Keyed> keyed;
    keyed.reserve(pairs.size());
    for (const Pair& p : pairs) {
        unsigned long long ka = orderKey(*p.a), kb = orderKey(*p.b);
        Pair q = p;
        if (kb < ka || (kb == ka && p.b->seq < p.a->seq)) {
            std::swap(ka, kb);
            std::swap(q.a, q.b);
        }
        keyed.push_back({ka, kb, q.a->seq, q.b->seq, q});
    }
    std::sort(keyed.begin(), keyed.end(), [](const Keyed& x, const Keyed& y) {
        return std::tie(x.first, x.seqFirst, x.second, x.seqSecond) <
               std::tie(y.first, y.seqFirst, y.second, y.seqSecond);
    });
    for (std::size_t i = 0; i < pairs.size(); ++i) pairs[i] = keyed[i].pair;
}

void PhysicsSystem::sendTriggerEvents(std::vector<Pair>& current) {
    std::vector<Pair> enters, stays, exits;
    std::set_difference(current.begin(), current.end(), triggerPairs_.begin(), triggerPairs_.end(),
                        std::back_inserter(enters), lessBySeq);
    std::set_intersection(current.begin(), current.end(), triggerPairs_.begin(),
                          triggerPairs_.end(), std::back_inserter(stays), lessBySeq);
    std::set_difference(triggerPairs_.begin(), triggerPairs_.end(), current.begin(), current.end(),
                        std::back_inserter(exits), lessBySeq);
    triggerPairs_ = std::move(current);
    if (enters.empty() && stays.empty() && exits.empty() && pendingExits_.empty()) return;
    sortPairs(enters);
    sortPairs(stays);
    sortPairs(exits);

    // Callbacks may disable or destroy any of these colliders: hold references, not entries.
    struct Ev {
        Event kind;
        Ref<Collider> a, b;
        ColliderEntry* ea = nullptr;  // entries when known; retired ones outlive the sending
        ColliderEntry* eb = nullptr;
    };
    std::vector<Ev> events;
    events.reserve(enters.size() + stays.size() + exits.size() + pendingExits_.size());
    for (const Pair& p : enters)
        events.push_back({Event::Enter, p.a->collider, p.b->collider, p.a, p.b});
    for (const Pair& p : stays)
        events.push_back({Event::Stay, p.a->collider, p.b->collider, p.a, p.b});
    // Exits of pairs that ended and of colliders switched off, together in object order.
    std::vector<Ev> exitEvents;
    for (const Pair& p : exits)
        exitEvents.push_back({Event::Exit, p.a->collider, p.b->collider, p.a, p.b});
    for (PendingExit& p : pendingExits_) exitEvents.push_back({Event::Exit, p.a, p.b});
    pendingExits_.clear();
    std::vector<std::pair<std::pair<unsigned long long, unsigned long long>, std::size_t>>
        exitOrder;
    for (std::size_t i = 0; i < exitEvents.size(); ++i) {
        Collider* a = exitEvents[i].a.tryGet();
        Collider* b = exitEvents[i].b.tryGet();
        if (!a || !b) continue;
        unsigned long long ka = objectOrder(a->gameObject()), kb = objectOrder(b->gameObject());
        if (kb < ka) {
            std::swap(ka, kb);
            std::swap(exitEvents[i].a, exitEvents[i].b);
            std::swap(exitEvents[i].ea, exitEvents[i].eb);
        }
        exitOrder.push_back({{ka, kb}, i});
    }
    std::stable_sort(exitOrder.begin(), exitOrder.end(),
                     [](const auto& x, const auto& y) { return x.first < y.first; });
    for (auto& [key, i] : exitOrder) events.push_back(std::move(exitEvents[i]));

    for (const Ev& e : events) deliverTrigger(e.kind, e.a, e.b, nullptr, e.ea, e.eb);
}

void PhysicsSystem::deliverTrigger(Event kind, const Ref<Collider>& a, const Ref<Collider>& b,
                                   const Collider* skip, const ColliderEntry* ea,
                                   const ColliderEntry* eb) {
    auto live = [&](const Ref<Collider>& c) {
        // Enter and stay need both colliders still on; an exit goes out either way.
        return c && (kind == Event::Exit || c->isActiveAndEnabled());
    };
    auto send = [&](const Ref<Collider>& self, const Ref<Collider>& other,
                    const ColliderEntry* hint) {
        if (!live(self) || !live(other) || self.tryGet() == skip) return;
        Collider& s = *self;
        GameObject* objects[2] = {&s.gameObject(), bodyObjectOf(s, hint)};
        if (objects[1] == objects[0]) objects[1] = nullptr;
        for (GameObject* o : objects) {
            if (!o || !o->activeInHierarchy()) continue;
            // Components are only appended during a frame and removed at its end, so indices hold.
            const std::size_t n = o->components().size();
            for (std::size_t i = 0; i < n; ++i) {
                if (!live(other)) return;
                Component* c = o->components()[i].get();
                if (!c->life()->alive || !c->isActiveAndEnabled()) continue;
                Collider& with = *other;
                switch (kind) {
                    case Event::Enter:
                        world_.guard(c, "onTriggerEnter", [&] { c->onTriggerEnter(with); });
                        break;
                    case Event::Stay:
                        world_.guard(c, "onTriggerStay", [&] { c->onTriggerStay(with); });
                        break;
                    case Event::Exit:
                        world_.guard(c, "onTriggerExit", [&] { c->onTriggerExit(with); });
                        break;
                }
            }
        }
    };
    send(a, b, ea);
    send(b, a, eb);
}

void PhysicsSystem::sendContactEvents(std::vector<Pair>& current,
                                      std::vector<std::vector<ContactPoint>>& points) {
    std::vector<std::size_t> fresh;
    for (std::size_t i = 0; i < current.size(); ++i)
        if (!std::binary_search(contactPairs_.begin(), contactPairs_.end(), current[i], lessBySeq))
            fresh.push_back(i);
    if (fresh.empty()) {
        contactPairs_ = std::move(current);
        return;
    }
    struct Ev {
        Ref<Collider> a, b;
        std::vector<ContactPoint> points;
        unsigned long long ka, kb;
    };
    std::vector<Ev> events;
    for (std::size_t i : fresh) {
        const Pair& p = current[i];
        events.push_back(
            {p.a->collider, p.b->collider, std::move(points[i]), orderKey(*p.a), orderKey(*p.b)});
    }
    contactPairs_ = std::move(current);
    std::stable_sort(events.begin(), events.end(), [](const Ev& x, const Ev& y) {
        return std::minmax(x.ka, x.kb) < std::minmax(y.ka, y.kb);
    });
    for (const Ev& e : events) {
        const bool aFirst = e.ka <= e.kb;
        deliverCollision(aFirst ? e.a : e.b, aFirst ? e.b : e.a, e.points, !aFirst);
        deliverCollision(aFirst ? e.b : e.a, aFirst ? e.a : e.b, e.points, aFirst);
    }
}

void PhysicsSystem::deliverCollision(const Ref<Collider>& self, const Ref<Collider>& other,
                                     const std::vector<ContactPoint>& pts, bool flip) {
    if (!self || !other || !self->isActiveAndEnabled() || !other->isActiveAndEnabled()) return;
    Collider& s = *self;
    Collision collision;
    collision.collider = other;
    collision.rigidbody = other->attachedRigidbody();
    collision.gameObject = &other->gameObject();
    auto velocityOf = [this](RigidBody* rb) {
        BodyEntry* b = rb ? entryOf(*rb) : nullptr;
        return b ? b->stepStartVelocity : vec3(0);
    };
    collision.relativeVelocity =
        velocityOf(collision.rigidbody.tryGet()) - velocityOf(s.attachedRigidbody());
    collision.contacts = pts;
    // Points carry the normal towards the pair's first collider; `flip` when that is not `self`.
    if (flip)
        for (ContactPoint& p : collision.contacts) p.normal = -p.normal;
    GameObject* objects[2] = {&s.gameObject(), bodyObjectOf(s)};
    if (objects[1] == objects[0]) objects[1] = nullptr;
    for (GameObject* o : objects) {
        if (!o || !o->activeInHierarchy()) continue;
        const std::size_t n = o->components().size();
        for (std::size_t i = 0; i < n; ++i) {
            Component* c = o->components()[i].get();
            if (!c->life()->alive || !c->isActiveAndEnabled()) continue;
            world_.guard(c, "onCollisionEnter", [&] { c->onCollisionEnter(collision); });
        }
    }
}

GameObject* PhysicsSystem::bodyObjectOf(const Collider& c, const ColliderEntry* hint) const {
    if (hint && hint->placed && hint->collider == &c)
        return hint->body ? &hint->body->rigidBody->gameObject() : nullptr;
    if (ColliderEntry* e = entryOf(c)) return e->body ? &e->body->rigidBody->gameObject() : nullptr;
    RigidBody* rb = c.attachedRigidbody();
    return rb ? &rb->gameObject() : nullptr;
}

void PhysicsSystem::dropPairsOf(ColliderEntry& e) {
    std::erase_if(triggerPairs_, [&](const Pair& p) {
        if (p.a != &e && p.b != &e) return false;
        if (!unloading_) pendingExits_.push_back({p.a->collider, p.b->collider});
        return true;
    });
    std::erase_if(contactPairs_, [&](const Pair& p) { return p.a == &e || p.b == &e; });
}

void PhysicsSystem::flushDestroyExits(Collider* destroyed) {
    std::vector<PendingExit> now;
    std::erase_if(pendingExits_, [&](const PendingExit& p) {
        if (p.a.tryGet() != destroyed && p.b.tryGet() != destroyed) return false;
        now.push_back(p);
        return true;
    });
    if (unloading_) return;
    // The destroyed collider goes at the end of this frame: its partners hear of it now.
    for (const PendingExit& p : now) deliverTrigger(Event::Exit, p.a, p.b, destroyed);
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
    const float mass = std::max(rb.mass, 1e-4f);
    BodyEntry* b = rb.entry_;
    btRigidBody* body = b ? b->body.get() : nullptr;
    switch (mode) {
        case ForceMode::Acceleration:
            torque *= mass;
            [[fallthrough]];
        case ForceMode::Force:
            if (body)
                body->applyTorque(toBt(torque));
            else
                rb.pendingTorque_ += torque;
            break;
        case ForceMode::VelocityChange:
            torque *= mass;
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

// --- queries ------------------------------------------------------------------------------

namespace {

struct RayCallback : btCollisionWorld::RayResultCallback {
    unsigned layerMask = 0;
    bool triggers = false;
    ColliderEntry* best = nullptr;
    btVector3 normal{0, 0, 0};

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        if (!RayResultCallback::needsCollision(proxy)) return false;
        PhysicsSystem::refresh(static_cast<const btCollisionObject*>(proxy->m_clientObject));
        return true;
    }

    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r,
                             bool normalInWorldSpace) override {
        ColliderEntry* e = nullptr;
        if (r.m_collisionObject->getUserIndex() == kUserCollider) {
            e = static_cast<ColliderEntry*>(r.m_collisionObject->getUserPointer());
        } else {
            auto* b = static_cast<BodyEntry*>(r.m_collisionObject->getUserPointer());
            const int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : 0;
            if (child >= 0 && child < static_cast<int>(b->solids.size())) e = b->solids[child];
        }
        if (!e || (e->trigger && !triggers)) return m_closestHitFraction;
        const int layer = e->collider->gameObject().layer();
        if (layer < 0 || layer > 31 || !(layerMask & (1u << layer))) return m_closestHitFraction;
        m_closestHitFraction = r.m_hitFraction;
        m_collisionObject = r.m_collisionObject;
        best = e;
        normal = normalInWorldSpace
                     ? r.m_hitNormalLocal
                     : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        return r.m_hitFraction;
    }
};

struct AabbCollector : btBroadphaseAabbCallback {
    std::vector<const btCollisionObject*> found;
    bool process(const btBroadphaseProxy* proxy) override {
        found.push_back(static_cast<const btCollisionObject*>(proxy->m_clientObject));
        return true;
    }
};

}  // namespace

bool PhysicsSystem::raycast(vec3 origin, vec3 direction, float maxDistance, unsigned layerMask,
                            RaycastHit* hit, QueryTriggers triggers) {
    const float len = glm::length(direction);
    if (!(len > 0) || !(maxDistance > 0)) return false;
    syncBefore();
    const float distance = std::min(maxDistance, kFarRay);
    const vec3 dir = direction / len;
    const vec3 to = origin + dir * distance;
    RayCallback cb;
    cb.layerMask = layerMask;
    cb.triggers = triggers == QueryTriggers::Collide;
    cb.m_collisionFilterGroup = kAllGroups;
    cb.m_collisionFilterMask =
        kStaticSolid | kBodySolid | (cb.triggers ? kStaticTrigger | kBodyTrigger : 0);
    dynamics_->rayTest(toBt(origin), toBt(to), cb);
    if (!cb.best) return false;
    if (hit) {
        Collider& c = *cb.best->collider;
        hit->distance = cb.m_closestHitFraction * distance;
        hit->point = origin + dir * hit->distance;
        const vec3 n = toGlm(cb.normal);
        hit->normal = glm::length(n) > 0 ? glm::normalize(n) : n;
        hit->collider = &c;
        hit->rigidbody = c.attachedRigidbody();
        hit->gameObject = &c.gameObject();
    }
    return true;
}

std::vector<Collider*> PhysicsSystem::overlap(const WorldShape& shape, unsigned layerMask,
                                              QueryTriggers triggers) {
    syncBefore();
    const Bounds box = shapeBounds(shape);
    AabbCollector cb;
    broadphase_->aabbTest(toBt(box.min), toBt(box.max), cb);
    std::vector<ColliderEntry*> candidates;
    for (const btCollisionObject* o : cb.found) {
        if (o->getUserIndex() == kUserCollider) {
            candidates.push_back(static_cast<ColliderEntry*>(o->getUserPointer()));
        } else {
            auto* b = static_cast<BodyEntry*>(o->getUserPointer());
            candidates.insert(candidates.end(), b->solids.begin(), b->solids.end());
        }
    }
    std::vector<std::pair<std::pair<unsigned long long, unsigned long long>, Collider*>> hits;
    for (ColliderEntry* e : candidates) {
        if (e->trigger && triggers == QueryTriggers::Ignore) continue;
        const int layer = e->collider->gameObject().layer();
        if (layer < 0 || layer > 31 || !(layerMask & (1u << layer))) continue;
        if (shapesOverlap(shape, worldShape(*e->collider)))
            hits.push_back({{orderKey(*e), e->seq}, e->collider});
    }
    std::sort(hits.begin(), hits.end());
    hits.erase(std::unique(hits.begin(), hits.end()), hits.end());
    std::vector<Collider*> out;
    for (auto& h : hits) out.push_back(h.second);
    return out;
}

}  // namespace rescue
