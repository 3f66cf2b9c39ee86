// Recast: triangles -> voxels -> walkable regions -> polygons -> a single-tile Detour mesh.
#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <deque>
#include <mutex>

#include "platform/log.h"
#include "runtime/navigation/navmesh.h"

namespace rescue {

namespace {

// Upper bound on the voxel grid's side, so a huge ground stays cheap to build (coarser voxels).
constexpr float kMaxCells = 1024;
// Six is also the most vertices Detour allows in a polygon.
constexpr int kVertsPerPoly = 6;
// Set on walkable polygons in voxelise and required by the query filter in meshFromTile; the two
// must agree.
constexpr unsigned short kWalkableFlag = 1;

// The overloads choose Recast's matching free function by pointer type, so one deleter serves all
// these structures.
struct RecastFree {
    void operator()(rcHeightfield* p) const { rcFreeHeightField(p); }
    void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); }
    void operator()(rcContourSet* p) const { rcFreeContourSet(p); }
    void operator()(rcPolyMesh* p) const { rcFreePolyMesh(p); }
    void operator()(rcPolyMeshDetail* p) const { rcFreePolyMeshDetail(p); }
};
// Lets the early returns in voxelise release whatever has been allocated so far.
template <class T>
using RecastPtr = std::unique_ptr<T, RecastFree>;

void push(std::vector<float>& out, vec3 v) {
    out.push_back(v.x);
    out.push_back(v.y);
    out.push_back(v.z);
}

// How a tile's heights stand to the surface it was built from.
struct TileHeights {
    // ch and cs are the voxel height and width; below and above bound how far the surface may lie
    // from a mesh point.
    float ch = 0, cs = 0, below = 0, above = 0;
    std::shared_ptr<const WalkableSurface> surface;
};

// Meshes built in this process, by what they were built from: loading the same surface again (the
// next run of a level scene) reuses the tile instead of voxelising it again. Each mesh made from
// it is new, so no two worlds share a query.
struct BuiltTile {
    NavBuildSettings settings;
    std::vector<float> vertices;
    std::vector<int> triangles;
    std::vector<unsigned char> data;  // Detour's tile, as dtCreateNavMeshData made it
    TileHeights heights;
};

// Compares exactly, with no tolerance: a tile is reused only for the same numbers in the same
// order. The geometry is compared last, since it is the long part.
bool sameInput(const BuiltTile& t, const NavGeometry& g, const NavBuildSettings& s) {
    return t.settings.agentRadius == s.agentRadius && t.settings.agentHeight == s.agentHeight &&
           t.settings.stepHeight == s.stepHeight && t.settings.maxSlope == s.maxSlope &&
           t.settings.voxelSize == s.voxelSize && t.settings.maxEdgeLength == s.maxEdgeLength &&
           t.vertices == g.vertices && t.triangles == g.triangles;
}

// Process-wide store of finished tiles. The mutex guards both the list and the counter, so worlds
// on different threads can build at once.
class TileCache {
  public:
    static TileCache& instance() {
        static TileCache cache;
        return cache;
    }
    // A copy of the tile for this input, or an empty vector.
    std::vector<unsigned char> find(const NavGeometry& g, const NavBuildSettings& s,
                                    TileHeights& heights) {
        std::lock_guard lock(mutex_);
        for (const BuiltTile& t : tiles_)
            if (sameInput(t, g, s)) {
                heights = t.heights;
                // Copied while the lock is held, since another thread's add may drop this tile
                // right afterwards.
                return t.data;
            }
        return {};
    }
    // Answers for this moment only. If the tile is dropped before find runs, voxelise simply
    // builds it again.
    bool has(const NavGeometry& g, const NavBuildSettings& s) {
        std::lock_guard lock(mutex_);
        return std::any_of(tiles_.begin(), tiles_.end(),
                           [&](const BuiltTile& t) { return sameInput(t, g, s); });
    }
    std::size_t voxelised() {
        std::lock_guard lock(mutex_);
        return voxelised_;
    }
    void add(const NavGeometry& g, const NavBuildSettings& s, const unsigned char* data, int size,
             const TileHeights& heights) {
        std::lock_guard lock(mutex_);
        // Counts tiles built, so it keeps growing when old ones are dropped.
        ++voxelised_;
        tiles_.push_front({s, g.vertices, g.triangles, {data, data + size}, heights});
        // The oldest added goes first: a ninth tile pushes out the first. Being found does not
        // move a tile forward.
        if (tiles_.size() > kKept) tiles_.pop_back();
    }

