/*
 * Runs one physics step and turns what Bullet found into trigger and collision callbacks. The step
 * purges removed entries, syncs in, simulates, syncs out, collects the touching pairs, and only
 * then calls game code. Pairs are kept sorted by their colliders' sequence numbers, so comparing
 * them with the last step's lists tells what began, goes on or ended. Callbacks go out in the
 * order of objects in the world instead. Because callbacks may disable or destroy colliders,
 * removed entries stay in memory until the purge, and exits they cause are queued.
 */
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>

#include "platform/log.h"
#include "runtime/physics/bullet_glue.h"
#include "runtime/physics/pair_cache.h"
#include "runtime/physics/physics_system.h"

namespace rescue {

using namespace physics;

namespace {

// Order of triggerPairs_, contactPairs_ and each step's findings; the set operations and the
// binary search below rely on it. The numbers are copied into the pair, so comparing does not read
// the entries.
bool lessBySeq(const PhysicsSystem::Pair& x, const PhysicsSystem::Pair& y) {
    if (x.seqA != y.seqA) return x.seqA < y.seqA;
    return x.seqB < y.seqB;
}

}  // namespace

// --- the step -----------------------------------------------------------------------------

void PhysicsSystem::fixedStep(float dt) {
    // While this flag is set, no exits are queued or sent for removed colliders; the next step
    // ends that state.
    unloading_ = false;
    ++stepCount_;
    // Entries retired since the last step must go before the sync and the detection. The purge at
    // the end does the same for those retired by callbacks.
    purgeRemoved();
    syncBefore();
    // Recorded before the solver runs. Collision events need the speed at impact, which the solver
    // has already changed by the time contacts are read.
    for (auto& b : bodies_) {
        const Transform& t = b->rigidBody->transform();
        b->stepStartPosition = t.position();
        b->stepStartRotation = t.rotation();
        b->stepStartVelocity = b->body ? toGlm(b->body->getLinearVelocity()) : vec3(0);
    }
    tuneBroadphase();
    // With zero substeps Bullet advances once by exactly dt and keeps no time of its own.
    dynamics_->stepSimulation(dt, 0);
    syncAfter();
    if (const auto refused = static_cast<PairCache&>(*pairCache_).refusedPairs();
        refused > refusedLogged_) {
        // The message goes out only the first time pairs are refused; later refusals just move the
        // mark.
        if (refusedLogged_ == 0)
            world_.log(LogLevel::Error,
                       "physics: more than " + std::to_string(PairCache::kMaxBodyPartners) +
                           " moving bodies overlap one body; contacts past that are left out");
        refusedLogged_ = refused;
    }

    std::vector<Pair> triggers;
    // Both detections finish before the first callback, so nothing a callback moves or removes
    // changes what this step found.
    detectTriggers(triggers);
    std::vector<Pair> contacts;
    std::vector<std::vector<ContactPoint>> points;
    detectContacts(contacts, points);

    sendTriggerEvents(triggers);
    sendContactEvents(contacts, points);
    purgeRemoved();
}

void PhysicsSystem::purgeRemoved() {
    if (retired_.empty()) return;
    flushRemovals();
    // Pairs point at entries, so those naming a dropped one must leave the lists before retired_
    // is cleared. Erasing keeps the rest in order, which the next comparison needs.
    auto gone = [](const Pair& p) { return p.a->dropped || p.b->dropped; };
    std::erase_if(triggerPairs_, gone);
    std::erase_if(contactPairs_, gone);
    std::erase_if(queued_, [](const ColliderEntry* e) { return e->dropped; });
    retired_.clear();
}

// Pairs of dropped entries wait in the list for the next purge, so they are left out of the count.
std::size_t PhysicsSystem::triggerPairCount() const {
    return static_cast<std::size_t>(
        std::count_if(triggerPairs_.begin(), triggerPairs_.end(),
                      [](const Pair& p) { return !p.a->dropped && !p.b->dropped; }));
}

// Gives a pair one form whichever side was found first: colliders 7 and 3 are stored as 3, 7.
// Without it the same pair could look new in the next step.
PhysicsSystem::Pair PhysicsSystem::ordered(ColliderEntry* a, ColliderEntry* b) {
    return a->seq < b->seq ? Pair{a, b, a->seq, b->seq} : Pair{b, a, b->seq, a->seq};
}

// Narrows the broadphase's trigger pairs down to real overlaps: pairs whose fattened boxes parted
// are dropped, then the colliders' own bounds are compared, and last the exact shapes.
void PhysicsSystem::detectTriggers(std::vector<Pair>& out) {
    auto& cache = static_cast<PairCache&>(*pairCache_);
    btBroadphasePairArray& pairs = cache.triggerPairs();
    // The groups on the proxies tell triggers and bodies apart, and a collider's entry is found
    // from its object's address: neither collision object is read.
    const std::ptrdiff_t offset = objectOffset_;
    // A proxy in the kBodySolid group stands for all solid colliders of a body, so their list is
    // returned. Any other proxy belongs to one collider, handed back through `single` with a null
    // result.
    auto side = [offset](const btBroadphaseProxy* p,
                         ColliderEntry*& single) -> const std::vector<ColliderEntry*>* {
        if (p->m_collisionFilterGroup != kBodySolid) {
            single =
                reinterpret_cast<ColliderEntry*>(static_cast<char*>(p->m_clientObject) - offset);
            return nullptr;
        }
        single = nullptr;
        const auto* o = static_cast<const btCollisionObject*>(p->m_clientObject);
        return &static_cast<BodyEntry*>(o->getUserPointer())->solids;
    };
    // Proxies and entries are apart in memory: fetched a few pairs ahead.
    constexpr int kAhead = 4;
    auto fetchEntry = [&](const btBroadphaseProxy* p) {
        if (p->m_collisionFilterGroup == kBodySolid) return;
        const char* e = static_cast<const char*>(p->m_clientObject) - offset;
        for (std::size_t l = 0; l < kEntryHotLines; ++l) __builtin_prefetch(e + 64 * l);
    };
    for (int i = 0; i < pairs.size();) {
        // Read again each round, because dropParted shortens the array.
        const int n = pairs.size();
        // Proxies are fetched eight pairs ahead and entries four ahead, as finding an entry's
        // address needs its proxy loaded first.
        if (i + 2 * kAhead < n) {
            __builtin_prefetch(pairs[i + 2 * kAhead].m_pProxy0);
            __builtin_prefetch(pairs[i + 2 * kAhead].m_pProxy1);
        }
        if (i + kAhead < n) {
            fetchEntry(pairs[i + kAhead].m_pProxy0);
            fetchEntry(pairs[i + kAhead].m_pProxy1);
        }
        // Bullet drops the pairs of its own cache whose boxes parted; these are dropped here.
        if (cache.dropParted(i)) continue;
        const btBroadphaseProxy* p0 = pairs[i].m_pProxy0;
        const btBroadphaseProxy* p1 = pairs[i].m_pProxy1;
        ++i;
        ColliderEntry* single0;
        ColliderEntry* single1;
        const std::vector<ColliderEntry*>* list0 = side(p0, single0);
        const std::vector<ColliderEntry*>* list1 = side(p1, single1);
        if (!list0 && !list1) {
            // Two colliders' own objects, the usual pair: one of them is a trigger.
            ColliderEntry* a = single0;
            ColliderEntry* b = single1;
            // Two static colliders give no trigger events, nor do two colliders of the same body.
            if ((!a->body && !b->body) || a->body == b->body) continue;
            if (a->bounds.intersects(b->bounds) && shapesOverlapWithinBounds(a->shape, b->shape))
                out.push_back(ordered(a, b));
            continue;
        }
        // A single collider counts as a list of one, so a body with three solids against one
        // trigger makes three tests.
        const std::size_t n0 = list0 ? list0->size() : 1, n1 = list1 ? list1->size() : 1;
        for (std::size_t x = 0; x < n0; ++x) {
            ColliderEntry* a = list0 ? (*list0)[x] : single0;
            for (std::size_t y = 0; y < n1; ++y) {
                ColliderEntry* b = list1 ? (*list1)[y] : single1;
                // A body's list holds solids, so each combination is checked again for having a
                // trigger.
                if (!a->trigger && !b->trigger) continue;
                if (!a->body && !b->body) continue;
                if (a->body && a->body == b->body) continue;
                if (a->bounds.intersects(b->bounds) &&
                    shapesOverlapWithinBounds(a->shape, b->shape))
                    out.push_back(ordered(a, b));
            }
        }
    }
    // The comparison with the last step needs a sorted list without repeats, and `unique` removes
    // only neighbours.
    std::sort(out.begin(), out.end(), lessBySeq);
    out.erase(std::unique(out.begin(), out.end()), out.end());
}

void PhysicsSystem::detectContacts(std::vector<Pair>& out,
                                   std::vector<std::vector<ContactPoint>>& points) {
    // Finds the collider behind one side of a contact point. For a body, the point's child index
    // picks among its solids: with three solids, 2 gives the third. An index out of range, such as
    // -1, falls back to the first, and a body without solids gives null.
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
            // Bullet keeps points for shapes that are merely close; those farther apart than the
            // touching distance are left out.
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
            // Bullet's normal points from the second object to the first, so it fits as long as
            // `a` comes first in the key. If `a` has number 9 and `b` number 4, the key starts
            // with `b` and the normal is turned round.
            const Pair key = ordered(a, b);
            if (key.a != a) cp.normal = -cp.normal;
            found.emplace_back(key, cp);
        }
    }
    // Brings the points of one pair together even when they come from several manifolds; being
    // stable, the sort keeps the points in the order found.
    std::stable_sort(found.begin(), found.end(),
                     [](const auto& x, const auto& y) { return lessBySeq(x.first, y.first); });
    // Each new pair opens its own point list, so out[i] and points[i] belong together.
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
    // The map from object to position is rebuilt only when the world's order version changes;
    // otherwise a look-up is enough.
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
    // A key of 2^40 or more is the provisional kind given to objects missing from the map, so it
    // is not trusted from the entry and is asked for again.
    if (e.orderVersion != world_.orderVersion() || e.order >= (1ull << 40)) {
        e.order = objectOrder(e.collider->gameObject());
        e.orderVersion = world_.orderVersion();
    }
    return e.order;
}

