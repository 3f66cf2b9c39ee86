/*
 * Keeps two sets of overlapping pairs, one for solid contacts in the inherited Bullet cache and
 * one for triggers in a flat cache, and routes each pair by the groups of its proxies. Alongside,
 * each collider or body entry lists the partners of its proxy, and both lists change together with
 * the pair. Removing a proxy walks its own list. Pairs of moving bodies are refused once either
 * side is full, and the count of refusals feeds the log in the physics step.
 */
#include "runtime/physics/pair_cache.h"

#include <algorithm>

#include "runtime/physics/bullet_glue.h"
#include "runtime/physics/physics_system.h"

namespace rescue::physics {

// The collision object's user index tells which entry type its user pointer holds; whatever is not
// a collider is read as a body. The list lives in that entry, so the entry must outlast the
// proxy's pairs.
std::vector<btBroadphaseProxy*>& PairCache::partnersOf(const btBroadphaseProxy* proxy) {
    const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    if (o->getUserIndex() == kUserCollider)
        return static_cast<ColliderEntry*>(o->getUserPointer())->proxyPartners;
    return static_cast<BodyEntry*>(o->getUserPointer())->proxyPartners;
}

// Limits only pairs of two dynamic bodies; static and kinematic ones are let through. Trigger
// partners are in the same lists and count too. With 64 partners on one side and 3 on the other, a
// new pair is refused, while one already listed passes.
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

namespace {

// Adding and removing both choose the cache by this test, so a proxy's group must not change while
// it has pairs, or removal would search the wrong cache.
bool triggerPair(const btBroadphaseProxy* a, const btBroadphaseProxy* b) {
    return isTriggerProxy(a) || isTriggerProxy(b);
}

}  // namespace

btBroadphasePair* PairCache::addOverlappingPair(btBroadphaseProxy* a, btBroadphaseProxy* b) {
    if (triggerPair(a, b)) {
        // Bullet returns the existing pair when asked to add it again. Only a grown count shows a
        // new one; without the check a partner would be listed twice.
        const int before = triggers_.getNumOverlappingPairs();
        btBroadphasePair* pair = triggers_.addOverlappingPair(a, b);
        if (pair && triggers_.getNumOverlappingPairs() > before) {
            partnersOf(a).push_back(b);
            partnersOf(b).push_back(a);
        }
        return pair;
    }
    // Counts refused requests, not distinct pairs: the same two bodies asking again add to it
    // again.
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
    if (triggerPair(a, b)) {
        const int before = triggers_.getNumOverlappingPairs();
        void* info = triggers_.removeOverlappingPair(a, b, dispatcher);
        // The lists change only if a pair really went, so asking for an unknown pair leaves them
        // alone.
        if (triggers_.getNumOverlappingPairs() < before) {
            unlink(a, b);
            unlink(b, a);
        }
        return info;
    }
    const int before = getNumOverlappingPairs();
    void* info = btHashedOverlappingPairCache::removeOverlappingPair(a, b, dispatcher);
    if (getNumOverlappingPairs() < before) {
        unlink(a, b);
        unlink(b, a);
    }
    return info;
}

// Fills the gap with the last element, so the list's order is not kept: [p, q, r] without p
// becomes [r, q]. A partner not in the list is ignored.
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
    // The list is taken out whole and left empty, so only the partners' lists need unlinking. The
    // base removals are called directly because this class's override would update both lists
    // again.
    const std::vector<btBroadphaseProxy*> partners = std::move(list);
    list.clear();
    for (btBroadphaseProxy* partner : partners) {
        unlink(partner, proxy);
        if (triggerPair(proxy, partner))
            triggers_.removeOverlappingPair(proxy, partner, dispatcher);
        else
            btHashedOverlappingPairCache::removeOverlappingPair(proxy, partner, dispatcher);
    }
}

// Gives back the algorithms of the proxy's solid pairs but keeps the pairs and the partner lists.
void PairCache::cleanProxyFromPairs(btBroadphaseProxy* proxy, btDispatcher* dispatcher) {
    // Trigger pairs hold no algorithm: nothing of theirs to clean.
    for (btBroadphaseProxy* partner : partnersOf(proxy))
        if (triggerPair(proxy, partner))
            continue;
        else if (btBroadphasePair* pair = findPair(proxy, partner))
            cleanOverlappingPair(*pair, dispatcher);
}

void FlatPairs::reset(btDispatcher* dispatcher) {
    btBroadphasePairArray& pairs = getOverlappingPairArray();
    // Each pair must hand back its algorithm before the array is emptied, since the pair holds the
    // only way to it here.
    for (int i = 0; i < pairs.size(); ++i) cleanOverlappingPair(pairs[i], dispatcher);
    pairs.resize(0);
    // Both tables hold indices into the pair array, so they must be blanked, or later look-ups
    // would follow indices of pairs that are gone.
    for (int i = 0; i < m_hashTable.size(); ++i) m_hashTable[i] = BT_NULL_PAIR;
    for (int i = 0; i < m_next.size(); ++i) m_next[i] = BT_NULL_PAIR;
}

void PairCache::dropAll(btDispatcher* dispatcher) {
    reset(dispatcher);
    triggers_.reset(dispatcher);
}

bool PairCache::dropParted(int index) {
    const btBroadphasePair& pair = triggers_.getOverlappingPairArray()[index];
    // The proxies are copied out first: removal moves the last pair into this slot, and `pair`
    // would then name another one. Boxes that just touch still count as overlapping.
    btBroadphaseProxy* a = pair.m_pProxy0;
    btBroadphaseProxy* b = pair.m_pProxy1;
    if (a->m_aabbMin.x() <= b->m_aabbMax.x() && b->m_aabbMin.x() <= a->m_aabbMax.x() &&
        a->m_aabbMin.y() <= b->m_aabbMax.y() && b->m_aabbMin.y() <= a->m_aabbMax.y() &&
        a->m_aabbMin.z() <= b->m_aabbMax.z() && b->m_aabbMin.z() <= a->m_aabbMax.z())
        return false;
    triggers_.removeOverlappingPair(a, b, nullptr);
    unlink(a, b);
    unlink(b, a);
    return true;
}

}  // namespace rescue::physics
