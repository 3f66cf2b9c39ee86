#include "runtime/physics/physics_system.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/log.h"
#include "runtime/physics/bullet_glue.h"
#include "runtime/physics/pair_cache.h"

namespace rescue {

using namespace physics;

namespace {

// Trigger pairs are kept out of Bullet's pair cache (see PairCache); pairs that can never
// respond (static or kinematic on both sides) skip the narrow phase.
void nearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher,
                  const btDispatcherInfo& info) {
    if (isTriggerProxy(pair.m_pProxy0) || isTriggerProxy(pair.m_pProxy1)) return;
    auto* a = static_cast<btCollisionObject*>(pair.m_pProxy0->m_clientObject);
    auto* b = static_cast<btCollisionObject*>(pair.m_pProxy1->m_clientObject);
    if (a->isStaticOrKinematicObject() && b->isStaticOrKinematicObject()) return;
    PhysicsSystem::refresh(a);
    PhysicsSystem::refresh(b);
    btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
}

// Bullet's shapes, proxies and tree nodes come from the pools: freeing a level's worth is then a
// push each, not the heap's consolidation.
const bool registered =
    (installBulletPools(),
     registerSystem([](World& w) { return std::make_unique<PhysicsSystem>(w); }));

// The world `PhysicsSystem::of` answered for last; a world's physics clears it when it goes.
struct LastAsked {
    const World* world = nullptr;
    unsigned long long id = 0;
    PhysicsSystem* system = nullptr;
} lastAsked;

}  // namespace

PhysicsSystem::PhysicsSystem(World& world) : world_(world) {
    // Small starting pools: Bullet grows past them on demand, and a world (one per scenario and
    // test) is then quick to make.
    btDefaultCollisionConstructionInfo pools;
    pools.m_defaultMaxPersistentManifoldPoolSize = 256;
    pools.m_defaultMaxCollisionAlgorithmPoolSize = 256;
    configuration_ = std::make_unique<btDefaultCollisionConfiguration>(pools);
    dispatcher_ = std::make_unique<btCollisionDispatcher>(configuration_.get());
    dispatcher_->setNearCallback(nearCallback);
    pairCache_ = std::make_unique<PairCache>();
    broadphase_ = std::make_unique<btDbvtBroadphase>(pairCache_.get());
    solver_ = std::make_unique<btSequentialImpulseConstraintSolver>();
    dynamics_ = std::make_unique<btDiscreteDynamicsWorld>(dispatcher_.get(), broadphase_.get(),
                                                          solver_.get(), configuration_.get());
    dynamics_->setGravity(toBt(gravity_));
    // Static colliders are moved by hand; Bullet updates only the bodies' boxes.
    dynamics_->setForceUpdateAllAabbs(false);
    world.followTransforms();
    ColliderEntry probe;
    probe.object.emplace();
    objectOffset_ = reinterpret_cast<char*>(&*probe.object) - reinterpret_cast<char*>(&probe);
    (void)registered;
}

PhysicsSystem::~PhysicsSystem() {
    if (lastAsked.world == &world_) lastAsked = {};
    for (auto& j : joints_)
        if (j->constraint) dynamics_->removeConstraint(j->constraint.get());
    for (auto& b : bodies_) {
        if (b->inWorld) dynamics_->removeRigidBody(b->body.get());
        b->rigidBody->entry_ = nullptr;
    }
    for (auto& c : colliders_)
        if (c->object) removeStandalone(*c);
    flushRemovals();
    joints_.clear();
    bodies_.clear();
    colliders_.clear();
    dynamics_.reset();
}

PhysicsSystem* PhysicsSystem::current() {
    World* w = World::currentOrNull();
    return w ? of(*w) : nullptr;
}

PhysicsSystem* PhysicsSystem::of(World& world) {
    if (lastAsked.world == &world && lastAsked.id == world.id()) return lastAsked.system;
    PhysicsSystem* found = world.system<PhysicsSystem>();
    if (found) lastAsked = {&world, world.id(), found};
    return found;
}

// --- registration of components -----------------------------------------------------------

ColliderEntry* PhysicsSystem::entryOf(const Collider& c) const { return c.entry_; }

BodyEntry* PhysicsSystem::entryOf(const RigidBody& rb) const { return bodyIndex_.find(&rb); }

BodyEntry* PhysicsSystem::ownerOf(const Collider& c) const {
    // Objects without a body are passed by one look-up, not a scan of their components: an object
    // with thousands of colliders stays linear to place.
    for (const Transform* t = &c.transform(); t; t = t->parent()) {
        const auto it = bodiesOnObject_.find(&t->gameObject());
        if (it == bodiesOnObject_.end()) continue;
        if (it->second.size() == 1) return it->second.front();
        // Several bodies on one object: the first in component order that is registered.
        for (auto& component : t->gameObject().components())
            if (auto* rb = dynamic_cast<RigidBody*>(component.get()))
                if (BodyEntry* b = entryOf(*rb)) return b;
    }
    return nullptr;
}

void PhysicsSystem::addBody(RigidBody& rb) {
    if (entryOf(rb)) return;
    auto e = std::make_unique<BodyEntry>();
    e->rigidBody = &rb;
    e->seq = nextSeq_++;
    e->slot = bodies_.size();
    rb.entry_ = e.get();
    bodyIndex_.set(&rb, e.get());
    bodiesOnObject_[&rb.gameObject()].push_back(e.get());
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
    if (auto it = bodiesOnObject_.find(&rb.gameObject()); it != bodiesOnObject_.end()) {
        std::erase(it->second, b);
        if (it->second.empty()) bodiesOnObject_.erase(it);
    }
    const std::size_t slot = b->slot;
    std::swap(bodies_[slot], bodies_.back());
    bodies_[slot]->slot = slot;
    bodies_.pop_back();
    structureDirty_ = true;
}

void PhysicsSystem::addCollider(Collider& c) {
    if (entryOf(c)) return;
    auto e = std::make_unique<ColliderEntry>();
    e->collider = &c;
    e->seq = nextSeq_++;
    e->slot = colliders_.size();
    c.entry_ = e.get();
    const GameObject* object = &c.gameObject();
    if (ColliderEntry* first = byObject_.find(object)) {
        e->nextOnObject = first;
        first->prevOnObject = e.get();
    }
    byObject_.set(object, e.get());
    // Placed at the next sync.
    e->dirtyMark = syncCount_ + 1;
    queued_.push_back(e.get());
    watch_.push_back({&c, shapeParams(c), c.isTrigger});
    colliders_.push_back(std::move(e));
}

void PhysicsSystem::removeCollider(Collider& c, bool destroyed) {
    if (ColliderEntry* e = std::exchange(c.entry_, nullptr)) {
        dropPairsOf(*e);
        unplace(*e, true);
        if (e->prevOnObject) {
            e->prevOnObject->nextOnObject = e->nextOnObject;
        } else if (e->nextOnObject) {
            byObject_.set(&c.gameObject(), e->nextOnObject);
        } else {
            byObject_.erase(&c.gameObject());
        }
        if (e->nextOnObject) e->nextOnObject->prevOnObject = e->prevOnObject;
        e->prevOnObject = e->nextOnObject = nullptr;
        // Swap with the last: thousands of colliders go at once when a scene unloads.
        const std::size_t slot = e->slot;
        std::swap(colliders_[slot], colliders_.back());
        std::swap(watch_[slot], watch_.back());
        watch_.pop_back();
        colliders_[slot]->slot = slot;
        // Pairs and events being sent may still point at the entry: it goes at the next purge.
        retired_.push_back(std::move(colliders_.back()));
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

}  // namespace rescue
