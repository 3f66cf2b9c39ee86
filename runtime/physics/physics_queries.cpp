/*
 * Answers ray casts and shape overlaps with the game's colliders, using Bullet to find them. Both
 * queries first run syncBefore, so moves and field changes made since the last step count. A ray
 * goes through Bullet's own shape tests and reports to a callback; an overlap takes only box
 * candidates from the broadphase and tests exact shapes itself. An object's user index tells
 * whether its user pointer is one collider's entry or a body holding several solids.
 */
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>

#include "platform/log.h"
#include "runtime/physics/bullet_glue.h"
#include "runtime/physics/physics_system.h"

namespace rescue {

using namespace physics;

// --- queries ------------------------------------------------------------------------------

namespace {

struct RayCallback : btCollisionWorld::RayResultCallback {
    unsigned layerMask = 0;
    bool triggers = false;
    ColliderEntry* best = nullptr;
    btVector3 normal{0, 0, 0};

    // Moved colliders are only marked stale, so the pose is written here, after the cheap group
    // filter and before Bullet reads it for the ray test.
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
            // The child index matches the slot in solids because rebuildCompound adds the shapes
            // in that order.
            const int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : 0;
            if (child >= 0 && child < static_cast<int>(b->solids.size())) e = b->solids[child];
        }
        // Returning the unchanged fraction keeps the ray at its present length, so a rejected
        // collider doesn't hide one behind it.
        if (!e || (e->trigger && !triggers)) return m_closestHitFraction;
        const int layer = e->collider->gameObject().layer();
        // The range check comes first because shifting by a negative count or by 32 and more is
        // undefined. Layer 3 needs bit 8 in the mask.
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
    // Written as negations so that NaN is refused too.
    if (!(len > 0) || !(maxDistance > 0)) return false;
    syncBefore();
    // The cap also keeps an infinite distance from producing NaN on axes where the direction is
    // zero.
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
        // The fraction is of the capped length: 0.25 along a 50 unit ray gives 12.5.
        hit->distance = cb.m_closestHitFraction * distance;
        hit->point = origin + dir * hit->distance;
        const vec3 n = toGlm(cb.normal);
        // A zero normal is passed on as it is, since normalizing it would divide by zero.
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
    // This test ignores collision groups and standalone boxes carry a margin, so triggers, layers
    // and near misses are sorted out below.
    broadphase_->aabbTest(toBt(box.min), toBt(box.max), cb);
    std::vector<ColliderEntry*> candidates;
    for (const btCollisionObject* o : cb.found) {
        if (o->getUserIndex() == kUserCollider) {
            candidates.push_back(static_cast<ColliderEntry*>(o->getUserPointer()));
        } else {
            auto* b = static_cast<BodyEntry*>(o->getUserPointer());
            // A body's triggers are broadphase objects of their own and arrive through the other
            // branch.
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
    // Sorting makes the order independent of the box tree and puts duplicates side by side, as
    // unique needs.
    std::sort(hits.begin(), hits.end());
    hits.erase(std::unique(hits.begin(), hits.end()), hits.end());
    std::vector<Collider*> out;
    for (auto& h : hits) out.push_back(h.second);
    return out;
}

}  // namespace rescue
