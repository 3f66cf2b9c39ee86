#pragma once
// Spline paths: nodes joined by cubic segments, built at run time (the guide paths of the levels).
// A path lives as long as its data-parent scene object: destroying that object drops the path at
// the end of the frame. Node positions are kept relative to the data parent.
#include <deque>
#include <memory>
#include <vector>

#include "platform/object.h"

namespace rescue {

class SplinePath;

class SplineNode {
  public:
    SplinePath& path() const { return *path_; }
    vec3 localPosition() const { return local_; }
    vec3 position() const;
    const std::shared_ptr<Life>& life() const { return life_; }

  private:
    friend class SplinePath;
    SplinePath* path_ = nullptr;
    vec3 local_{0};
    std::shared_ptr<Life> life_ = std::make_shared<Life>();
};

// A cubic Bezier from `from` to `to`; the handles are offsets from each end, in the path's space.
// A new segment is straight (handles at a third of the chord).
struct SplineSegment {
    SplineNode* from = nullptr;
    SplineNode* to = nullptr;
    vec3 fromHandle{0};
    vec3 toHandle{0};
};

class SplinePath {
  public:
    explicit SplinePath(GameObject& dataParent);
    ~SplinePath();
    SplinePath(const SplinePath&) = delete;
    SplinePath& operator=(const SplinePath&) = delete;

    // The scene object that holds the path; nullptr once it is destroyed.
    GameObject* dataParent() const { return dataParent_.tryGet(); }
    const std::shared_ptr<Life>& life() const { return life_; }

    SplineNode& createNode(vec3 worldPosition);
    // Joins two nodes of this path with a straight segment. Nodes of another path, or a node
    // joined to itself, are refused with an error (nullptr).
    SplineSegment* connect(SplineNode& a, SplineNode& b);
    // Rounds every shared node: where exactly two segment ends meet (the same node, or nodes at
    // the same place), both handles are laid along one tangent, each `radius` long (at most half
    // its segment), so the path runs through the node without a corner. Where three or more
    // meet, the corner is kept.
    void smoothSharedNodes(float radius);

    const std::vector<std::unique_ptr<SplineNode>>& nodes() const { return nodes_; }
    const std::deque<SplineSegment>& segments() const { return segments_; }

    // Point of a segment at t in [0, 1], in world space.
    vec3 pointOn(const SplineSegment& segment, float t) const;
    // Direction of travel at t (not normalised; zero where the curve stalls).
    vec3 tangentOn(const SplineSegment& segment, float t) const;
    // Each segment as a polyline of `samples` + 1 world points, for drawing.
    std::vector<std::vector<vec3>> sampledPoints(int samples = 16) const;

    vec3 toWorld(vec3 local) const;
    vec3 toLocal(vec3 world) const;

  private:
    Ref<GameObject> dataParent_;
    std::shared_ptr<Life> life_ = std::make_shared<Life>();
    std::vector<std::unique_ptr<SplineNode>> nodes_;
    std::deque<SplineSegment> segments_;  // stable addresses for connect()
};

namespace Spline {
// A new path whose data parent, an object named "SplinePath", is created at `position`.
SplinePath& createPath(vec3 position);
// Live paths, oldest first.
std::vector<SplinePath*> paths();
}  // namespace Spline

}  // namespace rescue
