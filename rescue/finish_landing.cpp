/*
 * Remembers which volumes a behaviour has landed in and lets the last lander on an object report
 * the objective. Volumes are compared by identity, so two finish points with the same tag count
 * separately.
 */
#include "rescue/finish_landing.h"

#include <algorithm>

#include "session/game_manager.h"

namespace rescue {

bool LandingLatch::begin(const Collider& volume) {
    std::erase_if(volumes_, [](const Ref<const Collider>& v) { return !v; });
    if (landed(volume)) return false;
    volumes_.push_back(&volume);
    return true;
}

void LandingLatch::end(const Collider& volume) {
    std::erase_if(volumes_, [&](const Ref<const Collider>& v) { return !v || v == &volume; });
}

bool LandingLatch::landed(const Collider& volume) const {
    return std::any_of(volumes_.begin(), volumes_.end(),
                       [&](const Ref<const Collider>& v) { return v == &volume; });
}

// The caller must have marked `volume` in its own latch first. With two landers, the first finds
// the second still landing and returns; the second finds the first marked and calls TaskComplete.
// Without the marks both would return and nothing would be reported.
void FinishLanding::report(const Component& lander, const Collider& volume) {
    for (const auto& c : lander.gameObject().components()) {
        if (c.get() == &lander || !c->life()->alive || !c->isActiveAndEnabled()) continue;
        if (auto* other = dynamic_cast<const FinishPointLander*>(c.get());
            other && other->landsIn(volume))
            return;
    }
    GameManager::Instance().TaskComplete();
}

}  // namespace rescue
