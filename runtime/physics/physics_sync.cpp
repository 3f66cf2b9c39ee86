#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/log.h"
#include "runtime/physics/bullet_glue.h"
#include "runtime/physics/pair_cache.h"
#include "runtime/physics/physics_system.h"

namespace rescue {

using namespace physics;

namespace {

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

}  // namespace

// --- placing colliders in Bullet ----------------------------------------------------------

void PhysicsSystem::place(ColliderEntry& e, BodyEntry* owner) {
    Collider& c = *e.collider;
    const Transform& t = c.transform();
    e.transform = &t;
    const ShapeParams params = shapeParams(c);
    e.scale = t.lossyScale();
    takeShape(e, worldShape(params, t.position(), t.rotation(), e.scale), t.worldChangeStamp(),
              params);
    e.resized = false;
    e.trigger = c.isTrigger;
    e.body = owner;
    e.lastParent = c.transform().parent();
    e.btShape = makeBulletShape(e.shape);
    e.placed = true;
    if (owner && !e.trigger) {
        e.bodySlot = owner->solids.size();
        owner->solids.push_back(&e);
        owner->compoundDirty = true;
        return;
    }
    if (owner) {
        e.bodySlot = owner->triggers.size();
        owner->triggers.push_back(&e);
    }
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
    ++standaloneCount_;
    ++boxesMoved_;
    e.fatBounds = expanded(e.bounds, kFatMargin);
    e.object->setBroadphaseHandle(broadphase_->createProxy(
        toBt(e.fatBounds.min), toBt(e.fatBounds.max), e.btShape->getShapeType(), &*e.object, group,
        mask, dispatcher_.get()));
}

void PhysicsSystem::removeStandalone(ColliderEntry& e) {
    --standaloneCount_;
    btBroadphaseProxy* proxy = e.object->getBroadphaseHandle();
    broadphase_->getOverlappingPairCache()->cleanProxyFromPairs(proxy, dispatcher_.get());
    broadphase_->destroyProxy(proxy, dispatcher_.get());
    e.object->setBroadphaseHandle(nullptr);
}

void PhysicsSystem::flushRemovals() {
    if (leaving_.empty()) return;
    if (leaving_.size() * 2 >= standaloneCount_) {
        replaceBroadphase();
    } else {
        for (ColliderEntry* e : leaving_) {
            removeStandalone(*e);
            e->object.reset();
        }
    }
    leaving_.clear();
}

void PhysicsSystem::freeTree(btDbvt& tree) {
    // Breadth first, each node fetched a few turns ahead and freed once its children are read:
    // Bullet's own clear recurses and waits on every node in turn.
    constexpr std::size_t kAhead = 16;
    std::vector<btDbvtNode*>& nodes = treeNodes_;
    nodes.clear();
    nodes.reserve(2 * static_cast<std::size_t>(tree.m_leaves));  // a full binary tree's nodes
    if (tree.m_root) nodes.push_back(tree.m_root);
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        if (i + kAhead < nodes.size()) __builtin_prefetch(nodes[i + kAhead]);
        btDbvtNode* n = nodes[i];
        if (n->isinternal()) {
            nodes.push_back(n->childs[0]);
            nodes.push_back(n->childs[1]);
        }
        btAlignedFree(n);
    }
    btAlignedFree(tree.m_free);
    tree.m_root = tree.m_free = nullptr;
    tree.m_leaves = 0;
    nodes.clear();
}

void PhysicsSystem::tuneBroadphase() {
    // Bullet re-inserts a hundredth of the static box tree every step once anything entered
    // it, however little moved: here one re-insertion per box moved since the last step, at
    // most that hundredth.
    auto& dbvt = static_cast<btDbvtBroadphase&>(*broadphase_);
    dbvt.m_fupdates = 0;
    btDbvt& fixed = dbvt.m_sets[1];
    if (boxesMoved_ > 0 && fixed.m_root)
        fixed.optimizeIncremental(
            static_cast<int>(std::min<std::size_t>(boxesMoved_, 1 + fixed.m_leaves / 100)));
    boxesMoved_ = 0;
}

