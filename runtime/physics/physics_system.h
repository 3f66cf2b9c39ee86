#pragma once
// The physics of a world on Bullet: keeps bodies, colliders and joints in a
// btDiscreteDynamicsWorld, steps it at the fixed step and sends trigger and contact callbacks.
//
// Placement of colliders in Bullet:
//   - a collider with no rigid body above it: its own static collision object;
//   - a solid collider of a rigid body: a child of the body's compound shape;
//   - a trigger collider of a rigid body: its own collision object that follows the body.
// Colliders' own objects sit in the broadphase only (not in Bullet's object list), so Bullet's
// per-step passes see just the bodies; their poses are written lazily, when a contact or a ray
// needs them. Trigger overlaps come from the broadphase's pairs (collision groups never pair
// two static colliders), kept apart from Bullet's own pair cache, and an exact test of the two
// shapes. Only colliders whose transform (or
// an ancestor's) changed, or whose fields changed, are looked at before a step. A collider's
// owner is looked up again when a body comes or goes, or when the collider's own parent or
// trigger flag changes.
#include <btBulletCollisionCommon.h>

#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

#include "platform/physics.h"
#include "runtime/object_pool.h"
#include "runtime/physics/pointer_map.h"
#include "runtime/physics/shapes.h"
#include "runtime/world.h"

class btBroadphaseInterface;
class btCollisionConfiguration;
class btCollisionDispatcher;
class btCompoundShape;
class btConstraintSolver;
class btDiscreteDynamicsWorld;
class btRigidBody;
class btTypedConstraint;

namespace rescue {

struct BodyEntry;

// Fields read every step come first; the collision object, read less often, last.
struct ColliderEntry {
    static void* operator new(std::size_t size) { return poolAllocate(size); }
    static void operator delete(void* p, std::size_t size) noexcept { poolRelease(p, size); }
    Collider* collider = nullptr;
    BodyEntry* body = nullptr;  // owning body, or null for a static collider
    bool placed = false;
    bool trigger = false;         // as placed
    bool standalone = false;      // has its own collision object
    bool transformStale = false;  // `object` lags `shape`: written when Bullet needs it
    bool resized = false;         // `shape` has a new size that `btShape` lacks
    Transform* lastParent = nullptr;
    const Transform* transform = nullptr;  // the collider's, once placed (fetched ahead)
    unsigned long long poseStamp = 0;      // the transform's change stamp `shape` was taken at
    ShapeParams params;                    // the collider's fields `shape` was taken from
    WorldShape shape;                      // as placed (world pose at the last sync)
    Bounds bounds;                         // exact bounds of `shape`
    vec3 extent{0};                        // half the size of `bounds`
    vec3 scale{1};                         // the transform's world scale `shape` was taken with
    Bounds fatBounds;                      // what the broadphase holds for `object`
    unsigned long long seq = 0;            // registration order, the tie-break of object order
    unsigned long long order = 0, orderVersion = ~0ull;  // object order, as of that version
    std::size_t slot = 0;                                // index in the system's list
    std::size_t bodySlot = 0;                            // index in its body's solids or triggers
    bool dropped = false;              // removed: its pairs leave the lists at the next purge
    unsigned long long dirtyMark = 0;  // the sync it was last queued for
    // Other colliders on the same object.
    ColliderEntry* prevOnObject = nullptr;
    ColliderEntry* nextOnObject = nullptr;
    std::vector<ColliderEntry*> triggerPartners;  // the other side of each trigger pair
    // A solid of a body: its pose in the body's frame, as given to the compound.
    vec3 relPosition{0};
    quat relRotation{1, 0, 0, 0};
    std::unique_ptr<btCollisionShape> btShape;
    // Own collision object (static or trigger), kept in the entry to spare a lookup per pair.
    std::optional<btCollisionObject> object;
    std::vector<btBroadphaseProxy*> proxyPartners;  // the object's pairs in Bullet's cache
};

// Cache lines of an entry read for every collider in a sync, from its start to `dirtyMark`.
constexpr std::size_t kEntryHotLines = 5;

struct BodyEntry {
    RigidBody* rigidBody = nullptr;
    unsigned long long seq = 0;
    std::size_t slot = 0;  // index in the system's list
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btRigidBody> body;
    std::vector<btBroadphaseProxy*> proxyPartners;  // the body's pairs in Bullet's cache
    std::vector<ColliderEntry*> solids;             // compound children, in this order
    std::vector<ColliderEntry*> triggers;           // own objects that follow the body
    std::vector<ColliderEntry*> movedSolids;        // solids taken again since the last sync
    // Shapes of solids taken out since the compound was built: it holds them until rebuilt.
    std::vector<std::unique_ptr<btCollisionShape>> oldShapes;
    bool compoundDirty = true;
    bool inWorld = false;
    // Settings as applied to Bullet.
    float mass = -1;
    bool kinematic = false, gravity = true;
    int constraints = -1;
    float drag = -1, angularDrag = -1;
    vec3 lastPosition{0};
    quat lastRotation{1, 0, 0, 0};
    vec3 stepStartPosition{0};
    quat stepStartRotation{1, 0, 0, 0};
    vec3 stepStartVelocity{0};
};

struct JointEntry {
    CharacterJoint* joint = nullptr;
    std::unique_ptr<btTypedConstraint> constraint;
    BodyEntry* own = nullptr;        // as built
    BodyEntry* connected = nullptr;  // as built
    bool built = false;
};

class PhysicsSystem : public WorldSystem {
  public:
    explicit PhysicsSystem(World& world);
    ~PhysicsSystem() override;

