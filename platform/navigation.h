#pragma once
// Navigation: a surface builds its walkable mesh at run time from the solid geometry below it;
// agents walk the shortest path on it to their destination.
#include <memory>
#include <vector>

#include "platform/object.h"

namespace rescue {

struct NavMeshData;

// The walkable mesh of the solid colliders and shapes on this object and below it (objects that
// carry a NavAgent are left out). Built only when asked; while the surface is disabled or hidden,
// agents cannot use its mesh.
class NavSurface : public Component {
  public:
    // The walker the mesh is cut for: it keeps `agentRadius` from walls, needs `agentHeight` of
    // headroom, climbs steps up to `stepHeight` and slopes up to `maxSlope` degrees.
    float agentRadius = 0.5f;
    float agentHeight = 2.0f;
    float stepHeight = 0.4f;
    float maxSlope = 45.0f;
    // Horizontal voxel size; 0 picks a third of the agent radius (coarser on very large ground).
    float voxelSize = 0;

    NavSurface();
    ~NavSurface() override;

    // Builds (or rebuilds) the mesh from the geometry as it is now. When there is nothing
    // walkable, an error is logged and the surface is left without a mesh. The geometry is taken
    // now; the voxels are made when the mesh is first used or asked for.
    void buildNavMesh();
    bool hasNavMesh() const;
    // Triangles of the mesh in world space, three points each (for drawing and checks).
    std::vector<vec3> meshTriangles() const;

    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

    static void reflect(TypeBuilder<NavSurface>& t);

  private:
    std::shared_ptr<NavMeshData> mesh_;
};

// Walks its object along the navigation mesh. It moves every frame by `speed` × frame time along
// the shortest path, turns towards its way at `angularSpeed` degrees per second, and stops at the
// destination (or `stoppingDistance` before it). A disabled agent does not move and forgets its
// path.
class NavAgent : public Component {
  public:
    float speed = 3.5f;
    float angularSpeed = 120.0f;
    float stoppingDistance = 0;
    // While set, the agent keeps its path but stands still.
    bool isStopped = false;

    NavAgent();
    ~NavAgent() override;

    // Plans a path to the point of the mesh nearest `target`. Refused with an error (and the old
    // path kept) when the agent is disabled or not on a mesh, or `target` is not on its mesh. An
    // unreachable target gives the path to the reachable point nearest it.
    void setDestination(vec3 target);
    // The same, from a scene binding or a scenario.
    void setDestinationXyz(float x, float y, float z) { setDestination({x, y, z}); }
    void resetPath();

    vec3 destination() const { return destination_; }
    bool hasPath() const { return !corners_.empty(); }
    // Length of the rest of the path; 0 without one.
    float remainingDistance() const;
    // Whether the agent stands on a navigation mesh.
    bool isOnNavMesh() const;
    // The corners of the rest of the path, ending at the destination.
    const std::vector<vec3>& pathCorners() const { return corners_; }

    void update() override;
    void onDisable() override;

    static void reflect(TypeBuilder<NavAgent>& t);

  private:
    struct Placement;
    bool place(bool logFailure);
    bool plan(vec3 target);
    float remainingFrom(vec3 from) const;

    std::unique_ptr<Placement> placement_;
    vec3 destination_{0};
    std::vector<vec3> corners_;
    vec3 lastWritten_{0};
};

namespace NavMesh {
// The point of any active mesh nearest `point`, within `maxDistance` of it; false when none.
bool samplePosition(vec3 point, float maxDistance, vec3& onMesh);
}  // namespace NavMesh

}  // namespace rescue
