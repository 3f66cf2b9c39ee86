// One libFuzzer program per parser: built once per corpus folder with RESCUE_FUZZ_TARGET set to
// the folder's name (see cmake/RescueFuzz.cmake).
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <random>
#include <string>

#include "fuzz/entry_points.h"

#ifndef RESCUE_FUZZ_TARGET
#error "RESCUE_FUZZ_TARGET names the entry point of this program"
#endif

extern "C" std::size_t LLVMFuzzerMutate(std::uint8_t* data, std::size_t size, std::size_t maxSize);

namespace {

// Shapes byte mutations seldom reach: the input nested many levels deep, or a part of it repeated
// many times side by side. The nesting depths go far past the readers' limits.
std::size_t reshape(std::uint8_t* data, std::size_t size, std::size_t maxSize,
                    std::minstd_rand& rng) {
    static const char* const kOpen[] = {"[", "{\"a\":", "{\"children\":[", "{\"objects\":["};
    static const char* const kClose[] = {"]", "}", "]}", "]}"};
    const std::string input(reinterpret_cast<const char*>(data), size);
    std::string out;
    if (rng() % 2 == 0) {
        const std::size_t kind = rng() % 4;
        const std::size_t open = std::strlen(kOpen[kind]), close = std::strlen(kClose[kind]);
        std::size_t levels = std::size_t(1) << (rng() % 17);
        if (size + levels * (open + close) > maxSize) levels = (maxSize - size) / (open + close);
        if (levels == 0) return 0;
        out.reserve(size + levels * (open + close));
        for (std::size_t i = 0; i < levels; ++i) out += kOpen[kind];
        out += input;
        for (std::size_t i = 0; i < levels; ++i) out += kClose[kind];
    } else {
        if (size == 0) return 0;
        const std::size_t begin = rng() % size;
        const std::size_t length = 1 + rng() % std::min<std::size_t>(size - begin, 256);
        std::size_t copies = std::size_t(1) << (rng() % 15);
        if (size + copies * length > maxSize) copies = (maxSize - size) / length;
        out = input.substr(0, begin + length);
        for (std::size_t i = 0; i < copies; ++i) out += input.substr(begin, length);
        out += input.substr(begin + length);
    }
    std::memcpy(data, out.data(), out.size());
    return out.size();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return rescue::fuzz::fuzzOne(RESCUE_FUZZ_TARGET, data, size);
}

extern "C" std::size_t LLVMFuzzerCustomMutator(std::uint8_t* data, std::size_t size,
                                               std::size_t maxSize, unsigned int seed) {
    std::minstd_rand rng(seed);
    // One mutation in eight reshapes; the rest are libFuzzer's own, dictionary included.
    if (rng() % 8 == 0)
        if (const std::size_t n = reshape(data, size, maxSize, rng)) return n;
    return LLVMFuzzerMutate(data, size, maxSize);
}
