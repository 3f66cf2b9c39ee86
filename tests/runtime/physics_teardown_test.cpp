// Teardown of the physics: Bullet's memory from the pools, each world's physics found again after
// another world came or went.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <set>

#include "platform/physics.h"
#include "runtime/object_pool.h"
#include "runtime/physics/physics_system.h"
#include "runtime/world.h"

namespace rescue {
namespace {

TEST(PhysicsMemory, TaggedBlocksAreAlignedWholeAndApart) {
    struct Case {
        std::size_t size, alignment;
    };
    // Both sides of the largest pooled size, and alignments above the pools' 16 bytes.
    const Case cases[] = {{1, 16},    {8, 4},     {48, 16}, {56, 16},  {1000, 16}, {1008, 16},
                          {1009, 16}, {5000, 16}, {24, 32}, {100, 64}, {4096, 128}};
    std::vector<std::pair<unsigned char*, std::size_t>> live;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.size) + " bytes aligned to " + std::to_string(c.alignment));
        for (int copy = 0; copy < 3; ++copy) {
            auto* p = static_cast<unsigned char*>(poolAllocateTagged(c.size, c.alignment));
            ASSERT_NE(p, nullptr);
            EXPECT_EQ(reinterpret_cast<std::uintptr_t>(p) % c.alignment, 0u);
            std::memset(p, 0xab, c.size);
            live.emplace_back(p, c.size);
        }
    }
    // No two blocks share a byte, and each kept what was written.
    std::set<std::pair<std::uintptr_t, std::uintptr_t>> spans;
    for (auto [p, size] : live) {
        const auto at = reinterpret_cast<std::uintptr_t>(p);
        auto next = spans.lower_bound({at, 0});
        if (next != spans.end()) {
            EXPECT_LE(at + size, next->first);
        }
        if (next != spans.begin()) {
            EXPECT_LE(std::prev(next)->second, at);
        }
        spans.insert({at, at + size});
        EXPECT_EQ(p[0], 0xab);
        EXPECT_EQ(p[size - 1], 0xab);
    }
    for (auto& block : live) poolReleaseTagged(block.first);
    poolReleaseTagged(nullptr);
}

TEST(PhysicsMemory, BlocksOfBulletsOwnAllocatorAreReleasedToo) {
    // Laid out as Bullet's default aligned allocator does: malloc's pointer just before the block.
    for (std::size_t alignment : {16u, 64u}) {
        char* real = static_cast<char*>(std::malloc(64 + sizeof(void*) + alignment - 1));
        ASSERT_NE(real, nullptr);
        const auto at = reinterpret_cast<std::uintptr_t>(real + sizeof(void*));
        char* block = real + ((at + alignment - 1) / alignment * alignment - at) + sizeof(void*);
        std::memcpy(block - sizeof(void*), &real, sizeof real);
        std::memset(block, 0, 64);
        poolReleaseTagged(block);  // the sanitizers catch a wrong free or a leak
    }
}

WorldSettings stepEveryFrame() {
    WorldSettings s;
    s.frameTime = 0.02;
    s.fixedStep = 0.02;
    return s;
}

// A trigger and a kinematic box overlapping it, in `w`.
void overlappingPair(World& w) {
    GameObject& zone = w.createObject("Zone");
    zone.addComponent<BoxCollider>().isTrigger = true;
    GameObject& box = w.createObject("Box");
    box.addComponent<BoxCollider>();
    box.addComponent<RigidBody>().isKinematic = true;
}

TEST(PhysicsOfWorlds, EachWorldsCollidersReachItsOwnPhysics) {
    World first(stepEveryFrame());
    first.frame();
    overlappingPair(first);
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        // A newer world, often at the address of the last one, registers its own colliders.
        auto other = std::make_unique<World>(stepEveryFrame());
        other->frame();
        overlappingPair(*other);
        GameObject& extra = other->createObject("Extra");
        extra.addComponent<BoxCollider>().isTrigger = true;
        other->frame();
        first.frame();
        EXPECT_EQ(first.system<PhysicsSystem>()->triggerPairCount(), 1u);
        EXPECT_EQ(other->system<PhysicsSystem>()->triggerPairCount(), 2u);
        EXPECT_EQ(PhysicsSystem::of(*other), other->system<PhysicsSystem>());
        EXPECT_EQ(PhysicsSystem::of(first), first.system<PhysicsSystem>());
        other->destroy(extra);
        other->frame();
        EXPECT_EQ(other->system<PhysicsSystem>()->triggerPairCount(), 1u);
    }
    // With the others gone, the first world's colliders still leave its physics.
    first.destroy(first.roots().front()->gameObject());
    first.frame();
    EXPECT_EQ(first.system<PhysicsSystem>()->triggerPairCount(), 0u);
}

}  // namespace
}  // namespace rescue