    // The physics of the current world; null when there is no world.
    static PhysicsSystem* current();
    // The physics of `world`, or null; the last answer is kept, as every collider's and body's
    // hooks ask it.
    static PhysicsSystem* of(World& world);

    void fixedStep(float dt) override;
    void sceneUnloading() override;

    // Component hooks.
    void addBody(RigidBody& rb);
    void removeBody(RigidBody& rb);
    void addCollider(Collider& c);
    void removeCollider(Collider& c, bool destroyed);
    void addJoint(CharacterJoint& j);
    void removeJoint(CharacterJoint& j);

    // Body state, used by RigidBody's methods.
    vec3 velocity(const RigidBody& rb) const;
    void setVelocity(RigidBody& rb, vec3 v);
    vec3 angularVelocity(const RigidBody& rb) const;
    void setAngularVelocity(RigidBody& rb, vec3 w);
    void addForce(RigidBody& rb, vec3 force, ForceMode mode);
    void addTorque(RigidBody& rb, vec3 torque, ForceMode mode);
    void addForceAtPosition(RigidBody& rb, vec3 force, vec3 point, ForceMode mode);

    vec3 gravity() const { return gravity_; }
    void setGravity(vec3 g);

    bool raycast(vec3 origin, vec3 direction, float maxDistance, unsigned layerMask,
                 RaycastHit* hit, QueryTriggers triggers);
    std::vector<Collider*> overlap(const WorldShape& shape, unsigned layerMask,
                                   QueryTriggers triggers);

    // Trigger pairs overlapping after the last step (for tests and tools).
    std::size_t triggerPairCount() const;

    // Brings a lagging collision object to its collider's pose (Bullet callbacks call this).
    static void refresh(const btCollisionObject* o);

    // Two colliders, the first registered first; their registration numbers kept beside them,
    // so that sorting and comparing pairs reads no entry.
    struct Pair {
        ColliderEntry* a;
        ColliderEntry* b;
        unsigned long long seqA = 0, seqB = 0;
        friend bool operator==(const Pair&, const Pair&) = default;
    };

  private:
    struct PendingExit {
        Ref<Collider> a, b;
    };
    enum class Event { Enter, Stay, Exit };

    // Before the step: structure, settings and poses from the scene into Bullet.
    void syncBefore();
    void place(ColliderEntry& e, BodyEntry* owner);
    // `deferProxy`: the entry is being removed and outlives this call until the next purge; its
    // proxy leaves the broadphase with the others at the next flush of removals.
    void unplace(ColliderEntry& e, bool deferProxy = false);
    // Proxies of removed colliders leave the broadphase: one at a time when few go, or all at
    // once, the broadphase made anew with the survivors, when most of them go.
    void flushRemovals();
    void replaceBroadphase();
    // Frees every node of one of the old broadphase's trees (their proxies already gone).
    void freeTree(btDbvt& tree);
    // Before Bullet's step: its static box tree kept in shape at a cost that follows what moved.
    void tuneBroadphase();
    void rebuildCompound(BodyEntry& b);
    void applySettings(BodyEntry& b);
    void syncBodyPose(BodyEntry& b);
    void syncStandalone(ColliderEntry& e, const ShapeParams& params);
    // One collider's placement, fields and pose brought up to date.
    void syncEntry(ColliderEntry& e, bool allOwners);
    void syncJoints();
    // Queues the colliders whose transforms moved or whose fields changed since the last sync;
    // true when all of them are to be looked at instead.
    bool queueChanged(bool all);
    void queue(ColliderEntry& e);
    // Calls f on each collider whose transform or an ancestor's changed since the last call.
    template <class F>
    void forEachMoved(F&& f);
    template <class F>
    void forEachIn(const std::vector<Transform*>& touched, F& f);
    // Forces and impulses added since the last step, under the constraints of this one.
    void applyPending(BodyEntry& b);
    void addToWorld(BodyEntry& b);
    void removeFromWorld(BodyEntry& b);
    void moveObject(ColliderEntry& e);

