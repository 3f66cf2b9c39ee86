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

}  // namespace rescue