  private:
    static constexpr std::size_t kKept = 8;
    std::mutex mutex_;
    std::deque<BuiltTile> tiles_;
    std::size_t voxelised_ = 0;
};

// The mesh and query of `out` over a tile; takes `data` (allocated with dtAlloc) whatever happens.
bool meshFromTile(NavMeshData& out, unsigned char* data, int size, const TileHeights& heights,
                  std::string& error) {
    out.heightOffset = heights.ch;
    out.below = heights.below;
    out.above = heights.above;
    out.cellSize = heights.cs;
    out.surface = heights.surface;
    out.mesh = dtAllocNavMesh();
    // With DT_TILE_FREE_DATA a successful init makes the mesh owner of data, so later failures
    // must not free it here.
    if (!out.mesh || dtStatusFailed(out.mesh->init(data, size, DT_TILE_FREE_DATA))) {
        dtFree(data);  // a tile that was not added is not owned by the mesh
        error = "cannot create the navigation mesh";
        return false;
    }
    out.query = dtAllocNavMeshQuery();
    // 2048 is the size of the search's node pool. A search that runs out of nodes ends with a
    // partial path, which NavAgent::plan handles like an unreachable goal.
    if (!out.query || dtStatusFailed(out.query->init(out.mesh, 2048))) {
        error = "cannot create the path query";
        return false;
    }
    out.filter.setIncludeFlags(kWalkableFlag);
    return true;
}

// Horizontal voxel size and the larger horizontal side of the geometry's bounds.
float cellSize(const NavBuildSettings& s, float radius, const float* bmin, const float* bmax,
               float& extent) {
    extent = std::max(bmax[0] - bmin[0], bmax[2] - bmin[2]);
    const float cs = s.voxelSize > 0 ? s.voxelSize : (radius > 0 ? radius / 3 : 0.1f);
    // The wider of the wanted voxel and the one that keeps the grid within kMaxCells. A radius of
    // 0.5 asks for 0.167, but on a side of 400 units 400 / 1024 = 0.39 wins.
    return std::max(cs, extent / kMaxCells);
}

// Declared early because buildPending needs it before its definition below.
bool voxelise(NavMeshData& out, const NavGeometry& g, const NavBuildSettings& s,
              std::string& error);

}  // namespace

std::size_t navTilesVoxelised() { return TileCache::instance().voxelised(); }

NavMeshData::~NavMeshData() {
    // The query points into the mesh, so it goes first. Both calls accept null, as on a mesh that
    // is still pending.
    dtFreeNavMeshQuery(query);
    dtFreeNavMesh(mesh);
}

bool NavMeshData::buildPending() {
    // Taking pending out first means a build is tried once: after a failure ready() finds neither
    // pending nor mesh and returns false without logging again.
    const std::unique_ptr<Pending> p = std::move(pending);
    std::string error;
    if (voxelise(*this, p->geometry, p->settings, error)) return true;
    dtFreeNavMeshQuery(query);
    dtFreeNavMesh(mesh);
    // Cleared so that the destructor does not free them a second time and ready() sees that there
    // is no mesh.
    query = nullptr;
    mesh = nullptr;
    Log::error(p->owner, ": cannot build the navigation mesh: ", error);
    return false;
}

// Vertices are not shared between triangles: each call adds three of its own, so the second
// triangle gets indices 3, 4 and 5.
void NavGeometry::addTriangle(vec3 a, vec3 b, vec3 c) {
    const int base = static_cast<int>(vertices.size() / 3);
    push(vertices, a);
    push(vertices, b);
    push(vertices, c);
    for (int i = 0; i < 3; ++i) triangles.push_back(base + i);
}

// Recast takes a triangle as walkable from its normal (b - a) x (c - a): wind each face so that
// it points out of the solid, whatever the transform did to it.
static void addFace(NavGeometry& g, vec3 a, vec3 b, vec3 c, vec3 d, vec3 outward) {
    // Swapping b and d turns the order a, b, c, d into a, d, c, b, which reverses the winding but
    // keeps the same outline.
    if (glm::dot(glm::cross(b - a, c - a), outward) < 0) std::swap(b, d);
    g.addTriangle(a, b, c);
    g.addTriangle(a, c, d);
}

