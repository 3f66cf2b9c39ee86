/*
 * Builds a spline from the points taken two at a time, creating two new nodes and a connection for
 * each pair, then smooths it.
 */
#include "camera/path_generator.h"

#include "platform/scene.h"
#include "platform/spline.h"

namespace rescue {

void PathGenerator::CreatePath() {
    SplinePath& path = Spline::createPath(vec3(0));
    // The bound keeps i + 1 inside the list: with five points i takes 0 and 2.
    for (int i = 0; i < Points.count() - 1; i += 2) {
        const Ref<GameObject>& a = Points[static_cast<std::size_t>(i)];
        const Ref<GameObject>& b = Points[static_cast<std::size_t>(i + 1)];
        if (!a || !b) {
            if (GameObject* parent = path.dataParent()) destroy(*parent);
            return;
        }
        SplineNode& from = path.createNode(a->transform().position());
        SplineNode& to = path.createNode(b->transform().position());
        path.connect(from, to);
    }
    // Has to follow the loop, as a shared node needs the segments on both sides.
    path.smoothSharedNodes(Radius);
}

void PathGenerator::reflect(TypeBuilder<PathGenerator>& t) {
    t.field("Points", &PathGenerator::Points).field("Radius", &PathGenerator::Radius);
    t.method("CreatePath", &PathGenerator::CreatePath);
}

RESCUE_REGISTER(PathGenerator);

}  // namespace rescue
