#pragma once
// Bullet's hashed pair cache that also keeps each proxy's partners, in the entry of the collider or
// body the proxy belongs to: taking a proxy out then costs its own pairs instead of a pass over
// every pair in the world, so tearing a level down is linear.
#include <btBulletCollisionCommon.h>

#include <vector>

namespace rescue::physics {

class PairCache : public btHashedOverlappingPairCache {
  public:
    btBroadphasePair* addOverlappingPair(btBroadphaseProxy* a, btBroadphaseProxy* b) override;
    void* removeOverlappingPair(btBroadphaseProxy* a, btBroadphaseProxy* b,
                                btDispatcher* dispatcher) override;
    void removeOverlappingPairsContainingProxy(btBroadphaseProxy* proxy,
                                               btDispatcher* dispatcher) override;
    void cleanProxyFromPairs(btBroadphaseProxy* proxy, btDispatcher* dispatcher) override;
    // Every pair goes, its algorithm back to the dispatcher; the tables keep their size, and the
    // partner lists in the entries are left to the caller.
    void dropAll(btDispatcher* dispatcher);

  private:
    static std::vector<btBroadphaseProxy*>& partnersOf(const btBroadphaseProxy* proxy);
    static void unlink(btBroadphaseProxy* from, btBroadphaseProxy* partner);
};

}  // namespace rescue::physics
