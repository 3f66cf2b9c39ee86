/*
 * Walks an agent over a Detour navigation mesh. setDestination turns a target into a list of
 * corners, and update spends each frame's travel distance along them, then writes position and
 * rotation to the transform. placement_ holds the mesh and polygon under the agent, while
 * lastWritten_ holds the position the agent last accepted, so a transform that differs sideways
 * means something else moved it. Detour queries use mesh heights and the transform uses surface
 * heights, so points are converted on the way in and out.
 */
#include <algorithm>

#include "platform/log.h"
#include "platform/navigation.h"
#include "platform/physics.h"
#include "platform/time.h"
#include "runtime/navigation/navmesh.h"

namespace rescue {

void NavAgent::reflect(TypeBuilder<NavAgent>& t) {
    t.method("SetDestination", &NavAgent::setDestinationXyz)
        .method("ResetPath", &NavAgent::resetPath)
        .field("speed", &NavAgent::speed)
        .field("angularSpeed", &NavAgent::angularSpeed)
        .field("stoppingDistance", &NavAgent::stoppingDistance)
        .field("isStopped", &NavAgent::isStopped);
}

RESCUE_REGISTER(NavAgent);

namespace {

// How far from a mesh an agent or a destination may be and still count as on it.
constexpr vec3 kSearchExtents{1.5f, 2.0f, 1.5f};
// Caps both the polygons and the corners of a path. A longer polygon path is cut, and plan then
// heads for the last polygon kept.
constexpr int kMaxPathPolys = 512;
// An agent moved by something else than itself (more than this, sideways) is placed afresh.
constexpr float kMovedAway = 1e-3f;

float horizontalDistance(vec3 a, vec3 b) { return glm::length(vec2(a.x - b.x, a.z - b.z)); }

}  // namespace

// Where the agent stands in Detour's terms. The shared pointer keeps the mesh alive even after its
// surface leaves the navigation system.
struct NavAgent::Placement {
    std::shared_ptr<NavMeshData> mesh;
    dtPolyRef poly = 0;
    float meshY = 0;  // Detour's height where the agent was last placed
    vec3 onMesh(vec3 p) const { return {p.x, meshY, p.z}; }
};

// Defined here, where Placement is a complete type.
NavAgent::NavAgent() = default;
NavAgent::~NavAgent() = default;

// A placement can go stale: the mesh must still be listed in the current system and the polygon
// reference still be valid.
bool NavAgent::isOnNavMesh() const {
    return placement_ && NavigationSystem::current().contains(placement_->mesh.get()) &&
           placement_->mesh->mesh->isValidPolyRef(placement_->poly);
}

// Snaps the agent to the nearest surface point, or drops the placement when none is in reach. The
// path is left alone, so the caller decides whether to plan again.
bool NavAgent::place(bool logFailure) {
    const auto found = NavigationSystem::current().nearest(transform().position(), kSearchExtents);
    if (!found) {
        placement_.reset();
        if (logFailure)
            Log::error("NavAgent on '", name(), "': the agent is not on a navigation mesh");
        return false;
    }
    placement_ =
        std::make_unique<Placement>(Placement{found->mesh, found->poly, found->meshPoint.y});
    transform().setPosition(found->point);
    // Written together with the transform, or the snap itself would look like an outside move.
    lastWritten_ = found->point;
    return true;
}

// Needs a placement. Searches only the agent's own mesh, and changes destination_ and corners_
// only after both path queries have succeeded.
bool NavAgent::plan(vec3 target) {
    NavMeshData& m = *placement_->mesh;
    const auto goal = NavigationSystem::current().nearest(target, kSearchExtents, &m);
    if (!goal) return false;
    const vec3 start = placement_->onMesh(lastWritten_);
    vec3 end = goal->meshPoint;
    dtPolyRef polys[kMaxPathPolys];
    int count = 0;
    if (dtStatusFailed(m.query->findPath(placement_->poly, goal->poly, &start.x, &end.x, &m.filter,
                                         polys, &count, kMaxPathPolys)) ||
        count == 0)
        return false;
    // Unreachable: walk to the reachable point nearest the goal.
    if (polys[count - 1] != goal->poly) {
        // end is both the point asked about and the output, so the query reads from a copy.
        const vec3 wanted = end;
        m.query->closestPointOnPoly(polys[count - 1], &wanted.x, &end.x, nullptr);
    }
    std::vector<float> straight(kMaxPathPolys * 3);
    int corners = 0;
    if (dtStatusFailed(m.query->findStraightPath(&start.x, &end.x, polys, count, straight.data(),
                                                 nullptr, nullptr, &corners, kMaxPathPolys)))
        return false;
    destination_ = goal->point;
    corners_.clear();
    for (int i = 0; i < corners; ++i)
        corners_.push_back(m.fromMesh({straight[i * 3], straight[i * 3 + 1], straight[i * 3 + 2]}));
    // The first corner is where the agent stands.
    if (!corners_.empty() && glm::length(corners_.front() - lastWritten_) < 1e-4f)
        corners_.erase(corners_.begin());
    // A goal already within stopping distance counts as reached, and the agent does not set off.
    if (remainingDistance() <= stoppingDistance) corners_.clear();
    return true;
}

void NavAgent::setDestination(vec3 target) {
    if (!isActiveAndEnabled()) {
        Log::error("NavAgent on '", name(), "': setDestination on a disabled agent is ignored");
        return;
    }
    const bool moved = horizontalDistance(transform().position(), lastWritten_) > kMovedAway;
    if ((!isOnNavMesh() || moved) && !place(true)) return;
    const std::vector<vec3> previous = corners_;
    if (!plan(target)) {
        corners_ = previous;
        Log::error("NavAgent on '", name(), "': destination ", target,
                   " is not on the agent's navigation mesh");
    }
}

// Keeps the placement, so the next destination can be planned without searching for the mesh
// again.
void NavAgent::resetPath() { corners_.clear(); }

float NavAgent::remainingDistance() const { return remainingFrom(lastWritten_); }

// Measures along the path, not straight to the goal: from the origin over (3,0,0) to (3,0,4) it
// gives 3 + 4 = 7, not 5.
float NavAgent::remainingFrom(vec3 from) const {
    float total = 0;
    for (vec3 c : corners_) {
        total += glm::length(c - from);
        from = c;
    }
    return total;
}

void NavAgent::update() {
    const bool moved = horizontalDistance(transform().position(), lastWritten_) > kMovedAway;
    // An agent pushed away or whose mesh is gone is placed again and its path planned from the new
    // spot. If placing fails, the corners stay for a later frame.
    if (!isOnNavMesh() || moved) {
        const bool hadPath = hasPath();
        if (!place(false)) return;
        if (hadPath && !plan(destination_)) corners_.clear();
    }
    if (corners_.empty() || isStopped) {
        // While idle the agent accepts its transform as it is, height included, so the next walk
        // starts from there.
        lastWritten_ = transform().position();
        return;
    }
    NavMeshData& m = *placement_->mesh;
    const float dt = Time::deltaTime();
    float budget = std::max(speed, 0.0f) * dt;
    vec3 pos = lastWritten_;
    vec3 heading{0};
    // One frame can pass several corners: speed 5 and dt 0.1 give 0.5, so a corner 0.2 away leaves
    // 0.3 for the next stretch.
    while (budget > 0 && !corners_.empty()) {
        const vec3 to = corners_.front() - pos;
        const float d = glm::length(to);
        // A corner right underfoot has no usable direction, so the previous heading stays.
        if (d > 1e-6f) heading = to;
        if (d <= budget) {
            pos = corners_.front();
            budget -= d;
            corners_.erase(corners_.begin());
        } else {
            pos += to * (budget / d);
            budget = 0;
        }
    }
    if (!corners_.empty() && remainingFrom(pos) <= stoppingDistance) corners_.clear();

    // Keep the polygon under the agent current and stand on the surface under it.
    dtPolyRef visited[16];
    int nvisited = 0;
    const vec3 from = placement_->onMesh(lastWritten_);
    vec3 to = m.toMesh(pos);
    vec3 result{0};
    // moveAlongSurface stops at walls. If its result is not where the agent went, the last visited
    // polygon is not the one underfoot, and a nearest search takes over.
    if (dtStatusSucceed(m.query->moveAlongSurface(placement_->poly, &from.x, &to.x, &m.filter,
                                                  &result.x, visited, &nvisited, 16)) &&
        nvisited > 0 && horizontalDistance(result, to) < 1e-2f) {
        placement_->poly = visited[nvisited - 1];
    } else if (const auto here = NavigationSystem::current().nearest(pos, kSearchExtents, &m)) {
        placement_->poly = here->poly;
    }
    // Fills in to.y on Detour's mesh; fromMesh then gives the surface height to stand at. On
    // failure the height interpolated between corners stays.
    if (dtStatusSucceed(m.query->getPolyHeight(placement_->poly, &to.x, &to.y))) {
        placement_->meshY = to.y;
        pos.y = m.fromMesh(to).y;
    }

    transform().setPosition(pos);
    lastWritten_ = pos;
    // The agent places a body it walks; velocity that gravity gathered in between is dropped.
    if (RigidBody* body = gameObject().getComponent<RigidBody>(); body && !body->isKinematic) {
        body->setVelocity(vec3(0));
        body->setAngularVelocity(vec3(0));
    }
    // Dropping the height keeps the agent upright on slopes.
    const vec3 flat{heading.x, 0, heading.z};
    if (glm::length(flat) > 1e-6f)
        transform().setRotation(
            rotateTowards(transform().rotation(), lookRotation(flat), angularSpeed * dt));
}

// Without a placement, an agent enabled again is placed afresh by its next update or destination.
void NavAgent::onDisable() {
    corners_.clear();
    placement_.reset();
}

}  // namespace rescue
