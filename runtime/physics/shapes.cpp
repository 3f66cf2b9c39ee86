/*
 * Turns a collider's fields, with a pose and scale, into a world-space shape, and answers bounds
 * and overlap questions about such shapes. The worldShape overloads end in the one taking
 * ShapeParams, where scale is applied; the code after it works on WorldShape alone. shapesOverlap
 * rejects pairs by their axis-aligned bounds, then overlapOrdered picks a distance test for the
 * two kinds, or the separating-axis test for two boxes. makeBulletShape passes on size and capsule
 * axis but no pose, so its caller must place the result.
 */
#include "runtime/physics/shapes.h"

#include <btBulletCollisionCommon.h>

#include <algorithm>
#include <cmath>

namespace rescue {

namespace {

// The segment test compares this with squared lengths, so a segment up to 0.001 long counts as a
// point there. The box test adds it to rotation terms.
constexpr float kEpsilon = 1e-6f;

// Clamping keeps the index inside the vector: -1 gives X and 7 gives Z.
vec3 unitAxis(int axis) {
    vec3 v{0};
    v[std::clamp(axis, 0, 2)] = 1;
    return v;
}

float maxOf(float a, float b) { return std::max(std::abs(a), std::abs(b)); }

// Squared distance from a point to an oriented box.
float pointBoxDistanceSq(vec3 p, const WorldShape& box) {
    // In the box's own frame its faces line up with the axes, so clamping each component gives the
    // closest point. A point inside is left unchanged by the clamp and gets distance 0.
    const vec3 local = glm::inverse(box.rotation) * (p - box.center);
    const vec3 q = glm::clamp(local, -box.half, box.half);
    const vec3 d = local - q;
    return glm::dot(d, d);
}

float pointSegmentDistanceSq(vec3 p, vec3 a, vec3 b) {
    const vec3 ab = b - a;
    const float len = glm::dot(ab, ab);
    // Here len is the squared length, and zero means both ends coincide. For a = (0,0,0), b =
    // (4,0,0), p = (6,3,0) the ratio 24/16 is clamped to 1, so the result is measured from b: 4 +
    // 9 = 13.
    const float t = len > 0 ? std::clamp(glm::dot(p - a, ab) / len, 0.0f, 1.0f) : 0.0f;
    const vec3 d = p - (a + ab * t);
    return glm::dot(d, d);
}

// Closest points of two segments (Ericson, Real-Time Collision Detection 5.1.9).
float segmentSegmentDistanceSq(vec3 p1, vec3 q1, vec3 p2, vec3 q2) {
    const vec3 d1 = q1 - p1, d2 = q2 - p2, r = p1 - p2;
    const float a = glm::dot(d1, d1), e = glm::dot(d2, d2), f = glm::dot(d2, r);
    float s = 0, t = 0;
    if (a <= kEpsilon && e <= kEpsilon) {
        s = t = 0;
    } else if (a <= kEpsilon) {
        t = std::clamp(f / e, 0.0f, 1.0f);
    } else {
        const float c = glm::dot(d1, r);
        if (e <= kEpsilon) {
            s = std::clamp(-c / a, 0.0f, 1.0f);
        } else {
            const float b = glm::dot(d1, d2);
            const float denom = a * e - b * b;
            // Parallel segments make denom about zero. Any s would then do as a start, so 0 is
            // taken and t is fitted to it.
            s = denom > kEpsilon ? std::clamp((b * f - c * e) / denom, 0.0f, 1.0f) : 0.0f;
            t = (b * s + f) / e;
            // Once t is clamped to an end, the old s no longer belongs to it and is solved again
            // for that end point.
            if (t < 0) {
                t = 0;
                s = std::clamp(-c / a, 0.0f, 1.0f);
            } else if (t > 1) {
                t = 1;
                s = std::clamp((b - c) / a, 0.0f, 1.0f);
            }
        }
    }
    const vec3 d = (p1 + d1 * s) - (p2 + d2 * t);
    return glm::dot(d, d);
}

void capsuleEnds(const WorldShape& c, vec3& a, vec3& b) {
    // The ends are the centres of the caps, not the tips; callers add the radius themselves.
    const vec3 d = c.axisDirection() * c.halfLength;
    a = c.center - d;
    b = c.center + d;
}

// Distance from a segment to a box is convex along the segment: a golden-section search finds
// its minimum.
float segmentBoxDistanceSq(vec3 a, vec3 b, const WorldShape& box) {
    constexpr float kGolden = 0.6180339887f;
    float lo = 0, hi = 1;
    float x1 = hi - kGolden * (hi - lo), x2 = lo + kGolden * (hi - lo);
    float f1 = pointBoxDistanceSq(a + (b - a) * x1, box),
          f2 = pointBoxDistanceSq(a + (b - a) * x2, box);
    // Each round keeps 0.618 of the interval and reuses one of the two probes, so it costs one new
    // distance. About 34 rounds bring the width below 1e-7; the cap of 48 ends the loop if
    // rounding stops the shrinking.
    for (int i = 0; i < 48 && hi - lo > 1e-7f; ++i) {
        if (f1 <= f2) {
            hi = x2;
            x2 = x1;
            f2 = f1;
            x1 = hi - kGolden * (hi - lo);
            f1 = pointBoxDistanceSq(a + (b - a) * x1, box);
        } else {
            lo = x1;
            x1 = x2;
            f1 = f2;
            x2 = lo + kGolden * (hi - lo);
            f2 = pointBoxDistanceSq(a + (b - a) * x2, box);
        }
    }
    // The probes lie strictly inside the segment, so a minimum at an end is only approached;
    // measuring both ends makes it exact.
    return std::min({f1, f2, pointBoxDistanceSq(a, box), pointBoxDistanceSq(b, box)});
}

// Separating-axis test of two oriented boxes (Ericson 4.4.1), touching included.
bool boxesOverlap(const WorldShape& a, const WorldShape& b) {
    const glm::mat3 ra = glm::mat3_cast(a.rotation), rb = glm::mat3_cast(b.rotation);
    float r[3][3], absR[3][3];
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            r[i][j] = glm::dot(ra[i], rb[j]);
            absR[i][j] = std::abs(r[i][j]) + kEpsilon;
        }
    const vec3 d = b.center - a.center;
    const vec3 t{glm::dot(d, ra[0]), glm::dot(d, ra[1]), glm::dot(d, ra[2])};
    const vec3& ea = a.half;
    const vec3& eb = b.half;
    // Tolerance so that faces exactly touching count as overlapping despite rounding.
    const float slack = 1e-5f * (1 + glm::length(d));
    // Face axes of a. Two unit cubes 1.1 apart along x give 1.1 > 0.5 + 0.5 plus tolerance, so
    // they are separate; at distance 1 they still overlap.
    for (int i = 0; i < 3; ++i) {
        const float rA = ea[i], rB = eb[0] * absR[i][0] + eb[1] * absR[i][1] + eb[2] * absR[i][2];
        if (std::abs(t[i]) > rA + rB + slack) return false;
    }
    for (int j = 0; j < 3; ++j) {
        const float rA = ea[0] * absR[0][j] + ea[1] * absR[1][j] + ea[2] * absR[2][j], rB = eb[j];
        if (std::abs(t[0] * r[0][j] + t[1] * r[1][j] + t[2] * r[2][j]) > rA + rB + slack)
            return false;
    }
    // The nine cross products of the boxes' edges. For parallel edges the product is about zero;
    // the padding in absR and the slack then keep rounding noise from passing as a gap.
    for (int i = 0; i < 3; ++i) {
        const int i1 = (i + 1) % 3, i2 = (i + 2) % 3;
        for (int j = 0; j < 3; ++j) {
            const int j1 = (j + 1) % 3, j2 = (j + 2) % 3;
            const float rA = ea[i1] * absR[i2][j] + ea[i2] * absR[i1][j];
            const float rB = eb[j1] * absR[i][j2] + eb[j2] * absR[i][j1];
            if (std::abs(t[i2] * r[i1][j] - t[i1] * r[i2][j]) > rA + rB + slack) return false;
        }
    }
    return true;
}

// Handles each unordered pair of kinds in one order, and the last line swaps the arguments for the
// other. A new kind needs a branch for every pairing, or the swap would repeat without end. The
// slack is added to squared distances.
bool overlapOrdered(const WorldShape& a, const WorldShape& b) {
    using K = Collider::Kind;
    const float slack = 1e-6f;
    if (a.kind == K::Sphere && b.kind == K::Sphere) {
        const float rr = a.radius + b.radius;
        const vec3 d = a.center - b.center;
        return glm::dot(d, d) <= rr * rr + slack;
    }
    if (a.kind == K::Sphere && b.kind == K::Box)
        return pointBoxDistanceSq(a.center, b) <= a.radius * a.radius + slack;
    if (a.kind == K::Sphere && b.kind == K::Capsule) {
        vec3 p, q;
        capsuleEnds(b, p, q);
        const float rr = a.radius + b.radius;
        return pointSegmentDistanceSq(a.center, p, q) <= rr * rr + slack;
    }
    if (a.kind == K::Capsule && b.kind == K::Capsule) {
        vec3 p1, q1, p2, q2;
        capsuleEnds(a, p1, q1);
        capsuleEnds(b, p2, q2);
        const float rr = a.radius + b.radius;
        return segmentSegmentDistanceSq(p1, q1, p2, q2) <= rr * rr + slack;
    }
    if (a.kind == K::Capsule && b.kind == K::Box) {
        vec3 p, q;
        capsuleEnds(a, p, q);
        return segmentBoxDistanceSq(p, q, b) <= a.radius * a.radius + slack;
    }
    if (a.kind == K::Box && b.kind == K::Box) return boxesOverlap(a, b);
    return overlapOrdered(b, a);
}

}  // namespace

