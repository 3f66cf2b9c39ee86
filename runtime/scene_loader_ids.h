#pragma once
// The ids of one file and their objects, for the scene loader: open addressing over a table of
// words (a part of the id's hash and the entry's place), so a lookup reads one word and, when the
// hash part matches, one entry; the ids' texts stay in the document.
#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

namespace rescue {

class GameObject;

class IdTable {
  public:
    struct Entry {
        std::string_view id;
        GameObject* object;
    };

    void reserve(std::size_t count) {
        entries_.reserve(count);
        if (full(count)) rehash(count);
    }

    // False, and nothing added, when the id is there already.
    bool add(std::string_view id, GameObject* object) {
        if (full(entries_.size() + 1)) rehash(2 * entries_.size() + 1);
        const std::uint64_t h = hash(id);
        std::size_t at = h & mask_;
        for (; slots_[at] != 0; at = (at + 1) & mask_)
            if (fits(slots_[at], h, id)) return false;
        entries_.push_back({id, object});
        slots_[at] = word(h, entries_.size());
        return true;
    }

    GameObject* find(std::string_view id) const {
        if (entries_.empty()) return nullptr;
        const std::uint64_t h = hash(id);
        for (std::size_t at = h & mask_; slots_[at] != 0; at = (at + 1) & mask_)
            if (fits(slots_[at], h, id)) return entries_[(slots_[at] & kPlace) - 1].object;
        return nullptr;
    }

    // In the order they were added.
    const std::vector<Entry>& entries() const { return entries_; }
    std::size_t size() const { return entries_.size(); }

  private:
    static constexpr std::uint64_t kPlace = 0xFFFFFFFFu;

    static std::uint64_t hash(std::string_view s) {
        std::uint64_t h = 0x9E3779B97F4A7C15ull ^ s.size();
        const char* p = s.data();
        std::size_t n = s.size();
        for (; n >= 8; n -= 8, p += 8) {
            std::uint64_t w;
            std::memcpy(&w, p, sizeof w);
            h = (h ^ w) * 0xFF51AFD7ED558CCDull;
            h ^= h >> 32;
        }
        if (n > 0) {
            std::uint64_t w = 0;
            std::memcpy(&w, p, n);
            h = (h ^ w) * 0xFF51AFD7ED558CCDull;
        }
        h ^= h >> 29;
        h *= 0xC4CEB9FE1A85EC53ull;
        return h ^ (h >> 32);
    }
    // The hash's top half and 1 + the entry's index.
    static std::uint64_t word(std::uint64_t h, std::size_t place) {
        return (h & ~kPlace) | static_cast<std::uint64_t>(place);
    }
    bool fits(std::uint64_t slot, std::uint64_t h, std::string_view id) const {
        return (slot & ~kPlace) == (h & ~kPlace) && entries_[(slot & kPlace) - 1].id == id;
    }

    // Filled to three quarters at most.
    bool full(std::size_t count) const { return 4 * count > 3 * slots_.size(); }
    void rehash(std::size_t count) {
        std::size_t size = 16;
        while (4 * count > 3 * size) size *= 2;
        slots_.assign(size, 0);
        mask_ = size - 1;
        for (std::size_t i = 0; i < entries_.size(); ++i) {
            const std::uint64_t h = hash(entries_[i].id);
            std::size_t at = h & mask_;
            while (slots_[at] != 0) at = (at + 1) & mask_;
            slots_[at] = word(h, i + 1);
        }
    }

    std::vector<Entry> entries_;
    std::vector<std::uint64_t> slots_;
    std::size_t mask_ = 0;
};

}  // namespace rescue
