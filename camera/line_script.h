#pragma once
// Straight lines drawn with a finger: a press starts one (both points at the finger), holding
// drags its end, a release finishes it. Touch points are taken at depth 0 of the main camera.
#include <string>

#include "platform/behaviour.h"
#include "platform/effects.h"

namespace rescue {

class LineScript : public Behaviour {
  public:
    Ref<LineRenderer> line;
    vec3 mousePos{0};
    std::string material;
    int currLines = 0;

    void update() override;
    // A new object "Line<currLines>" with a two-point line renderer in local space.
    void createLine();

    static void reflect(TypeBuilder<LineScript>& t);

  private:
    vec3 touchPoint() const;
};

}  // namespace rescue
