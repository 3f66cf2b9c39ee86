// One libFuzzer program per parser: built once per corpus folder with RESCUE_FUZZ_TARGET set to
// the folder's name (see cmake/RescueFuzz.cmake).
#include <cstddef>
#include <cstdint>

#include "fuzz/entry_points.h"

#ifndef RESCUE_FUZZ_TARGET
#error "RESCUE_FUZZ_TARGET names the entry point of this program"
#endif

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return rescue::fuzz::fuzzOne(RESCUE_FUZZ_TARGET, data, size);
}
