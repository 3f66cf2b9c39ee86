#pragma once
// Guide arrows: every active sprite below the object pulses between red and its own colour; a
// blue flash can be asked for (the pulse paints over it from the next frame).
#include "platform/behaviour.h"

namespace rescue {

class PathArrows : public Behaviour {
  public:
    void update() override;
    // Blue now, and one RedColor scheduled 3 s later per sprite.
    void BluColor();
    void RedColor();

    static void reflect(TypeBuilder<PathArrows>& t);
};

// No behaviour: its steps are empty.
class PathMaterialChange : public Behaviour {};

}  // namespace rescue
