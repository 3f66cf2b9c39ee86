#pragma once
// A smoothed spline guide path through pairs of points (0-1, 2-3, ...), each pair one segment.
#include "platform/behaviour.h"

namespace rescue {

class PathGenerator : public Behaviour {
  public:
    List<Ref<GameObject>> Points;
    float Radius = 0;

    // A missing point ends the input: the partly built path is destroyed and nothing smoothed.
    // With an odd count the last point is left out.
    void CreatePath();

    static void reflect(TypeBuilder<PathGenerator>& t);
};

}  // namespace rescue