void NavGeometry::addBox(const glm::mat4& m) {
    auto at = [&](float x, float y, float z) { return vec3(m * vec4(x, y, z, 1)); };
    const vec3 centre = at(0, 0, 0);
    // Three axes with two sides each give six faces, or twelve triangles.
    for (int axis = 0; axis < 3; ++axis) {
        for (float side : {-0.5f, 0.5f}) {
            vec3 p[4];
            const float uv[4][2] = {{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}};
            for (int k = 0; k < 4; ++k) {
                float c[3];
                // The fixed axis takes the side and the two after it, wrapping round, take the
                // square's corners. For axis 1, y is the side, z the first coordinate and x the
                // second.
                c[axis] = side;
                c[(axis + 1) % 3] = uv[k][0];
                c[(axis + 2) % 3] = uv[k][1];
                p[k] = at(c[0], c[1], c[2]);
            }
            const vec3 faceCentre = (p[0] + p[1] + p[2] + p[3]) / 4.0f;
            // The direction from box centre to face centre is taken after the transform, so it
            // points outward for a mirrored box too.
            addFace(*this, p[0], p[1], p[2], p[3], faceCentre - centre);
        }
    }
}

void NavGeometry::addQuad(const glm::mat4& m) {
    auto at = [&](float x, float z) { return vec3(m * vec4(x, 0, z, 1)); };
    // A w of 0 leaves out the translation, since up is a direction and not a point.
    const vec3 up = vec3(m * vec4(0, 1, 0, 0));
    addFace(*this, at(-0.5f, -0.5f), at(0.5f, -0.5f), at(0.5f, 0.5f), at(-0.5f, 0.5f), up);
}

std::shared_ptr<NavMeshData> buildDetourMesh(const NavGeometry& g, const NavBuildSettings& s,
                                             std::string& error) {
    auto out = std::make_shared<NavMeshData>();
    if (!voxelise(*out, g, s, error)) return nullptr;
    return out;
}

std::shared_ptr<NavMeshData> deferDetourMesh(const NavGeometry& g, const NavBuildSettings& s,
                                             std::string owner, std::string& error) {
    // Empty geometry goes straight through to get its error, and a kept tile is cheap enough to
    // copy that deferring gains nothing.
    if (g.empty() || TileCache::instance().has(g, s)) return buildDetourMesh(g, s, error);
    // What Recast would refuse at once is refused now, with its error.
    const int nv = static_cast<int>(g.vertices.size() / 3);
    const int nt = static_cast<int>(g.triangles.size() / 3);
    const float radius = std::max(s.agentRadius, 0.0f);
    float bmin[3], bmax[3], extent = 0;
    rcCalcBounds(g.vertices.data(), nv, bmin, bmax);
    // Matches the headroom voxelise adds. cellSize and the grid size depend on x and z alone, so
    // both functions arrive at the same grid.
    bmax[1] += s.agentHeight;
    int width = 0, height = 0;
    rcCalcGridSize(bmin, bmax, cellSize(s, radius, bmin, bmax, extent), &width, &height);
    std::vector<unsigned char> areas(static_cast<std::size_t>(nt), 0);
    rcContext ctx(false);
    rcMarkWalkableTriangles(&ctx, s.maxSlope, g.vertices.data(), nv, g.triangles.data(), nt,
                            areas.data());
    // Running the full build here lets voxelise supply the error text, so the message is the same
    // as for a direct build.
    if (width < 1 || height < 1 ||
        std::find(areas.begin(), areas.end(), RC_WALKABLE_AREA) == areas.end())
        return buildDetourMesh(g, s, error);
    auto out = std::make_shared<NavMeshData>();
    // Set now so that the agent's size can be read before the mesh is built; mesh and query stay
    // null until ready() runs.
    out->agentRadius = radius;
    out->agentHeight = s.agentHeight;
    // Holds its own copy of the geometry, so the caller's may change or go away before the build.
    out->pending =
        std::make_unique<NavMeshData::Pending>(NavMeshData::Pending{g, s, std::move(owner)});
    return out;
}

