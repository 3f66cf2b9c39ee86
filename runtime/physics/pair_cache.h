#pragma once
// Bullet's hashed pair cache that also keeps each proxy's partners, in the entry of the collider or
// body the proxy belongs to: taking a proxy out then costs its own pairs instead of a pass over
// every pair in the world, so tearing a level down is linear. Pairs with a trigger on either side
// go to a flat cache of their own that Bullet's dispatcher and island passes never walk.
#include <btBulletCollisionCommon.h>

#include <cstddef>
#include <vector>

namespace rescue::physics {

// Bullet's hashed pair cache that can be emptied at once.
class FlatPairs : public btHashedOverlappingPairCache {
  public:
    // Every pair goes, its algorithm back to the dispatcher; the tables keep their size.
    void reset(btDispatcher* dispatcher);
};

class PairCache : public FlatPairs {
  public:
    // Two moving bodies pair only while both have fewer partners than this: bodies piled on one
    // spot cost at most this much contact work each, not work growing with the pile squared.
    static constexpr std::size_t kMaxBodyPartners = 64;

    btBroadphasePair* addOverlappingPair(btBroadphaseProxy* a, btBroadphaseProxy* b) override;
    void* removeOverlappingPair(btBroadphaseProxy* a, btBroadphaseProxy* b,
                                btDispatcher* dispatcher) override;
    void removeOverlappingPairsContainingProxy(btBroadphaseProxy* proxy,
                                               btDispatcher* dispatcher) override;
    void cleanProxyFromPairs(btBroadphaseProxy* proxy, btDispatcher* dispatcher) override;
    // Every pair goes, its algorithm back to the dispatcher; the tables keep their size, and the
    // partner lists in the entries are left to the caller.
    void dropAll(btDispatcher* dispatcher);

    // Pairs with a trigger on either side, by fattened boxes; a pair whose boxes parted stays
    // until `dropParted` removes it.
    btBroadphasePairArray& triggerPairs() { return triggers_.getOverlappingPairArray(); }
    // Takes out the trigger pair at `index` if its proxies' boxes no longer overlap (the last
    // pair then takes its place); true when taken out.
    bool dropParted(int index);

    // Pairs of moving bodies left out so far for want of room.
    unsigned long long refusedPairs() const { return refused_; }

  private:
    bool crowded(btBroadphaseProxy* a, btBroadphaseProxy* b);
    static std::vector<btBroadphaseProxy*>& partnersOf(const btBroadphaseProxy* proxy);
    static void unlink(btBroadphaseProxy* from, btBroadphaseProxy* partner);

    FlatPairs triggers_;
    unsigned long long refused_ = 0;
};

}  // namespace rescue::physics