    // The collider's shape taken again when its transform or fields changed; true when taken.
    bool retakeShape(ColliderEntry& e);
    bool retakeShape(ColliderEntry& e, const ShapeParams& params);
    // A standalone collider on a root transform whose fields, rotation and scale are as taken:
    // its shape and bounds follow the position. False when it needs the full retake.
    bool shiftStandalone(ColliderEntry& e, const ShapeParams& params);
    void takeShape(ColliderEntry& e, const WorldShape& s, unsigned long long poseStamp,
                   const ShapeParams& params);
    void addStandalone(ColliderEntry& e, int group, int mask);
    void removeStandalone(ColliderEntry& e);
    // After the step: bodies back to their transforms, triggers follow.
    void syncAfter();
    // Trigger and contact detection and callbacks.
    void detectTriggers(std::vector<Pair>& out);
    void detectContacts(std::vector<Pair>& out, std::vector<std::vector<ContactPoint>>& points);
    void sendTriggerEvents(std::vector<Pair>& current);
    void sendContactEvents(std::vector<Pair>& current,
                           std::vector<std::vector<ContactPoint>>& points);
    void deliverTrigger(Event kind, Collider* a, Collider* b, const Collider* skip,
                        const ColliderEntry* ea = nullptr, const ColliderEntry* eb = nullptr);
    void deliverCollision(const Ref<Collider>& self, const Ref<Collider>& other,
                          const std::vector<ContactPoint>& pts, bool flip);
    void dropPairsOf(ColliderEntry& e);
    // Pairs of removed colliders leave the lists, and the removed entries go.
    void purgeRemoved();
    // Object order of an entry's object, rebuilt when the world's order changes.
    unsigned long long objectOrder(const GameObject& o);
    unsigned long long orderKey(ColliderEntry& e);
    void sortPairs(std::vector<Pair>& pairs);
    Pair ordered(ColliderEntry* a, ColliderEntry* b);
    ColliderEntry* entryOf(const Collider& c) const;
    BodyEntry* entryOf(const RigidBody& rb) const;
    BodyEntry* ownerOf(const Collider& c) const;
    // The object of the body a collider belongs to, or null.
    GameObject* bodyObjectOf(const Collider& c, const ColliderEntry* hint = nullptr) const;
    void flushDestroyExits(Collider* destroyed);

    World& world_;
    std::unique_ptr<btCollisionConfiguration> configuration_;
    std::unique_ptr<btCollisionDispatcher> dispatcher_;
    std::unique_ptr<btOverlappingPairCache> pairCache_;
    unsigned long long refusedLogged_ = 0;  // crowded pairs left out, as last logged
    std::unique_ptr<btBroadphaseInterface> broadphase_;
    std::unique_ptr<btConstraintSolver> solver_;
    std::unique_ptr<btDiscreteDynamicsWorld> dynamics_;

    std::vector<std::unique_ptr<ColliderEntry>> colliders_;
    std::vector<std::unique_ptr<ColliderEntry>> retired_;  // removed, until the next purge
    std::vector<std::unique_ptr<BodyEntry>> bodies_;
    std::vector<std::unique_ptr<JointEntry>> joints_;
    // What each collider's fields were at its last sync, in the order of `colliders_`: compared
    // before each step, the only cost of a collider that did not move.
    struct FieldWatch {
        const Collider* collider;
        ShapeParams params;
        bool trigger;
    };
    std::vector<FieldWatch> watch_;
    physics::PointerMap<GameObject, ColliderEntry> byObject_;  // first collider of each object
    std::vector<ColliderEntry*> queued_;
    std::vector<ColliderEntry*> leaving_;  // removed, their proxies still in the broadphase
    std::vector<btDbvtNode*> treeNodes_;   // freeTree's queue
    std::size_t standaloneCount_ = 0;      // proxies of colliders in the broadphase
    std::vector<Transform*> touched_, walk_;
    unsigned long long syncCount_ = 0;
    std::size_t boxesMoved_ = 0;  // proxies moved in the broadphase since the last step

    physics::PointerMap<RigidBody, BodyEntry> bodyIndex_;
    // Registered bodies by their object, usually one.
    std::unordered_map<const GameObject*, std::vector<BodyEntry*>> bodiesOnObject_;
    unsigned long long nextSeq_ = 1;
    bool structureDirty_ = true;
    bool unloading_ = false;
    unsigned long long stepCount_ = 0;
    vec3 gravity_{0, -9.81f, 0};

    std::vector<Pair> triggerPairs_;  // overlapping after the last step, sorted by pointer
    std::vector<Pair> contactPairs_;  // touching after the last step, sorted by pointer
    std::vector<PendingExit> pendingExits_;
    // Where a collider's own collision object sits in its entry.
    std::ptrdiff_t objectOffset_ = 0;

    std::unordered_map<const GameObject*, unsigned long long> order_;
    unsigned long long orderVersion_ = ~0ull;
};

}  // namespace rescue