namespace {

// Fills out from a kept tile if there is one, else runs Recast's stages in order, each reading
// what the one before produced. On failure it sets error and returns false, possibly with mesh or
// query already allocated in out; their owner frees them.
bool voxelise(NavMeshData& out, const NavGeometry& g, const NavBuildSettings& s,
              std::string& error) {
    if (g.empty()) {
        error = "no solid geometry below the surface";
        return false;
    }
    const float radius = std::max(s.agentRadius, 0.0f);
    out.agentRadius = radius;
    out.agentHeight = s.agentHeight;
    {
        TileHeights heights;
        std::vector<unsigned char> tile = TileCache::instance().find(g, s, heights);
        // An empty vector means no kept tile matched.
        if (!tile.empty()) {
            // The mesh will release this block with dtFree, so it must come from dtAlloc and not
            // from the vector.
            auto* data = static_cast<unsigned char*>(dtAlloc(tile.size(), DT_ALLOC_PERM));
            if (!data) {
                error = "cannot allocate the navigation mesh";
                return false;
            }
            std::memcpy(data, tile.data(), tile.size());
            return meshFromTile(out, data, static_cast<int>(tile.size()), heights, error);
        }
    }
    const int nv = static_cast<int>(g.vertices.size() / 3);
    const int nt = static_cast<int>(g.triangles.size() / 3);

    rcConfig cfg{};
    rcCalcBounds(g.vertices.data(), nv, cfg.bmin, cfg.bmax);
    float extent = 0;
    cfg.cs = cellSize(s, radius, cfg.bmin, cfg.bmax, extent);
    // Heights get twice the resolution of the ground plan: a radius of 0.5 gives cs 0.167 and ch
    // 0.083.
    cfg.ch = cfg.cs / 2;
    // Headroom above the highest surface, so agents standing on it are inside the bounds.
    cfg.bmax[1] += s.agentHeight;
    cfg.walkableSlopeAngle = s.maxSlope;
    // Scene settings become voxel counts: clamp them so a wild value cannot overflow an int.
    auto voxels = [](double v) { return v >= 0 ? static_cast<int>(std::min(v, 1e6)) : 0; };
    // Height and radius round up and climb rounds down, so rounding never lets an agent through
    // where it would not fit. A step of 0.4 over ch 0.083 is 4.8, kept as 4 voxels. Recast needs a
    // height of at least 3.
    cfg.walkableHeight = std::max(3, voxels(std::ceil(s.agentHeight / cfg.ch)));
    cfg.walkableClimb = voxels(std::floor(s.stepHeight / cfg.ch));
    cfg.walkableRadius = voxels(std::ceil(radius / cfg.cs));
    // The eighth takes over above a side of 96 units: a side of 200 gives edges of up to 25.
    const float edge = s.maxEdgeLength > 0 ? s.maxEdgeLength : std::max(12.0f, extent / 8);
    cfg.maxEdgeLen = voxels(edge / cfg.cs);
    // In voxels: how far a simplified outline may stray from the traced one.
    cfg.maxSimplificationError = 1.3f;
    // Islands under about 2 square units are dropped, as stray tops of small props.
    cfg.minRegionArea = voxels(2 / (double(cfg.cs) * cfg.cs));
    // Counted in cells, so its real area follows the voxel size: at cs 0.167 it is about 11 square
    // units. Regions smaller than this are merged into a neighbour where possible.
    cfg.mergeRegionArea = 400;
    cfg.maxVertsPerPoly = kVertsPerPoly;
    // Unlike the counts above, the detail distances are in world units: a height sample every six
    // voxels, off by at most one voxel height.
    cfg.detailSampleDist = cfg.cs * 6;
    cfg.detailSampleMaxError = cfg.ch;
    rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);
    if (cfg.width < 1 || cfg.height < 1) {
        error = "the surface is smaller than one voxel";
        return false;
    }

