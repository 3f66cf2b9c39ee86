#pragma once
// Size-class pools: what is made together sits together in memory, so loops over many objects,
// components or physics entries read memory in order. Under AddressSanitizer they pass through
// to the ordinary allocator.
#include <cstddef>

namespace rescue {

void* poolAllocate(std::size_t size);
void poolRelease(void* p, std::size_t size) noexcept;

// The pools as an allocator of standard containers and shared blocks (larger requests go to the
// ordinary allocator).
template <class T>
struct PoolAllocator {
    using value_type = T;
    PoolAllocator() = default;
    template <class U>
    PoolAllocator(const PoolAllocator<U>&) noexcept {}
    T* allocate(std::size_t n) { return static_cast<T*>(poolAllocate(n * sizeof(T))); }
    void deallocate(T* p, std::size_t n) noexcept { poolRelease(p, n * sizeof(T)); }
    friend bool operator==(const PoolAllocator&, const PoolAllocator&) { return true; }
};
// The same for callers that do not keep the size (Bullet's allocations): a 16-byte header before
// the block keeps it. `alignment` up to 16 comes from the pools; larger from the ordinary heap.
void* poolAllocateTagged(std::size_t size, std::size_t alignment);
// Also takes blocks of Bullet's own default allocator (made before the pools were installed).
void poolReleaseTagged(void* p) noexcept;
// Bullet's allocations go through the tagged pools from now on (not under AddressSanitizer).
void installBulletPools();

}  // namespace rescue