void PhysicsSystem::replaceBroadphase() {
    // What survives, with its collision groups, before the old proxies go.
    struct Kept {
        btCollisionObject* object;
        ColliderEntry* entry;  // null for a body
        int group, mask;
    };
    std::vector<Kept> kept;
    kept.reserve(standaloneCount_ - leaving_.size());
    for (auto& c : colliders_)
        if (c->object)
            if (btBroadphaseProxy* p = c->object->getBroadphaseHandle())
                kept.push_back(
                    {&*c->object, c.get(), p->m_collisionFilterGroup, p->m_collisionFilterMask});
    btCollisionObjectArray& bodies = dynamics_->getCollisionObjectArray();
    for (int i = 0; i < bodies.size(); ++i)
        if (btBroadphaseProxy* p = bodies[i]->getBroadphaseHandle())
            kept.push_back(
                {bodies[i], nullptr, p->m_collisionFilterGroup, p->m_collisionFilterMask});

    // The old pairs give their algorithms back to the dispatcher; the proxies are freed from the
    // broadphase's own lists, without taking each out of its box tree.
    static_cast<PairCache*>(pairCache_.get())->dropAll(dispatcher_.get());
    auto* dbvt = static_cast<btDbvtBroadphase*>(broadphase_.get());
    for (btDbvtProxy*& root : dbvt->m_stageRoots) {
        for (btDbvtProxy* p = root; p;) {
            btDbvtProxy* next = p->links[1];
            static_cast<btCollisionObject*>(p->m_clientObject)->setBroadphaseHandle(nullptr);
            btAlignedFree(p);
            p = next;
        }
        root = nullptr;
    }
    for (btDbvt& tree : dbvt->m_sets) freeTree(tree);
    for (ColliderEntry* e : leaving_) {
        e->object.reset();
        e->proxyPartners.clear();
    }
    for (const Kept& k : kept)
        (k.entry ? k.entry->proxyPartners
                 : static_cast<BodyEntry*>(k.object->getUserPointer())->proxyPartners)
            .clear();

    // The pair cache is kept, with the size of its tables: the next level is likely as large.
    auto broadphase = std::make_unique<btDbvtBroadphase>(pairCache_.get());
    dynamics_->setBroadphase(broadphase.get());
    broadphase_ = std::move(broadphase);
    standaloneCount_ = 0;
    for (const Kept& k : kept) {
        if (k.entry) {
            ++standaloneCount_;
            k.object->setBroadphaseHandle(broadphase_->createProxy(
                toBt(k.entry->fatBounds.min), toBt(k.entry->fatBounds.max),
                k.entry->btShape->getShapeType(), k.object, k.group, k.mask, dispatcher_.get()));
            continue;
        }
        btVector3 lo, hi;
        k.object->getCollisionShape()->getAabb(k.object->getWorldTransform(), lo, hi);
        const btVector3 margin(gContactBreakingThreshold, gContactBreakingThreshold,
                               gContactBreakingThreshold);
        k.object->setBroadphaseHandle(broadphase_->createProxy(
            lo - margin, hi + margin, k.object->getCollisionShape()->getShapeType(), k.object,
            k.group, k.mask, dispatcher_.get()));
    }
}

