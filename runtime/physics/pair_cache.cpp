#include "runtime/physics/pair_cache.h"

#include <algorithm>

#include "runtime/physics/bullet_glue.h"
#include "runtime/physics/physics_system.h"

namespace rescue::physics {

std::vector<btBroadphaseProxy*>& PairCache::partnersOf(const btBroadphaseProxy* proxy) {
    const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    if (o->getUserIndex() == kUserCollider)
        return static_cast<ColliderEntry*>(o->getUserPointer())->proxyPartners;
    return static_cast<BodyEntry*>(o->getUserPointer())->proxyPartners;
}

bool PairCache::crowded(btBroadphaseProxy* a, btBroadphaseProxy* b) {
    const auto* oa = static_cast<const btCollisionObject*>(a->m_clientObject);
    const auto* ob = static_cast<const btCollisionObject*>(b->m_clientObject);
    if (oa->getUserIndex() != kUserBody || ob->getUserIndex() != kUserBody ||
        oa->isStaticOrKinematicObject() || ob->isStaticOrKinematicObject())
        return false;
    const std::vector<btBroadphaseProxy*>& partners = partnersOf(a);
    if (partners.size() < kMaxBodyPartners && partnersOf(b).size() < kMaxBodyPartners) return false;
    // A pair already made stays: a short scan beats a look-up in the whole cache.
    return std::find(partners.begin(), partners.end(), b) == partners.end();
}

btBroadphasePair* PairCache::addOverlappingPair(btBroadphaseProxy* a, btBroadphaseProxy* b) {
    if (crowded(a, b)) {
        ++refused_;
        return nullptr;
    }
    const int before = getNumOverlappingPairs();
    btBroadphasePair* pair = btHashedOverlappingPairCache::addOverlappingPair(a, b);
    if (pair && getNumOverlappingPairs() > before) {
        partnersOf(a).push_back(b);
        partnersOf(b).push_back(a);
    }
    return pair;
}

void* PairCache::removeOverlappingPair(btBroadphaseProxy* a, btBroadphaseProxy* b,
                                       btDispatcher* dispatcher) {
    const int before = getNumOverlappingPairs();
    void* info = btHashedOverlappingPairCache::removeOverlappingPair(a, b, dispatcher);
    if (getNumOverlappingPairs() < before) {
        unlink(a, b);
        unlink(b, a);
    }
    return info;
}

void PairCache::unlink(btBroadphaseProxy* from, btBroadphaseProxy* partner) {
    std::vector<btBroadphaseProxy*>& list = partnersOf(from);
    auto at = std::find(list.begin(), list.end(), partner);
    if (at != list.end()) {
        *at = list.back();
        list.pop_back();
    }
}

void PairCache::removeOverlappingPairsContainingProxy(btBroadphaseProxy* proxy,
                                                      btDispatcher* dispatcher) {
    std::vector<btBroadphaseProxy*>& list = partnersOf(proxy);
    if (list.empty()) return;
    const std::vector<btBroadphaseProxy*> partners = std::move(list);
    list.clear();
    for (btBroadphaseProxy* partner : partners) {
        unlink(partner, proxy);
        btHashedOverlappingPairCache::removeOverlappingPair(proxy, partner, dispatcher);
    }
}

void PairCache::cleanProxyFromPairs(btBroadphaseProxy* proxy, btDispatcher* dispatcher) {
    for (btBroadphaseProxy* partner : partnersOf(proxy))
        if (btBroadphasePair* pair = findPair(proxy, partner))
            cleanOverlappingPair(*pair, dispatcher);
}

void PairCache::dropAll(btDispatcher* dispatcher) {
    btBroadphasePairArray& pairs = getOverlappingPairArray();
    for (int i = 0; i < pairs.size(); ++i) cleanOverlappingPair(pairs[i], dispatcher);
    pairs.resize(0);
    for (int i = 0; i < m_hashTable.size(); ++i) m_hashTable[i] = BT_NULL_PAIR;
    for (int i = 0; i < m_next.size(); ++i) m_next[i] = BT_NULL_PAIR;
}

}  // namespace rescue::physics
