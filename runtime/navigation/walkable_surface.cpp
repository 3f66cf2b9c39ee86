// The surface agents stand on: heights from the triangles a mesh was built from.
#include <algorithm>
#include <cmath>
#include <limits>

#include "runtime/navigation/navmesh.h"

namespace rescue {

namespace {
constexpr int kMaxCellsPerSide = 256;

// The cell of coordinate `p` along one side, clamped into the grid (far or non-finite: an end).
int cellIndex(float p, float origin, float cell, int count) {
    const float at = std::floor((p - origin) / cell);
    // The negated test also catches NaN, and the upper bound is checked as a float because
    // converting an out-of-range float to int is undefined. With origin 0, cell 2 and count 4, p =
    // 5 gives 2, p = -1 gives 0 and p = 100 gives 3.
    if (!(at >= 0)) return 0;
    return at >= float(count - 1) ? count - 1 : static_cast<int>(at);
}
}  // namespace

// Copies the walkable triangles, nine floats each, and files them in a uniform grid over x and z,
// so that heightAt tests those near its point and not the whole list. `walkable` holds one flag
// per triangle of `g`.
WalkableSurface::WalkableSurface(const NavGeometry& g, const unsigned char* walkable) {
    constexpr float inf = std::numeric_limits<float>::infinity();
    float lo[2] = {inf, inf}, hi[2] = {-inf, -inf};
    const std::size_t nt = g.triangles.size() / 3;
    for (std::size_t t = 0; t < nt; ++t) {
        if (!walkable[t]) continue;
        const float* v[3];
        bool finite = true;
        for (int k = 0; k < 3; ++k) {
            v[k] = &g.vertices[3 * static_cast<std::size_t>(g.triangles[3 * t + k])];
            for (int i = 0; i < 3; ++i) finite = finite && std::isfinite(v[k][i]);
        }
        // Checked before a corner is copied, so one bad vertex drops the whole triangle and cannot
        // spoil the bounds.
        if (!finite) continue;
        for (const float* p : v) {
            tris_.insert(tris_.end(), p, p + 3);
            lo[0] = std::min(lo[0], p[0]);
            lo[1] = std::min(lo[1], p[2]);
            hi[0] = std::max(hi[0], p[0]);
            hi[1] = std::max(hi[1], p[2]);
        }
    }
    const int n = static_cast<int>(tris_.size() / 9);
    if (n == 0) return;
    // About a cell a triangle.
    const float side = std::clamp(std::sqrt(float(n)), 1.0f, float(kMaxCellsPerSide));
    // 100 triangles over 40 by 20 give side 10, cells of 4 and a grid of 11 by 6; the extra cell
    // takes points on the far border. The 1e-3 keeps the cell size above zero when the triangles
    // have no extent in x and z.
    cell_ = std::max({hi[0] - lo[0], hi[1] - lo[1], 1e-3f}) / side;
    minX_ = lo[0];
    minZ_ = lo[1];
    nx_ = std::min(kMaxCellsPerSide, static_cast<int>((hi[0] - lo[0]) / cell_) + 1);
    nz_ = std::min(kMaxCellsPerSide, static_cast<int>((hi[1] - lo[1]) / cell_) + 1);
    auto cellsOf = [&](int t, auto&& each) {
        const float* v = &tris_[9 * static_cast<std::size_t>(t)];
        const float x0 = std::min({v[0], v[3], v[6]}), x1 = std::max({v[0], v[3], v[6]});
        const float z0 = std::min({v[2], v[5], v[8]}), z1 = std::max({v[2], v[5], v[8]});
        auto index = [&](float p, float origin, int count) {
            return cellIndex(p, origin, cell_, count);
        };
        for (int z = index(z0, minZ_, nz_); z <= index(z1, minZ_, nz_); ++z)
            for (int x = index(x0, minX_, nx_); x <= index(x1, minX_, nx_); ++x) each(z * nx_ + x);
    };
    // Counts go in one slot late, so the running sum turns them into start offsets: cells with 2,
    // 0 and 3 entries give 0, 2, 2, 5, and cell c owns first_[c] up to first_[c + 1]. A triangle
    // is filed under each cell its x-z bounds touch.
    first_.assign(static_cast<std::size_t>(nx_) * nz_ + 1, 0);
    for (int t = 0; t < n; ++t) cellsOf(t, [&](int c) { ++first_[c + 1]; });
    for (std::size_t c = 1; c < first_.size(); ++c) first_[c] += first_[c - 1];
    cellTris_.resize(static_cast<std::size_t>(first_.back()));
    std::vector<int> fill(first_.begin(), first_.end() - 1);
    for (int t = 0; t < n; ++t) cellsOf(t, [&](int c) { cellTris_[fill[c]++] = t; });
}

// Gives the highest surface over (x, z) with a height in low..high; failing that, the height at
// the closest triangle edge within `reach` sideways, or nullopt.
std::optional<float> WalkableSurface::heightAt(float x, float z, float low, float high,
                                               float reach) const {
    if (tris_.empty() || !std::isfinite(x) || !std::isfinite(z)) return std::nullopt;
    auto index = [&](float p, float origin, int count) {
        return cellIndex(p, origin, cell_, count);
    };
    bool inside = false, near = false;
    float best = low, nearest = reach * reach, nearY = 0;
    const int zEnd = index(z + reach, minZ_, nz_), xEnd = index(x + reach, minX_, nx_);
    for (int cz = index(z - reach, minZ_, nz_); cz <= zEnd; ++cz)
        for (int cx = index(x - reach, minX_, nx_); cx <= xEnd; ++cx) {
            const int c = cz * nx_ + cx;
            for (int i = first_[c]; i < first_[c + 1]; ++i) {
                const float* v = &tris_[9 * static_cast<std::size_t>(cellTris_[i])];
                const float det = (v[3] - v[0]) * (v[8] - v[2]) - (v[6] - v[0]) * (v[5] - v[2]);
                if (std::abs(det) < 1e-12f) continue;  // seen edge on from above
                // Weights of the corners; dividing by the signed `det` makes them independent of
                // winding. For (0,0,0), (4,2,0), (0,0,4) at x = 1, z = 1: det 16, wa 0.5, wb 0.25,
                // wc 0.25, so y = 0.5.
                const float wa = ((v[3] - x) * (v[8] - z) - (v[6] - x) * (v[5] - z)) / det;
                const float wb = ((v[6] - x) * (v[2] - z) - (v[0] - x) * (v[8] - z)) / det;
                const float wc = 1 - wa - wb;
                // A little slack, so that a point on an edge shared by two triangles is not lost
                // to rounding.
                constexpr float kOnEdge = -1e-5f;
                if (wa >= kOnEdge && wb >= kOnEdge && wc >= kOnEdge) {
                    const float y = wa * v[1] + wb * v[4] + wc * v[7];
                    if (y >= best && y <= high) {
                        best = y;
                        inside = true;
                    }
                    continue;
                }
                if (inside) continue;
                for (int e = 0; e < 3; ++e) {
                    const float* p = v + 3 * e;
                    const float* q = v + 3 * ((e + 1) % 3);
                    const float ex = q[0] - p[0], ez = q[2] - p[2];
                    const float len2 = ex * ex + ez * ez;
                    const float s =
                        len2 > 0
                            ? std::clamp(((x - p[0]) * ex + (z - p[2]) * ez) / len2, 0.0f, 1.0f)
                            : 0.0f;
                    const float dx = p[0] + s * ex - x, dz = p[2] + s * ez - z;
                    const float y = p[1] + s * (q[1] - p[1]);
                    if (dx * dx + dz * dz <= nearest && y >= low && y <= high) {
                        nearest = dx * dx + dz * dz;
                        nearY = y;
                        near = true;
                    }
                }
            }
        }
    if (inside) return best;
    if (near) return nearY;
    return std::nullopt;
}

vec3 NavMeshData::fromMesh(vec3 m) const {
    // Looks for the source surface in a band around the mesh height and keeps x and z as they are.
    // With no surface or no hit, heightOffset is taken off instead.
    if (surface)
        if (const auto y = surface->heightAt(m.x, m.z, m.y - below, m.y + above, cellSize))
            return {m.x, *y, m.z};
    return {m.x, m.y - heightOffset, m.z};
}

}  // namespace rescue
