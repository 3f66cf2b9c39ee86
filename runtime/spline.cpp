/*
 * Builds networks of cubic Bezier segments held in the local space of a scene object, the data
 * parent, so that moving this object moves the whole network. Spline::createPath makes the parent
 * and stores the path in the current world's SplineSystem, which owns it; callers hold only
 * references and pointers. Nodes are created from world positions, connect joins two of them with
 * a straight segment, and smoothSharedNodes then bends the joints, so it belongs after the
 * connecting. Points are blended in local space and converted to world space last. A path whose
 * parent has gone is dropped at the next frameEnd.
 */
#include "platform/spline.h"

#include <algorithm>

#include "platform/log.h"
#include "platform/scene.h"
#include "runtime/world.h"

namespace rescue {

namespace {

// Serves both as the shortest chord worth smoothing and as the distance within which two segment
// ends count as one joint.
constexpr float kSamePlace = 1e-4f;

class SplineSystem : public WorldSystem {
  public:
    std::vector<std::unique_ptr<SplinePath>> paths;

    // Paths go with their data parent.
    void frameEnd() override {
        std::erase_if(
            paths, [](const std::unique_ptr<SplinePath>& p) { return p->dataParent() == nullptr; });
    }
};

[[maybe_unused]] const bool splineSystemRegistered =
    registerSystem([](World&) { return std::make_unique<SplineSystem>(); });

// The list of paths belongs to the current World, so switching worlds switches lists. A missing
// system is a set-up mistake and throws instead of returning null.
SplineSystem& splines() {
    auto* s = World::current().system<SplineSystem>();
    if (!s) throw std::logic_error("the spline system is not registered");
    return *s;
}

}  // namespace

vec3 SplineNode::position() const { return path_->toWorld(local_); }

SplinePath::SplinePath(GameObject& dataParent) : dataParent_(&dataParent) {}

// The life records are marked dead while the nodes still exist, so whoever still holds a record
// can tell that its object has gone.
SplinePath::~SplinePath() {
    life_->alive = false;
    for (auto& n : nodes_) n->life_->alive = false;
}

// Without a parent the point is returned as it is, local coordinates then standing in for world
// ones.
vec3 SplinePath::toWorld(vec3 local) const {
    GameObject* parent = dataParent_.tryGet();
    return parent ? parent->transform().transformPoint(local) : local;
}

vec3 SplinePath::toLocal(vec3 world) const {
    GameObject* parent = dataParent_.tryGet();
    return parent ? parent->transform().inverseTransformPoint(world) : world;
}

// The position is converted once, here. The node is allocated on its own, so the returned
// reference stays valid as more nodes are added.
SplineNode& SplinePath::createNode(vec3 worldPosition) {
    auto node = std::make_unique<SplineNode>();
    node->path_ = this;
    node->local_ = toLocal(worldPosition);
    nodes_.push_back(std::move(node));
    return *nodes_.back();
}

SplineSegment* SplinePath::connect(SplineNode& a, SplineNode& b) {
    if (&a.path() != this || &b.path() != this) {
        Log::error("SplinePath: cannot connect nodes of another path");
        return nullptr;
    }
    if (&a == &b) {
        Log::error("SplinePath: cannot connect a node to itself");
        return nullptr;
    }
    const vec3 chord = b.local_ - a.local_;
    // Handles are offsets from their own node. At a third of the chord they make a straight line
    // run at even speed: a chord of (3, 0, 0) puts the control points at 0, 1, 2 and 3 along x.
    segments_.push_back({&a, &b, chord / 3.0f, -chord / 3.0f});
    return &segments_.back();
}

void SplinePath::smoothSharedNodes(float radius) {
    // One end of a segment: where it is and which way the segment leaves it.
    struct End {
        SplineSegment* segment;
        bool atFrom;
        vec3 place;
        vec3 away;  // unit direction into the segment
        float length;
    };
    std::vector<End> ends;
    for (auto& s : segments_) {
        const vec3 chord = s.to->local_ - s.from->local_;
        const float length = glm::length(chord);
        // Too short to have a direction, and dividing by a length near zero would spoil the
        // tangents.
        if (length < kSamePlace) continue;
        ends.push_back({&s, true, s.from->local_, chord / length, length});
        ends.push_back({&s, false, s.to->local_, -chord / length, length});
    }
    std::vector<bool> grouped(ends.size(), false);
    for (std::size_t i = 0; i < ends.size(); ++i) {
        if (grouped[i]) continue;
        std::vector<std::size_t> group{i};
        for (std::size_t j = i + 1; j < ends.size(); ++j)
            if (!grouped[j] && glm::length(ends[j].place - ends[i].place) <= kSamePlace)
                group.push_back(j);
        for (std::size_t k : group) grouped[k] = true;
        // Only a joint of exactly two ends is smoothed. A free end, or a junction of three or
        // more, has no single through direction and keeps its handles.
        if (group.size() != 2) continue;
        const End& in = ends[group[0]];
        const End& out = ends[group[1]];
        // Both away vectors point out of the joint, so subtracting gives the direction of travel
        // through it. With a segment arriving along +x and one leaving along +y, this is (0, 1, 0)
        // - (-1, 0, 0) = (1, 1, 0).
        const vec3 through = out.away - in.away;
        const float len = glm::length(through);
        if (len < 1e-5f) continue;  // a U-turn has no tangent to share
        const vec3 tangent = through / len;
        auto setHandle = [&](const End& e, vec3 direction) {
            // Half the chord is the limit, so the handles at the two ends of a segment cannot add
            // up to more than its length: radius 2 on a chord of 3 gives 1.5.
            const float h = std::clamp(radius, 0.0f, e.length / 2);
            (e.atFrom ? e.segment->fromHandle : e.segment->toHandle) = direction * h;
        };
        setHandle(in, -tangent);
        setHandle(out, tangent);
    }
}

// Halfway along, the four control points weigh 1/8, 3/8, 3/8 and 1/8.
vec3 SplinePath::pointOn(const SplineSegment& s, float t) const {
    t = std::clamp(t, 0.0f, 1.0f);
    const vec3 p0 = s.from->local_, p3 = s.to->local_;
    const vec3 p1 = p0 + s.fromHandle, p2 = p3 + s.toHandle;
    const float u = 1 - t;
    return toWorld(u * u * u * p0 + 3 * u * u * t * p1 + 3 * u * t * t * p2 + t * t * t * p3);
}

vec3 SplinePath::tangentOn(const SplineSegment& s, float t) const {
    t = std::clamp(t, 0.0f, 1.0f);
    const vec3 p0 = s.from->local_, p3 = s.to->local_;
    const vec3 p1 = p0 + s.fromHandle, p2 = p3 + s.toHandle;
    const float u = 1 - t;
    const vec3 local = 3 * u * u * (p1 - p0) + 6 * u * t * (p2 - p1) + 3 * t * t * (p3 - p2);
    GameObject* parent = dataParent_.tryGet();
    // The zero fourth component leaves out the parent's translation, since this is a direction.
    // Its length is the speed along the curve, not 1.
    return parent ? vec3(parent->transform().localToWorld() * vec4(local, 0)) : local;
}

// One line for each segment, with both ends included: 4 samples give 5 points, at t = 0, 0.25,
// 0.5, 0.75 and 1.
std::vector<std::vector<vec3>> SplinePath::sampledPoints(int samples) const {
    samples = std::max(samples, 1);
    std::vector<std::vector<vec3>> out;
    for (const auto& s : segments_) {
        auto& line = out.emplace_back();
        for (int i = 0; i <= samples; ++i) line.push_back(pointOn(s, float(i) / float(samples)));
    }
    return out;
}

namespace Spline {

SplinePath& createPath(vec3 position) {
    GameObject& parent = createObject("SplinePath");
    parent.transform().setPosition(position);
    auto& list = splines().paths;
    list.push_back(std::make_unique<SplinePath>(parent));
    return *list.back();
}

std::vector<SplinePath*> paths() {
    std::vector<SplinePath*> out;
    for (auto& p : splines().paths)
        if (p->dataParent()) out.push_back(p.get());
    return out;
}

}  // namespace Spline

}  // namespace rescue
