#pragma once
// Live objects by serial: pages of consecutive serials, so objects made together sit together
// and finding, adding or removing one is an index, whatever the order of removals. A page goes
// when its last object does (but for the newest, which is being filled).
#include <array>
#include <cstddef>
#include <memory>
#include <vector>

namespace rescue {

class GameObject;

class SerialIndex {
  public:
    GameObject* find(unsigned long long serial) const {
        const unsigned long long page = serial >> kPageBits;
        if (page >= pages_.size() || !pages_[page]) return nullptr;
        return pages_[page]->objects[serial & kPageMask];
    }

    // `object` is not null; serials grow by one from object to object.
    void set(unsigned long long serial, GameObject* object) {
        const std::size_t page = static_cast<std::size_t>(serial >> kPageBits);
        if (page >= pages_.size()) pages_.resize(page + 1);
        if (page > newest_) newest_ = page;
        std::unique_ptr<Page>& p = pages_[page];
        if (!p) p = std::make_unique<Page>();
        GameObject*& slot = p->objects[serial & kPageMask];
        if (!slot) {
            ++p->live;
            ++size_;
        }
        slot = object;
    }

    void erase(unsigned long long serial) {
        const unsigned long long page = serial >> kPageBits;
        if (page >= pages_.size() || !pages_[page]) return;
        std::unique_ptr<Page>& p = pages_[page];
        GameObject*& slot = p->objects[serial & kPageMask];
        if (!slot) return;
        slot = nullptr;
        --size_;
        if (--p->live == 0 && page != newest_) p.reset();
    }

    std::size_t size() const { return size_; }
    // Pages held, for tests: live objects over this many consecutive serials.
    std::size_t pages() const {
        std::size_t n = 0;
        for (const auto& p : pages_) n += p ? 1 : 0;
        return n;
    }
    static constexpr std::size_t kPageSize = std::size_t{1} << 10;

  private:
    static constexpr unsigned kPageBits = 10;
    static constexpr unsigned long long kPageMask = kPageSize - 1;
    struct Page {
        std::array<GameObject*, kPageSize> objects{};
        std::size_t live = 0;
    };
    std::vector<std::unique_ptr<Page>> pages_;
    std::size_t newest_ = 0;
    std::size_t size_ = 0;
};

}  // namespace rescue
