#pragma once
// Size-class pools: what is made together sits together in memory, so loops over many objects,
// components or physics entries read memory in order. Under AddressSanitizer they pass through
// to the ordinary allocator.
#include <cstddef>

namespace rescue {

void* poolAllocate(std::size_t size);
void poolRelease(void* p, std::size_t size) noexcept;

}  // namespace rescue