vec3 WorldShape::axisDirection() const { return rotation * unitAxis(axis); }

ShapeParams shapeParams(const Collider& collider) { return shapeParams(collider, collider.kind()); }

WorldShape worldShape(const Collider& collider) {
    const Transform& t = collider.transform();
    return worldShape(shapeParams(collider), t.position(), t.rotation(), t.lossyScale());
}

WorldShape worldShape(const Collider& collider, vec3 position, quat rotation, vec3 scale) {
    return worldShape(shapeParams(collider), position, rotation, scale);
}

WorldShape worldShape(const ShapeParams& p, vec3 position, quat rotation, vec3 scale) {
    WorldShape s;
    s.kind = p.kind;
    s.rotation = rotation;
    // The offset keeps the sign of the scale while sizes use its absolute value. With scale
    // (-2,1,1), an x offset of 1 becomes -2 and a box size of 3 gives a half extent of 3.
    s.center = position + rotation * (scale * p.center);
    const vec3 absScale = glm::abs(scale);
    switch (s.kind) {
        case Collider::Kind::Box:
            s.half = glm::abs(p.size) * absScale * 0.5f;
            break;
        case Collider::Kind::Sphere:
            // The largest factor keeps it a sphere: radius 0.5 under scale (1,3,2) becomes 1.5.
            s.radius = std::abs(p.size.x) * std::max({absScale.x, absScale.y, absScale.z});
            break;
        case Collider::Kind::Capsule: {
            s.axis = static_cast<int>(std::clamp(p.size.z, 0.0f, 2.0f));
            const int o1 = (s.axis + 1) % 3, o2 = (s.axis + 2) % 3;
            s.radius = std::abs(p.size.x) * maxOf(absScale[o1], absScale[o2]);
            const float height = std::abs(p.size.y) * absScale[s.axis];
            // The height includes both caps. Height 2 with radius 0.5 gives 0.5; a height below
            // twice the radius gives 0, which leaves a sphere.
            s.halfLength = std::max(0.0f, height * 0.5f - s.radius);
            break;
        }
    }
    return s;
}

