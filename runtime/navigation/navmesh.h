#pragma once
// The runtime side of navigation: Detour meshes built by Recast, and the per-world list of the
// meshes agents may use.
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/math.h"
#include "runtime/world.h"

namespace rescue {

struct NavBuildSettings {
    float agentRadius = 0.5f;
    float agentHeight = 2.0f;
    float stepHeight = 0.4f;
    float maxSlope = 45.0f;
    float voxelSize = 0;  // 0: agentRadius / 3
    // Longest outline edge before Recast splits it; 0: 12 units, or an eighth of the surface's
    // side on a larger surface (each split adds outline vertices, which polygon building pays
    // for about cubically).
    float maxEdgeLength = 0;
};

// Triangle soup in world space: 3 floats a vertex, 3 indices a triangle, any winding.
struct NavGeometry {
    std::vector<float> vertices;
    std::vector<int> triangles;
    void addTriangle(vec3 a, vec3 b, vec3 c);
    // A box given by its local-to-world matrix over the unit cube centred on the origin.
    void addBox(const glm::mat4& unitCubeToWorld);
    // A flat quad over [-0.5, 0.5]² in local XZ, facing local +Y.
    void addQuad(const glm::mat4& unitQuadToWorld);
    bool empty() const { return triangles.empty(); }
};

// The walkable triangles a mesh was built from, bucketed on a grid over x and z. Recast's heights
// are voxel tops (up to a voxel above the surface, and more in the height detail): the height
// agents stand at is read from these triangles instead.
class WalkableSurface {
  public:
    // `walkable` holds Recast's area of each triangle of `g` (0: not walkable).
    WalkableSurface(const NavGeometry& g, const unsigned char* walkable);
    // The highest walkable triangle under (x, z) with its height in [low, high]; a point just off
    // every triangle (within `reach` sideways) takes the height of the nearest one's edge.
    std::optional<float> heightAt(float x, float z, float low, float high, float reach) const;

  private:
    std::vector<float> tris_;  // 9 floats a walkable triangle
    std::vector<int>
        first_;  // per cell, where its triangles start in cellTris_; one more at the end
    std::vector<int> cellTris_;
    float minX_ = 0, minZ_ = 0, cell_ = 1;
    int nx_ = 0, nz_ = 0;
};

struct NavMeshData {
    NavMeshData() = default;
    NavMeshData(const NavMeshData&) = delete;
    NavMeshData& operator=(const NavMeshData&) = delete;
    ~NavMeshData();

    dtNavMesh* mesh = nullptr;
    dtNavMeshQuery* query = nullptr;
    dtQueryFilter filter;
    float agentRadius = 0.5f;
    float agentHeight = 2.0f;
    // Recast lays its mesh from none to two voxel heights above the surface it stands for: points
    // asked about are lifted by one (the middle), points handed out stand on `surface`.
    float heightOffset = 0;
    // How far below and above a point of the mesh its surface may lie, and the voxel size.
    float below = 0, above = 0, cellSize = 0;
    std::shared_ptr<const WalkableSurface> surface;

    // A mesh handed out before it was voxelised: what it is to be built from, and whose it is (for
    // the error when nothing walkable comes out).
    struct Pending {
        NavGeometry geometry;
        NavBuildSettings settings;
        std::string owner;
    };
    std::unique_ptr<Pending> pending;

    // Builds a pending mesh; false when there is no mesh (the error is logged once).
    bool ready() { return pending ? buildPending() : mesh != nullptr; }

    vec3 toMesh(vec3 world) const { return {world.x, world.y + heightOffset, world.z}; }
    // The point of the walkable surface under a point of the mesh.
    vec3 fromMesh(vec3 mesh) const;

  private:
    bool buildPending();
};

// Builds a single-tile Detour mesh; nullptr with `error` set when nothing walkable came out.
// The last few tiles built are kept by their geometry and settings: the same input again gets a
// new mesh over a copy of the kept tile, without voxelising again.
std::shared_ptr<NavMeshData> buildDetourMesh(const NavGeometry& geometry,
                                             const NavBuildSettings& settings, std::string& error);
// The same, voxelised only when first needed (`ready()`): a mesh nobody walks costs nothing. Input
// that cannot give a mesh (no geometry, no walkable slope, less than a voxel) is refused at once,
// as buildDetourMesh does; `owner` names the surface in the error of a later failed build.
std::shared_ptr<NavMeshData> deferDetourMesh(const NavGeometry& geometry,
                                             const NavBuildSettings& settings, std::string owner,
                                             std::string& error);
// Tiles voxelised by Recast so far in this process (kept tiles reused are not counted).
std::size_t navTilesVoxelised();

struct NavLocation {
    std::shared_ptr<NavMeshData> mesh;
    dtPolyRef poly = 0;
    vec3 point{0};      // on the surface
    vec3 meshPoint{0};  // the same on Detour's mesh
};

// The meshes of enabled surfaces, in the order they were added.
class NavigationSystem : public WorldSystem {
  public:
    static NavigationSystem& current();

    void add(const std::shared_ptr<NavMeshData>& mesh);
    void remove(const std::shared_ptr<NavMeshData>& mesh);
    bool contains(const NavMeshData* mesh) const;

    // Nearest polygon within the box of half-size `extents` around `point`, over all meshes (or
    // only `only` when given); the closest wins, the earlier mesh on a tie.
    std::optional<NavLocation> nearest(vec3 point, vec3 extents,
                                       const NavMeshData* only = nullptr) const;

  private:
    std::vector<std::shared_ptr<NavMeshData>> meshes_;
};

}  // namespace rescue
