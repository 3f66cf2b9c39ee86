#pragma once
// Draws the 3D scene through the active camera: Shape components (unit primitives scaled by
// their transforms, with their colours and one directional light), particle effects as small
// animated bursts, line renderers as flat strips and sprite renderers as camera-facing quads.
//
// The primitives keep the usual editor sizes: box 1 x 1 x 1, sphere of diameter 1, capsule and
// cylinder of diameter 1 and height 2 along Y, plane 10 x 10 on XZ; all centred on the object.
#include <memory>

#include "desktop/window.h"

namespace rescue {
class World;
}

namespace rescue::desktop {

struct SceneStats {
    int shapes = 0;
    int particles = 0;
    bool camera = false;
};

class SceneRenderer {
  public:
    SceneRenderer();
    ~SceneRenderer();
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;

    // Draws into the letterboxed area; nothing but the sky when no camera can film.
    SceneStats draw(World& world, const Letterbox& box);

  private:
    struct Gpu;
    std::unique_ptr<Gpu> gpu_;
};

}  // namespace rescue::desktop
