/*
 * Keeps the list of navigation meshes in use and answers nearest-point queries across them.
 * Surfaces list and unlist their meshes through current(), and samplePosition relies on nearest,
 * which asks the ready meshes in turn and keeps the closest answer.
 */
#include <algorithm>
#include <stdexcept>

#include "platform/navigation.h"
#include "runtime/navigation/navmesh.h"

namespace rescue {

namespace {
// The initialiser is there for its side effect, the call to registerSystem; the value is not read.
[[maybe_unused]] const bool navigationRegistered =
    registerSystem([](World&) { return std::make_unique<NavigationSystem>(); });
}  // namespace

NavigationSystem& NavigationSystem::current() {
    auto* s = World::current().system<NavigationSystem>();
    if (!s) throw std::logic_error("the navigation system is not registered");
    return *s;
}

void NavigationSystem::add(const std::shared_ptr<NavMeshData>& mesh) {
    if (mesh && !contains(mesh.get())) meshes_.push_back(mesh);
}

void NavigationSystem::remove(const std::shared_ptr<NavMeshData>& mesh) {
    std::erase(meshes_, mesh);
}

bool NavigationSystem::contains(const NavMeshData* mesh) const {
    return std::any_of(meshes_.begin(), meshes_.end(), [&](auto& m) { return m.get() == mesh; });
}

std::optional<NavLocation> NavigationSystem::nearest(vec3 point, vec3 extents,
                                                     const NavMeshData* only) const {
    std::optional<NavLocation> best;
    float bestDistance = 0;
    for (auto& m : meshes_) {
        if ((only && m.get() != only) || !m->ready()) continue;
        dtPolyRef ref = 0;
        const vec3 asked = m->toMesh(point);
        vec3 found{0};
        if (dtStatusFailed(
                m->query->findNearestPoly(&asked.x, &extents.x, &m->filter, &ref, &found.x)) ||
            !ref)
            continue;
        const vec3 p = m->fromMesh(found);
        // Measured in world space after fromMesh, which may correct the height differently for
        // each mesh. On a tie the mesh listed first stays.
        const float d = glm::length(p - point);
        if (!best || d < bestDistance) {
            best = NavLocation{m, ref, p, found};
            bestDistance = d;
        }
    }
    return best;
}

namespace NavMesh {

bool samplePosition(vec3 point, float maxDistance, vec3& onMesh) {
    const auto found = NavigationSystem::current().nearest(point, vec3(maxDistance), nullptr);
    // The search extents span a box whose corners lie beyond maxDistance: with 2, a hit at offset
    // (1.5, 0, 1.5) is about 2.12 away and is refused. onMesh is then left untouched.
    if (!found || glm::length(found->point - point) > maxDistance) return false;
    onMesh = found->point;
    return true;
}

}  // namespace NavMesh

}  // namespace rescue
