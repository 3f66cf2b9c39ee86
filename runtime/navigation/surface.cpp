/*
 * Builds a navigation mesh from the colliders and shapes below a scene object and keeps it listed
 * with the navigation system while the surface is enabled. buildNavMesh gathers geometry with
 * collect, swaps the old mesh for the new one and lists it; onEnable, onDisable and onDestroy keep
 * the listing in step. mesh_ ties these together: it can be null, or set but not yet ready, so
 * meshTriangles asks hasNavMesh first.
 */
#include <glm/gtc/matrix_transform.hpp>
#include <vector>

#include "platform/effects.h"
#include "platform/log.h"
#include "platform/navigation.h"
#include "platform/physics.h"
#include "runtime/navigation/navmesh.h"

namespace rescue {

void NavSurface::reflect(TypeBuilder<NavSurface>& t) {
    t.method("buildNavMesh", &NavSurface::buildNavMesh)
        .field("agentRadius", &NavSurface::agentRadius)
        .field("agentHeight", &NavSurface::agentHeight)
        .field("stepHeight", &NavSurface::stepHeight)
        .field("maxSlope", &NavSurface::maxSlope)
        .field("voxelSize", &NavSurface::voxelSize);
}

RESCUE_REGISTER(NavSurface);

namespace {

glm::mat4 scaled(const glm::mat4& m, vec3 centre, vec3 size) {
    return glm::scale(glm::translate(m, centre), size);
}

void addCollider(NavGeometry& g, const Collider& c, const glm::mat4& m) {
    if (auto* box = dynamic_cast<const BoxCollider*>(&c)) {
        g.addBox(scaled(m, box->center, box->size));
    } else if (auto* sphere = dynamic_cast<const SphereCollider*>(&c)) {
        g.addBox(scaled(m, sphere->center, vec3(2 * sphere->radius)));
    } else if (auto* capsule = dynamic_cast<const CapsuleCollider*>(&c)) {
        // The box around the capsule: radius 0.5 and height 2 along axis 1 give (1, 2, 1). A
        // height below the diameter is raised to it, and the clamp keeps the index inside the
        // vector.
        vec3 size(2 * capsule->radius);
        size[std::clamp(capsule->direction, 0, 2)] = std::max(capsule->height, 2 * capsule->radius);
        g.addBox(scaled(m, capsule->center, size));
    }
}

// Round solids are taken as their boxes: close enough to walk around. Depth first with an
// explicit stack, so a deep tree cannot overflow.
void collect(NavGeometry& g, const GameObject& top) {
    std::vector<const GameObject*> stack{&top};
    while (!stack.empty()) {
        const GameObject& o = *stack.back();
        stack.pop_back();
        // Skipping here drops the whole branch, since the children are pushed further down.
        if (!o.activeInHierarchy()) continue;
        // An object with a NavAgent keeps its own colliders and shapes out of the mesh, but its
        // children are still visited.
        if (!o.getComponent<NavAgent>()) {
            const glm::mat4 m = o.transform().localToWorld();
            for (Collider* c : o.getComponents<Collider>())
                if (c->enabled() && !c->isTrigger) addCollider(g, *c, m);
            for (Shape* s : o.getComponents<Shape>()) {
                if (!s->enabled()) continue;
                if (s->kind == ShapeKind::Plane)
                    g.addQuad(m);
                else
                    g.addBox(m);
            }
        }
        const auto& children = o.transform().children();
        // Pushed in reverse so that the first child is popped first and geometry is added in
        // sibling order.
        for (auto it = children.rbegin(); it != children.rend(); ++it)
            stack.push_back(&(*it)->gameObject());
    }
}

}  // namespace

NavSurface::NavSurface() = default;
NavSurface::~NavSurface() = default;

void NavSurface::buildNavMesh() {
    NavGeometry geometry;
    collect(geometry, gameObject());
    NavBuildSettings settings{agentRadius, agentHeight, stepHeight, maxSlope, voxelSize};
    std::string error;
    auto built = deferDetourMesh(geometry, settings, "NavSurface on '" + name() + "'", error);
    auto& system = NavigationSystem::current();
    // The old mesh leaves the system before mesh_ is overwritten, because remove finds it by
    // pointer. A failed build therefore leaves the surface with no mesh, not with the old one.
    if (mesh_) system.remove(mesh_);
    mesh_ = std::move(built);
    if (!mesh_) {
        Log::error("NavSurface on '", name(), "': cannot build the navigation mesh: ", error);
        return;
    }
    if (isActiveAndEnabled()) system.add(mesh_);
}

bool NavSurface::hasNavMesh() const { return mesh_ && mesh_->ready(); }

std::vector<vec3> NavSurface::meshTriangles() const {
    std::vector<vec3> out;
    if (!hasNavMesh()) return out;
    const dtNavMesh& nav = *mesh_->mesh;
    for (int t = 0; t < nav.getMaxTiles(); ++t) {
        const dtMeshTile* tile = nav.getTile(t);
        if (!tile || !tile->header) continue;
        for (int p = 0; p < tile->header->polyCount; ++p) {
            const dtPoly& poly = tile->polys[p];
            if (poly.getType() != DT_POLYTYPE_GROUND) continue;
            const dtPolyDetail& detail = tile->detailMeshes[p];
            for (int k = 0; k < detail.triCount; ++k) {
                const unsigned char* tri = &tile->detailTris[(detail.triBase + k) * 4];
                for (int v = 0; v < 3; ++v) {
                    // A corner index below vertCount names a polygon vertex, a higher one an extra
                    // detail vertex: with vertCount 4, index 5 is the second detail vertex from
                    // vertBase.
                    const float* x =
                        tri[v] < poly.vertCount
                            ? &tile->verts[poly.verts[tri[v]] * 3]
                            : &tile->detailVerts[(detail.vertBase + tri[v] - poly.vertCount) * 3];
                    out.push_back(mesh_->fromMesh({x[0], x[1], x[2]}));
                }
            }
        }
    }
    return out;
}

void NavSurface::onEnable() {
    if (mesh_) NavigationSystem::current().add(mesh_);
}

void NavSurface::onDisable() {
    if (mesh_) NavigationSystem::current().remove(mesh_);
}

void NavSurface::onDestroy() {
    // remove does nothing for a mesh that is not listed, so it does not matter whether onDisable
    // ran first.
    if (mesh_) NavigationSystem::current().remove(mesh_);
    mesh_.reset();
}

}  // namespace rescue
