// Size-class pools for components and objects. Under AddressSanitizer the pools step aside, so
// freed ones are still caught.
#include "runtime/object_pool.h"

#include <sys/mman.h>

#include <cstdint>
#include <cstdlib>
#include <new>

#include "platform/object.h"

namespace rescue {

namespace {
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kPooled = false;
#else
constexpr bool kPooled = true;
#endif
constexpr std::size_t kGranule = 16;
constexpr std::size_t kLargest = 1024;
constexpr std::size_t kChunkBytes = 64 * 1024;

struct FreeNode {
    FreeNode* next;
};

constexpr std::size_t kBlockBytes = 2u << 20;
// Chunks come from the allocator until this many exist, then from blocks of 2 MB aligned to
// their size and given huge pages where the system allows (a hint): a large scene takes a few
// page faults for its objects and components rather than one per 4 KB, a small run none more.
constexpr std::size_t kSmallChunks = 8;

char* newBlock() {
    void* p = ::mmap(nullptr, 2 * kBlockBytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS,
                     -1, 0);
    if (p == MAP_FAILED) return nullptr;
    const auto start = reinterpret_cast<std::uintptr_t>(p);
    const std::uintptr_t aligned = (start + kBlockBytes - 1) & ~(kBlockBytes - 1);
    if (aligned > start) ::munmap(p, aligned - start);
    const std::uintptr_t tail = start + 2 * kBlockBytes - (aligned + kBlockBytes);
    if (tail > 0) ::munmap(reinterpret_cast<void*>(aligned + kBlockBytes), tail);
    ::madvise(reinterpret_cast<void*>(aligned), kBlockBytes, MADV_HUGEPAGE);
    return reinterpret_cast<char*>(aligned);
}

struct Pools {
    FreeNode* free[kLargest / kGranule + 1] = {};
    std::size_t chunks = 0;
    char* blockNext = nullptr;
    char* blockEnd = nullptr;
    char* newChunk() {
        if (++chunks > kSmallChunks) {
            if (blockNext == blockEnd)
                if (char* block = newBlock()) {
                    blockNext = block;
                    blockEnd = block + kBlockBytes;
                }
            if (blockNext != blockEnd) {
                char* chunk = blockNext;
                blockNext += kChunkBytes;
                return chunk;
            }
        }
        return static_cast<char*>(::operator new(kChunkBytes));
    }
    void* take(std::size_t cls) {
        if (!free[cls]) refill(cls);
        FreeNode* n = free[cls];
        free[cls] = n->next;
        return n;
    }
    void refill(std::size_t cls) {
        const std::size_t size = cls * kGranule;
        char* chunk = newChunk();
        // Link so the first taken is the lowest address: objects made in order sit in order.
        for (std::size_t off = (kChunkBytes / size) * size; off >= size; off -= size) {
            auto* n = reinterpret_cast<FreeNode*>(chunk + off - size);
            n->next = free[cls];
            free[cls] = n;
        }
    }
};

// Never destroyed: components of static objects may be freed after every destructor ran.
Pools& pools() {
    static Pools* p = new Pools;
    return *p;
}

std::size_t sizeClass(std::size_t size) { return (size + kGranule - 1) / kGranule; }

}  // namespace

void* poolAllocate(std::size_t size) {
    if (!kPooled || size > kLargest) return ::operator new(size);
    return pools().take(sizeClass(size));
}

void poolRelease(void* p, std::size_t size) noexcept {
    if (!p) return;
    if (!kPooled || size > kLargest) return ::operator delete(p);
    auto* n = static_cast<FreeNode*>(p);
    auto& free = pools().free[sizeClass(size)];
    n->next = free;
    free = n;
}

void* Component::operator new(std::size_t size) { return poolAllocate(size); }
void Component::operator delete(void* p, std::size_t size) noexcept { poolRelease(p, size); }
void* GameObject::operator new(std::size_t size) { return poolAllocate(size); }
void GameObject::operator delete(void* p, std::size_t size) noexcept { poolRelease(p, size); }

}  // namespace rescue