Bounds shapeBounds(const WorldShape& s) {
    const vec3 extent = shapeExtent(s);
    return {s.center - extent, s.center + extent};
}

vec3 shapeExtent(const WorldShape& s) {
    vec3 extent{0};
    switch (s.kind) {
        case Collider::Kind::Box: {
            const glm::mat3 m = glm::mat3_cast(s.rotation);
            // Each world axis gathers the projections of the three box axes.
            for (int i = 0; i < 3; ++i) extent += glm::abs(m[i]) * s.half[i];
            break;
        }
        case Collider::Kind::Sphere:
            extent = vec3(s.radius);
            break;
        case Collider::Kind::Capsule:
            extent = glm::abs(s.axisDirection()) * s.halfLength + vec3(s.radius);
            break;
    }
    return extent;
}

bool shapesOverlap(const WorldShape& a, const WorldShape& b) {
    if (!shapeBounds(a).intersects(shapeBounds(b))) return false;
    return overlapOrdered(a, b);
}

bool shapesOverlapWithinBounds(const WorldShape& a, const WorldShape& b) {
    return overlapOrdered(a, b);
}

std::unique_ptr<btCollisionShape> makeBulletShape(const WorldShape& s) {
    switch (s.kind) {
        case Collider::Kind::Box: {
            auto box = std::make_unique<btBoxShape>(btVector3(s.half.x, s.half.y, s.half.z));
            // The margin lies inside the box; keep it smaller than a thin box.
            const float thinnest = std::min({s.half.x, s.half.y, s.half.z});
            // A box with a smallest half extent of 0.04 gets a margin of 0.01; from 0.16 up the
            // margin stays 0.04.
            box->setMargin(std::min(0.04f, 0.25f * thinnest));
            return box;
        }
        case Collider::Kind::Sphere:
            return std::make_unique<btSphereShape>(s.radius);
        case Collider::Kind::Capsule:
            // Bullet's capsule height is the distance between cap centres, hence twice halfLength
            // without the radius.
            if (s.axis == 0) return std::make_unique<btCapsuleShapeX>(s.radius, 2 * s.halfLength);
            if (s.axis == 2) return std::make_unique<btCapsuleShapeZ>(s.radius, 2 * s.halfLength);
            return std::make_unique<btCapsuleShape>(s.radius, 2 * s.halfLength);
    }
    return nullptr;
}

}  // namespace rescue
