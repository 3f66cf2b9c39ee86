#pragma once
// Live objects by serial in a flat open-addressing table: adding and removing one costs a probe or
// two and frees nothing, so destroying many objects stays cheap.
#include <bit>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace rescue {

class GameObject;

class SerialIndex {
  public:
    GameObject* find(unsigned long long serial) const {
        if (slots_.empty() || serial == 0) return nullptr;
        const std::size_t mask = slots_.size() - 1;
        for (std::size_t i = slotOf(serial, mask);; i = (i + 1) & mask) {
            const Slot& s = slots_[i];
            if (s.serial == serial) return s.object;
            if (s.serial == 0) return nullptr;
        }
    }

    // Serials are above 0 and set once each.
    void set(unsigned long long serial, GameObject* object) {
        if ((size_ + 1) * 2 > slots_.size()) rehash(slots_.empty() ? 64 : slots_.size() * 2);
        const std::size_t mask = slots_.size() - 1;
        std::size_t i = slotOf(serial, mask);
        while (slots_[i].serial != 0 && slots_[i].serial != serial) i = (i + 1) & mask;
        if (slots_[i].serial == 0) ++size_;
        slots_[i] = {serial, object};
    }

    void erase(unsigned long long serial) {
        if (slots_.empty() || serial == 0) return;
        const std::size_t mask = slots_.size() - 1;
        std::size_t i = slotOf(serial, mask);
        while (slots_[i].serial != serial) {
            if (slots_[i].serial == 0) return;
            i = (i + 1) & mask;
        }
        // Backward shift: later slots of the same run move up, so no tombstones are left.
        for (std::size_t j = (i + 1) & mask; slots_[j].serial != 0; j = (j + 1) & mask) {
            const std::size_t home = slotOf(slots_[j].serial, mask);
            if (((j - home) & mask) >= ((j - i) & mask)) {
                slots_[i] = slots_[j];
                i = j;
            }
        }
        slots_[i] = {};
        --size_;
    }

    std::size_t size() const { return size_; }

  private:
    struct Slot {
        unsigned long long serial = 0;
        GameObject* object = nullptr;
    };
    static std::size_t slotOf(unsigned long long serial, std::size_t mask) {
        // Serials come in order: spread them by the top bits of a product.
        return static_cast<std::size_t>(
            (static_cast<std::uint64_t>(serial) * 0x9E3779B97F4A7C15ull) >>
            (64 - std::countr_zero(mask + 1)));
    }
    void rehash(std::size_t capacity) {
        std::vector<Slot> old(std::bit_ceil(capacity));
        old.swap(slots_);
        size_ = 0;
        for (const Slot& s : old)
            if (s.serial != 0) set(s.serial, s.object);
    }

    std::vector<Slot> slots_;
    std::size_t size_ = 0;
};

}  // namespace rescue