// Puts pairs in callback order: the side whose object comes first in the world leads, so keys 5
// and 2 become 2 and 5 with the colliders swapped. The sequence numbers decide between colliders
// on one object. The result is no longer in lessBySeq order, so it must not be used for the set
// operations.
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
        if (kb < ka || (kb == ka && p.seqB < p.seqA)) {
            std::swap(ka, kb);
            std::swap(q.a, q.b);
            std::swap(q.seqA, q.seqB);
        }
        keyed.push_back({ka, kb, q.seqA, q.seqB, q});
    }
    std::sort(keyed.begin(), keyed.end(), [](const Keyed& x, const Keyed& y) {
        // The first collider is compared in full before the second, so all pairs it leads stay
        // together.
        return std::tie(x.first, x.seqFirst, x.second, x.seqSecond) <
               std::tie(y.first, y.seqFirst, y.second, y.seqSecond);
    });
    for (std::size_t i = 0; i < pairs.size(); ++i) pairs[i] = keyed[i].pair;
}

void PhysicsSystem::sendTriggerEvents(std::vector<Pair>& current) {
    // Splits the pairs by comparing this step with the last: from {1-2, 1-3} to {1-3, 2-3}, the
    // pair 2-3 enters, 1-3 stays and 1-2 exits.
    std::vector<Pair> enters, stays, exits;
    std::set_difference(current.begin(), current.end(), triggerPairs_.begin(), triggerPairs_.end(),
                        std::back_inserter(enters), lessBySeq);
    std::set_intersection(current.begin(), current.end(), triggerPairs_.begin(),
                          triggerPairs_.end(), std::back_inserter(stays), lessBySeq);
    std::set_difference(triggerPairs_.begin(), triggerPairs_.end(), current.begin(), current.end(),
                        std::back_inserter(exits), lessBySeq);
    triggerPairs_ = std::move(current);
    // The partner lists are brought up to date before any callback, so a collider switched off
    // inside one queues exits for the pairs that have just begun.
    for (const Pair& p : enters) {
        p.a->triggerPartners.push_back(p.b);
        p.b->triggerPartners.push_back(p.a);
    }
    for (const Pair& p : exits) {
        std::erase(p.a->triggerPartners, p.b);
        std::erase(p.b->triggerPartners, p.a);
    }
    if (enters.empty() && stays.empty() && exits.empty() && pendingExits_.empty()) return;
    sortPairs(enters);
    sortPairs(stays);
    sortPairs(exits);

    // Callbacks may disable or destroy any of these colliders: their memory lasts until the end
    // of the frame and their entries until the sending ends, so each is checked when its turn
    // comes.
    struct Ev {
        Event kind;
        Collider* a;
        Collider* b;
        const ColliderEntry* ea = nullptr;  // entries when known; retired ones outlive the sending
        const ColliderEntry* eb = nullptr;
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
    // These exits carry references and no entries, since an entry may be gone by now. A reference
    // that no longer resolves gives null and is skipped below.
    for (PendingExit& p : pendingExits_)
        exitEvents.push_back({Event::Exit, p.a.tryGet(), p.b.tryGet()});
    // Emptied before delivery, so exits queued by the callbacks below are kept for a later
    // sending.
    pendingExits_.clear();
    std::vector<std::pair<std::pair<unsigned long long, unsigned long long>, std::size_t>>
        exitOrder;
    for (std::size_t i = 0; i < exitEvents.size(); ++i) {
        Ev& e = exitEvents[i];
        // Checked here already because working out the order reads each collider's object.
        if (!e.a || !e.b || !e.a->life()->alive || !e.b->life()->alive) continue;
        unsigned long long ka = objectOrder(e.a->gameObject()), kb = objectOrder(e.b->gameObject());
        if (kb < ka) {
            std::swap(ka, kb);
            std::swap(e.a, e.b);
            std::swap(e.ea, e.eb);
        }
        exitOrder.push_back({{ka, kb}, i});
    }
    std::stable_sort(exitOrder.begin(), exitOrder.end(),
                     [](const auto& x, const auto& y) { return x.first < y.first; });
    // Exits follow all enters and stays. Where two have equal keys, the stable sort keeps pairs
    // that ended ahead of those from colliders switched off.
    for (auto& [key, i] : exitOrder) events.push_back(exitEvents[i]);

    // The colliders, their objects and lives are apart in memory: fetched a few events ahead.
    constexpr std::size_t kAhead = 4;
    for (std::size_t i = 0; i < events.size(); ++i) {
        if (i + 2 * kAhead < events.size()) {
            const Ev& far = events[i + 2 * kAhead];
            __builtin_prefetch(far.a);
            __builtin_prefetch(far.b);
        }
        if (i + kAhead < events.size()) {
            const Ev& near = events[i + kAhead];
            for (const Collider* c : {near.a, near.b}) {
                if (!c) continue;
                __builtin_prefetch(c->life().get());
                __builtin_prefetch(&c->gameObject());
                __builtin_prefetch(c->gameObject().components().data());
            }
        }
        const Ev& e = events[i];
        deliverTrigger(e.kind, e.a, e.b, nullptr, e.ea, e.eb);
    }
}

// Tells both sides of a pair, `a` first. `skip` names a collider that gets no callback itself
// while its partner still does; the entries are only hints for finding the bodies faster.
void PhysicsSystem::deliverTrigger(Event kind, Collider* a, Collider* b, const Collider* skip,
                                   const ColliderEntry* ea, const ColliderEntry* eb) {
    auto live = [&](const Collider* c) {
        // Enter and stay need both colliders still on; an exit goes out either way.
        return c->life()->alive && (kind == Event::Exit || c->isActiveAndEnabled());
    };
    auto send = [&](Collider& self, Collider& other, const ColliderEntry* hint) {
        // Checked for each side in turn, as callbacks to the first may have switched off or
        // destroyed either collider.
        if (!live(&self) || !live(&other) || &self == skip) return;
        GameObject* objects[2] = {&self.gameObject(), bodyObjectOf(self, hint)};
        // The collider's own object and its body's object both hear the event, but once only when
        // they are the same.
        if (objects[1] == objects[0]) objects[1] = nullptr;
        for (GameObject* o : objects) {
            if (!o || !o->activeInHierarchy()) continue;
            // Components are only appended during a frame and removed at its end, so indices hold.
            const std::size_t n = o->components().size();
            for (std::size_t i = 0; i < n; ++i) {
                // Any callback may end the other collider, so it is checked before each component,
                // and the rest of this side is then left out.
                if (!live(&other)) return;
                // Fetched by index each time: a component added in a callback may move the array.
                // The count was taken beforehand, so the added one does not get this event.
                Component* c = o->components()[i].get();
                if (!c->life()->alive || !c->isActiveAndEnabled()) continue;
                switch (kind) {
                    case Event::Enter:
                        world_.guard(c, "onTriggerEnter", [&] { c->onTriggerEnter(other); });
                        break;
                    case Event::Stay:
                        world_.guard(c, "onTriggerStay", [&] { c->onTriggerStay(other); });
                        break;
                    case Event::Exit:
                        world_.guard(c, "onTriggerExit", [&] { c->onTriggerExit(other); });
                        break;
                }
            }
        }
    };
    send(*a, *b, ea);
    send(*b, *a, eb);
}

void PhysicsSystem::sendContactEvents(std::vector<Pair>& current,
                                      std::vector<std::vector<ContactPoint>>& points) {
    std::vector<std::size_t> fresh;
    // Only pairs that were not touching in the last step are reported. The search relies on
    // contactPairs_ being sorted.
    for (std::size_t i = 0; i < current.size(); ++i)
        if (!std::binary_search(contactPairs_.begin(), contactPairs_.end(), current[i], lessBySeq))
            fresh.push_back(i);
    if (fresh.empty()) {
        // The list is replaced even without news, so a pair that parts and touches again counts as
        // new.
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
        // Points and order keys are taken out now, before any callback can retire the entries;
        // references to the colliders show later whether they are still there.
        events.push_back(
            {p.a->collider, p.b->collider, std::move(points[i]), orderKey(*p.a), orderKey(*p.b)});
    }
    contactPairs_ = std::move(current);
    std::stable_sort(events.begin(), events.end(), [](const Ev& x, const Ev& y) {
        // Compares the smaller key first and then the larger, whichever side holds it: keys 8 and
        // 3 sort as 3, 8.
        return std::minmax(x.ka, x.kb) < std::minmax(y.ka, y.kb);
    });
    for (const Ev& e : events) {
        // The collider whose object comes first hears first. With ka 8 and kb 3, `b` is told first
        // with flipped normals, then `a` with the normals as stored.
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
        // Uses the velocity from before the step; a collider without a body counts as standing
        // still.
        BodyEntry* b = rb ? entryOf(*rb) : nullptr;
        return b ? b->stepStartVelocity : vec3(0);
    };
    // The other's velocity minus one's own: falling at (0, -5, 0) onto static ground gives (0, 5,
    // 0).
    collision.relativeVelocity =
        velocityOf(collision.rigidbody.tryGet()) - velocityOf(s.attachedRigidbody());
    // Copied, because the flip below must not change the points the other side is given.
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
    // The hint counts only while its entry is placed and belongs to this collider. Otherwise the
    // collider's current entry is asked, and without one the search goes up the hierarchy, which
    // still finds a body for a collider that was switched off.
    if (hint && hint->placed && hint->collider == &c)
        return hint->body ? &hint->body->rigidBody->gameObject() : nullptr;
    if (ColliderEntry* e = entryOf(c)) return e->body ? &e->body->rigidBody->gameObject() : nullptr;
    RigidBody* rb = c.attachedRigidbody();
    return rb ? &rb->gameObject() : nullptr;
}

void PhysicsSystem::dropPairsOf(ColliderEntry& e) {
    // The pairs themselves leave the lists at the next purge; the entry lasts until then.
    e.dropped = true;
    if (e.triggerPartners.empty()) return;
    // Taken out whole before the loop, then sorted so that exits queue in sequence order and not
    // in the order the partners were met.
    std::vector<ColliderEntry*> partners = std::move(e.triggerPartners);
    e.triggerPartners.clear();
    std::sort(partners.begin(), partners.end(),
              [](const ColliderEntry* x, const ColliderEntry* y) { return x->seq < y->seq; });
    for (ColliderEntry* p : partners) {
        // The partner forgets this entry even while unloading, since the entry will not last; only
        // the exit is left out. Purging removes the pair from triggerPairs_, so its exit comes
        // from this queue and not from the next comparison.
        std::erase(p->triggerPartners, &e);
        if (unloading_) continue;
        const Pair q = ordered(&e, p);
        pendingExits_.push_back({q.a->collider, q.b->collider});
    }
}

// Sends the queued exits of one collider at once instead of at the next step. It must run while
// the collider still counts as alive, because deliverTrigger sends nothing when either side does
// not.
void PhysicsSystem::flushDestroyExits(Collider* destroyed) {
    std::vector<PendingExit> now;
    // Moved to a list of their own first, so callbacks that queue further exits do not disturb the
    // loop below. Exits between other colliders stay queued.
    std::erase_if(pendingExits_, [&](const PendingExit& p) {
        if (p.a.tryGet() != destroyed && p.b.tryGet() != destroyed) return false;
        now.push_back(p);
        return true;
    });
    // While unloading, the collider's exits are still taken off the queue but nobody is told.
    if (unloading_) return;
    // The destroyed collider goes at the end of this frame: its partners hear of it now.
    for (const PendingExit& p : now) {
        Collider* a = p.a.tryGet();
        Collider* b = p.b.tryGet();
        // Passing the destroyed collider as `skip` means only its partner gets the callback.
        if (a && b) deliverTrigger(Event::Exit, a, b, destroyed);
    }
}

}  // namespace rescue