    // False turns off the context's logging and timers; failures are reported through error
    // instead.
    rcContext ctx(false);
    RecastPtr<rcHeightfield> solid(rcAllocHeightfield());
    if (!solid || !rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax,
                                       cfg.cs, cfg.ch)) {
        error = "cannot allocate the voxel grid";
        return false;
    }
    // Starts at zero because marking writes only the walkable triangles. The same array later
    // tells WalkableSurface which triangles to keep.
    std::vector<unsigned char> areas(static_cast<std::size_t>(nt), 0);
    rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, g.vertices.data(), nv, g.triangles.data(),
                            nt, areas.data());
    if (!rcRasterizeTriangles(&ctx, g.vertices.data(), nv, g.triangles.data(), areas.data(), nt,
                              *solid, cfg.walkableClimb)) {
        error = "cannot rasterise the geometry";
        return false;
    }
    // The order matters. The first filter makes low obstacles walkable where an agent can step
    // onto them; the next two then remove ledges and spots without headroom. Run last, the first
    // could mark again what they had cleared.
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid);

    RecastPtr<rcCompactHeightfield> chf(rcAllocCompactHeightfield());
    // The chain stops at the first failure. Erosion comes before the regions, so polygons keep the
    // agent's radius away from walls and paths can treat the agent as a point.
    if (!chf ||
        !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *chf) ||
        !rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf) || !rcBuildDistanceField(&ctx, *chf) ||
        !rcBuildRegions(&ctx, *chf, 0, cfg.minRegionArea, cfg.mergeRegionArea)) {
        error = "cannot build the walkable regions";
        return false;
    }
    RecastPtr<rcContourSet> contours(rcAllocContourSet());
    if (!contours ||
        !rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *contours)) {
        error = "cannot trace the region outlines";
        return false;
    }
    RecastPtr<rcPolyMesh> poly(rcAllocPolyMesh());
    if (!poly || !rcBuildPolyMesh(&ctx, *contours, cfg.maxVertsPerPoly, *poly)) {
        error = "cannot build the polygons";
        return false;
    }
    // Recast can succeed with no polygons at all, so an empty result needs its own check.
    if (poly->npolys == 0) {
        error = "nothing walkable below the surface";
        return false;
    }
    RecastPtr<rcPolyMeshDetail> detail(rcAllocPolyMeshDetail());
    if (!detail || !rcBuildPolyMeshDetail(&ctx, *poly, *chf, cfg.detailSampleDist,
                                          cfg.detailSampleMaxError, *detail)) {
        error = "cannot build the height detail";
        return false;
    }
    // The query filter passes only polygons that carry this flag; one left at 0 could not be found
    // or walked on.
    for (int i = 0; i < poly->npolys; ++i)
        poly->flags[i] = poly->areas[i] == RC_WALKABLE_AREA ? kWalkableFlag : 0;

    // Zeroed first, so the tile sits at position 0, 0 and has no off-mesh connections.
    dtNavMeshCreateParams params{};
    params.verts = poly->verts;
    params.vertCount = poly->nverts;
    params.polys = poly->polys;
    params.polyAreas = poly->areas;
    params.polyFlags = poly->flags;
    params.polyCount = poly->npolys;
    params.nvp = poly->nvp;
    params.detailMeshes = detail->meshes;
    params.detailVerts = detail->verts;
    params.detailVertsCount = detail->nverts;
    params.detailTris = detail->tris;
    params.detailTriCount = detail->ntris;
    // Detour takes these three in world units, not in the voxel counts given to Recast.
    params.walkableHeight = s.agentHeight;
    params.walkableRadius = radius;
    params.walkableClimb = s.stepHeight;
    rcVcopy(params.bmin, poly->bmin);
    rcVcopy(params.bmax, poly->bmax);
    params.cs = cfg.cs;
    params.ch = cfg.ch;
    // The bounding-volume tree speeds up Detour's box searches, such as finding the nearest
    // polygon.
    params.buildBvTree = true;

    // Allocated by Detour with dtAlloc, which is what meshFromTile expects to take over.
    unsigned char* data = nullptr;
    int size = 0;
    if (!dtCreateNavMeshData(&params, &data, &size)) {
        error = "the mesh is too large for one tile";
        return false;
    }
    // A voxel top is up to a voxel height above the surface, more on a slope (the top of the
    // voxel's uphill side); the height detail adds one more.
    TileHeights heights;
    heights.ch = cfg.ch;
    heights.cs = cfg.cs;
    // Limited to 60 degrees because the tangent grows without bound towards 90.
    const float slope = glm::radians(std::clamp(s.maxSlope, 0.0f, 60.0f));
    // With ch 0.083, cs 0.167 and a slope of 45 degrees this is 0.208 + 0.167, about 0.375 units.
    heights.below = 2.5f * cfg.ch + cfg.cs * std::tan(slope);
    heights.above = cfg.ch;
    // Shared by the meshes made from this tile; being const, it can be read by several worlds at
    // once.
    heights.surface = std::make_shared<const WalkableSurface>(g, areas.data());
    // Must come before meshFromTile, which takes data over and frees it on failure; the cache
    // makes its own copy.
    TileCache::instance().add(g, s, data, size, heights);
    return meshFromTile(out, data, size, heights, error);
}

}  // namespace

}  // namespace rescue
