#pragma once
// A helicopter's landing in a finish point. Two mission behaviours sit on the helicopter and both
// handle it: PlayerActive stops the helicopter and offers the cage, HelicopterActive releases the
// second animal group and hands over to the robot. Each does its own steps once per entry into
// the volume, and the landing reports one objective: the last of them to land in that physics
// step reports it, whatever their order on the object. (Reporting first would hide a finish
// point that is the current objective, and the other would never hear of the landing.)
#include "platform/physics.h"

namespace rescue {

// The volumes one behaviour has landed in since it last entered them.
class LandingLatch {
  public:
    // True the first time per entry into `volume`, which it marks landed.
    bool begin(const Collider& volume);
    // The vehicle left `volume`: its next entry is a new landing.
    void end(const Collider& volume);
    bool landed(const Collider& volume) const;

  private:
    List<Ref<const Collider>> volumes_;
};

// A behaviour that handles finish-point landings of the object it sits on.
class FinishPointLander {
  public:
    virtual ~FinishPointLander() = default;
    // Whether it would still land in `volume` in this physics step.
    virtual bool landsIn(const Collider& volume) const = 0;
};

namespace FinishLanding {
// The landing's objective: reported now, unless another enabled lander on the same object still
// lands in `volume` in this step (it reports then).
void report(const Component& lander, const Collider& volume);
}  // namespace FinishLanding

}  // namespace rescue
