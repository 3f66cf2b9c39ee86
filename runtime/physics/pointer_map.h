#pragma once
// A small open-addressing map from pointers to pointers, for look-ups made for every moving object
// each step: one probe into a flat table, no node to chase.
#include <algorithm>
#include <bit>
#include <cstdint>
#include <vector>

namespace rescue::physics {

template <class K, class V>
class PointerMap {
  public:
    V* find(const K* key) const {
        if (slots_.empty()) return nullptr;
        const std::size_t mask = slots_.size() - 1;
        for (std::size_t i = slotOf(key, mask);; i = (i + 1) & mask) {
            const Slot& s = slots_[i];
            if (s.key == key) return s.value;
            if (!s.key) return nullptr;
        }
    }

    void set(const K* key, V* value) {
        // At most half full: runs stay short, a probe about one cache line.
        if ((size_ + 1) * 2 > slots_.size()) rehash(std::max<std::size_t>(16, slots_.size() * 2));
        const std::size_t mask = slots_.size() - 1;
        std::size_t i = slotOf(key, mask);
        while (slots_[i].key && slots_[i].key != key) i = (i + 1) & mask;
        if (!slots_[i].key) ++size_;
        slots_[i] = {key, value};
    }

    void erase(const K* key) { take(key); }

    // Erases the key and returns what it held, or null.
    V* take(const K* key) {
        if (slots_.empty()) return nullptr;
        const std::size_t mask = slots_.size() - 1;
        std::size_t i = slotOf(key, mask);
        while (slots_[i].key != key) {
            if (!slots_[i].key) return nullptr;
            i = (i + 1) & mask;
        }
        V* const value = slots_[i].value;
        // Backward shift: later slots of the same run move up, so no tombstones are left.
        for (std::size_t j = (i + 1) & mask; slots_[j].key; j = (j + 1) & mask) {
            const std::size_t home = slotOf(slots_[j].key, mask);
            if (((j - home) & mask) >= ((j - i) & mask)) {
                slots_[i] = slots_[j];
                i = j;
            }
        }
        slots_[i] = {};
        --size_;
        return value;
    }

    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }

  private:
    struct Slot {
        const K* key = nullptr;
        V* value = nullptr;
    };
    static std::size_t slotOf(const K* key, std::size_t mask) {
        const auto bits = reinterpret_cast<std::uintptr_t>(key);
        // The top bits of the product, which depend on every bit of the key.
        return static_cast<std::size_t>(
            (static_cast<std::uint64_t>(bits) * 0x9E3779B97F4A7C15ull) >>
            (64 - std::countr_zero(mask + 1)));
    }
    void rehash(std::size_t capacity) {
        std::vector<Slot> old(std::bit_ceil(capacity));
        old.swap(slots_);
        size_ = 0;
        for (const Slot& s : old)
            if (s.key) set(s.key, s.value);
    }

    std::vector<Slot> slots_;
    std::size_t size_ = 0;
};

}  // namespace rescue::physics