void PhysicsSystem::unplace(ColliderEntry& e, bool deferProxy) {
    if (!e.placed) return;
    if (e.object) {
        if (deferProxy) {
            leaving_.push_back(&e);
        } else {
            removeStandalone(e);
            e.object.reset();
        }
        e.standalone = false;
    }
    if (BodyEntry* b = e.body) {
        // Out of the body's list by swapping with the last: a body of thousands of colliders
        // then tears down in linear time. The compound keeps the shape until it is rebuilt.
        std::vector<ColliderEntry*>& list = e.trigger ? b->triggers : b->solids;
        if (e.bodySlot < list.size() && list[e.bodySlot] == &e) {
            list[e.bodySlot] = list.back();
            list[e.bodySlot]->bodySlot = e.bodySlot;
            list.pop_back();
        }
        if (!e.trigger) {
            b->compoundDirty = true;
            b->oldShapes.push_back(std::move(e.btShape));
        }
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
    // No box tree of children: Bullet grows it one child at a time without rebalancing, and
    // children added in the order they were made (along a row, a grid) make each insertion linear
    // and a body of thousands of colliders quadratic to build.
    auto compound = std::make_unique<btCompoundShape>(false, static_cast<int>(b.solids.size()));
    for (std::size_t i = 0; i < b.solids.size(); ++i) {
        ColliderEntry* c = b.solids[i];
        c->bodySlot = i;
        const Collider& collider = *c->collider;
        takeShape(*c, worldShape(collider), collider.transform().worldChangeStamp(),
                  shapeParams(collider));
        if (c->resized) {
            c->btShape = makeBulletShape(c->shape);
            c->resized = false;
        }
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
    b.oldShapes.clear();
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
        }
        rb.pendingVelocity_ = rb.pendingAngularVelocity_ = vec3(0);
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
    // Solids that moved or changed size within the body: those taken again since the last sync.
    const quat inverse = glm::inverse(rotation);
    bool childMoved = false;
    for (ColliderEntry* moved : b.movedSolids) {
        ColliderEntry& c = *moved;
        const std::size_t i = c.bodySlot;
        if (c.body != &b || c.trigger || i >= b.solids.size() || b.solids[i] != &c) continue;
        if (c.resized) {
            c.btShape = makeBulletShape(c.shape);
            c.resized = false;
            b.compoundDirty = true;
            continue;
        }
        const WorldShape& s = c.shape;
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
    b.movedSolids.clear();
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

void PhysicsSystem::takeShape(ColliderEntry& e, const WorldShape& s, unsigned long long poseStamp,
                              const ShapeParams& params) {
    // The extent stays while only the centre moves.
    if (!s.sameSize(e.shape)) {
        e.resized = true;
        e.extent = shapeExtent(s);
    } else if (s.rotation != e.shape.rotation) {
        e.extent = shapeExtent(s);
    }
    e.shape = s;
    e.bounds = {s.center - e.extent, s.center + e.extent};
    e.poseStamp = poseStamp;
    e.params = params;
}

bool PhysicsSystem::retakeShape(ColliderEntry& e) {
    // A collider's kind never changes: the placed one's is known.
    return retakeShape(e, shapeParams(*e.collider, e.params.kind));
}

bool PhysicsSystem::retakeShape(ColliderEntry& e, const ShapeParams& params) {
    const Transform& t = e.collider->transform();
    const unsigned long long stamp = t.worldChangeStamp();
    if (stamp == e.poseStamp && params == e.params) return false;
    e.scale = t.lossyScale();
    takeShape(e, worldShape(params, t.position(), t.rotation(), e.scale), stamp, params);
    return true;
}

bool PhysicsSystem::shiftStandalone(ColliderEntry& e, const ShapeParams& params) {
    const Transform& t = *e.transform;
    if (t.parent() || e.resized) return false;
    const unsigned long long stamp = t.changeStamp();
    if (stamp == e.poseStamp && params == e.params) return true;
    const quat rotation = t.localRotation();
    const vec3 scale = t.localScale();
    if (!(params == e.params) || rotation != e.shape.rotation || scale != e.scale) return false;
    // As `worldShape` places it; size, rotation and extent stay. Written a coordinate at a time.
    const vec3 center = t.localPosition() + rotation * (scale * params.center);
    for (int i = 0; i < 3; ++i) {
        e.shape.center[i] = center[i];
        e.bounds.min[i] = center[i] - e.extent[i];
        e.bounds.max[i] = center[i] + e.extent[i];
    }
    e.poseStamp = stamp;
    moveObject(e);
    return true;
}

void PhysicsSystem::moveObject(ColliderEntry& e) {
    // Only contacts with bodies and ray casts read the pose, so it is written when they do.
    e.transformStale = true;
    if (!encloses(e.fatBounds, e.bounds)) {
        e.fatBounds = expanded(e.bounds, kFatMargin);
        ++boxesMoved_;
        broadphase_->setAabb(e.object->getBroadphaseHandle(), toBt(e.fatBounds.min),
                             toBt(e.fatBounds.max), dispatcher_.get());
    }
}

void PhysicsSystem::syncStandalone(ColliderEntry& e, const ShapeParams& params) {
    // Nothing moved and nothing resized: the usual case for scenery.
    if (!retakeShape(e, params) && !e.resized) return;
    if (e.resized) {
        // A new size needs a new shape, and Bullet wants the object out while it changes.
        e.resized = false;
        const int group = e.object->getBroadphaseHandle()->m_collisionFilterGroup;
        const int mask = e.object->getBroadphaseHandle()->m_collisionFilterMask;
        removeStandalone(e);
        e.btShape = makeBulletShape(e.shape);
        e.object->setCollisionShape(e.btShape.get());
        e.transformStale = true;
        addStandalone(e, group, mask);
        return;
    }
    moveObject(e);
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

void PhysicsSystem::queue(ColliderEntry& e) {
    if (e.dirtyMark == syncCount_) return;
    e.dirtyMark = syncCount_;
    queued_.push_back(&e);
}

template <class F>
void PhysicsSystem::forEachMoved(F&& f) {
    world_.takeTouched(touched_);
    forEachIn(touched_, f);
}

template <class F>
void PhysicsSystem::forEachIn(const std::vector<Transform*>& touched, F& f) {
    if (byObject_.empty()) return;
    auto visit = [&](const GameObject& o) {
        for (ColliderEntry* e = byObject_.find(&o); e; e = e->nextOnObject) f(*e);
    };
    // Destroyed objects in the list have no colliders left, nor live children.
    for (Transform* t : touched) {
        visit(t->gameObject());
        if (t->children().empty()) continue;
        // Everything below a moved transform moved with it.
        walk_.assign(t->children().begin(), t->children().end());
        while (!walk_.empty()) {
            Transform* x = walk_.back();
            walk_.pop_back();
            visit(x->gameObject());
            walk_.insert(walk_.end(), x->children().begin(), x->children().end());
        }
    }
}

bool PhysicsSystem::queueChanged(bool all) {
    world_.takeTouched(touched_);
    // When much moved, one pass over every collider costs less than finding the moved ones; it
    // compares their fields too.
    if (all || touched_.size() * 4 >= colliders_.size()) return true;
    auto add = [this](ColliderEntry& e) { queue(e); };
    forEachIn(touched_, add);
    // Fields written by game code since the last sync.
    constexpr std::size_t kAhead = 8;  // colliders are apart in memory: fetch ahead
    for (std::size_t i = 0; i < watch_.size(); ++i) {
        if (i + kAhead < watch_.size()) __builtin_prefetch(watch_[i + kAhead].collider);
        const FieldWatch& w = watch_[i];
        const ShapeParams now = shapeParams(*w.collider, w.params.kind);
        if (w.collider->isTrigger != w.trigger || std::memcmp(&now, &w.params, sizeof now) != 0)
            queue(*colliders_[i]);
    }
    return false;
}

void PhysicsSystem::syncEntry(ColliderEntry& e, bool allOwners) {
    Collider& c = *e.collider;
    Transform* parent = c.transform().parent();
    if (allOwners || !e.placed || c.isTrigger != e.trigger || parent != e.lastParent) {
        BodyEntry* owner = ownerOf(c);
        if (!e.placed || owner != e.body || c.isTrigger != e.trigger) {
            unplace(e);
            place(e, owner);
        }
        e.lastParent = parent;
    }
    FieldWatch& w = watch_[e.slot];
    readShapeParams(c, w.params);
    w.trigger = c.isTrigger;
    const ShapeParams& params = w.params;
    if (e.standalone) {
        if (!shiftStandalone(e, params)) syncStandalone(e, params);
    } else if (e.body && (retakeShape(e, params) || e.resized)) {
        e.body->movedSolids.push_back(&e);
    }
}

void PhysicsSystem::syncBefore() {
    // Only colliders that moved or changed are looked at. Ownership is looked up again for all of
    // them when a body came or went, otherwise only where a collider's parent or trigger flag
    // changed.
    ++syncCount_;
    flushRemovals();
    const bool allOwners = structureDirty_;
    structureDirty_ = false;
    const bool all = queueChanged(allOwners);
    for (std::size_t k = 0; k < queued_.size(); ++k) {
        ColliderEntry& e = *queued_[k];
        e.dirtyMark = syncCount_;
        if (!e.dropped) syncEntry(e, allOwners);
    }
    queued_.clear();
    if (all) {
        // Every collider, those queued above excepted. Entries, colliders and transforms sit
        // apart in memory: each is fetched a few colliders ahead.
        constexpr std::size_t kAhead = 4;
        auto fetch = [](const void* p, std::size_t lines) {
            for (std::size_t l = 0; l < lines; ++l)
                __builtin_prefetch(static_cast<const char*>(p) + 64 * l);
        };
        const std::size_t n = colliders_.size();
        for (std::size_t i = 0; i < n; ++i) {
            if (i + 2 * kAhead < n) fetch(colliders_[i + 2 * kAhead].get(), kEntryHotLines);
            if (i + kAhead < n) {
                const ColliderEntry& next = *colliders_[i + kAhead];
                fetch(next.collider, 2);
                if (next.transform) fetch(next.transform, 2);
            }
            ColliderEntry& e = *colliders_[i];
            if (e.dirtyMark == syncCount_) continue;
            e.dirtyMark = syncCount_;
            syncEntry(e, allOwners);
        }
    }
    for (auto& b : bodies_) {
        if (!b->body || b->compoundDirty) rebuildCompound(*b);
        applySettings(*b);
        syncBodyPose(*b);
        applyPending(*b);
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
        // A body at rest leaves its transform, and so its colliders, alone.
        if (position == b->lastPosition && rotation == b->lastRotation) continue;
        Transform& tr = b->rigidBody->transform();
        tr.setPosition(position);
        tr.setRotation(rotation);
        b->lastPosition = tr.position();
        b->lastRotation = tr.rotation();
    }
    // Colliders below the bodies that moved follow them, for the trigger test.
    forEachMoved([this](ColliderEntry& e) {
        if (!e.placed || !retakeShape(e)) return;
        if (e.resized) {
            // A new size waits for the next sync, which builds its shape.
            e.dirtyMark = syncCount_ + 1;
            queued_.push_back(&e);
        } else if (e.standalone) {
            moveObject(e);
        }
    });
}

}  // namespace rescue
