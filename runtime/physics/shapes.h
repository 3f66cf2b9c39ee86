#pragma once
// Collider shapes in world space: their exact bounds, exact overlap tests between them, and the
// Bullet shapes built from them.
#include <memory>

#include "platform/physics.h"

class btCollisionShape;

namespace rescue {

// A collider's shape placed in the world, scale applied.
struct WorldShape {
    Collider::Kind kind = Collider::Kind::Box;
    vec3 center{0};
    quat rotation{1, 0, 0, 0};
    vec3 half{0};          // box: half extents along its own axes
    float radius = 0;      // sphere, capsule
    float halfLength = 0;  // capsule: from the centre to a cap's centre
    int axis = 1;          // capsule: its local axis, 0 = X, 1 = Y, 2 = Z

    vec3 axisDirection() const;
    // What a Bullet shape is built from (not the pose): equal sizes need no new shape.
    bool sameSize(const WorldShape& o) const {
        return kind == o.kind && half == o.half && radius == o.radius &&
               halfLength == o.halfLength && axis == o.axis;
    }
};

// What a collider's own fields give its shape, before its object's pose: equal parameters and an
// unchanged transform give the same world shape.
struct ShapeParams {
    Collider::Kind kind = Collider::Kind::Box;
    vec3 center{0};
    vec3 size{0};  // box: size; sphere: radius, 0, 0; capsule: radius, height, direction
    friend bool operator==(const ShapeParams&, const ShapeParams&) = default;
};
ShapeParams shapeParams(const Collider& collider);
// The same for a collider whose kind is known: no virtual call.
inline ShapeParams shapeParams(const Collider& collider, Collider::Kind kind) {
    ShapeParams p;
    p.kind = kind;
    switch (kind) {
        case Collider::Kind::Box: {
            const auto& box = static_cast<const BoxCollider&>(collider);
            p.center = box.center;
            p.size = box.size;
            break;
        }
        case Collider::Kind::Sphere: {
            const auto& sphere = static_cast<const SphereCollider&>(collider);
            p.center = sphere.center;
            p.size = {sphere.radius, 0, 0};
            break;
        }
        case Collider::Kind::Capsule: {
            const auto& capsule = static_cast<const CapsuleCollider&>(collider);
            p.center = capsule.center;
            p.size = {capsule.radius, capsule.height, static_cast<float>(capsule.direction)};
            break;
        }
    }
    return p;
}

// The same written into `out`, whose kind is the collider's, field by field (the sync's hot path).
inline void readShapeParams(const Collider& collider, ShapeParams& out) {
    switch (out.kind) {
        case Collider::Kind::Box: {
            const auto& box = static_cast<const BoxCollider&>(collider);
            out.center.x = box.center.x;
            out.center.y = box.center.y;
            out.center.z = box.center.z;
            out.size.x = box.size.x;
            out.size.y = box.size.y;
            out.size.z = box.size.z;
            return;
        }
        case Collider::Kind::Sphere:
        case Collider::Kind::Capsule:
            out = shapeParams(collider, out.kind);
            return;
    }
}

// The shape of `collider` from its object's current world pose and scale.
WorldShape worldShape(const Collider& collider);
// The same from a pose and scale already read from the transform.
WorldShape worldShape(const Collider& collider, vec3 position, quat rotation, vec3 scale);
// The same from the collider's fields as `shapeParams` gives them: no virtual call.
WorldShape worldShape(const ShapeParams& params, vec3 position, quat rotation, vec3 scale);
// Axis-aligned box around the oriented shape, no margin: its centre plus and minus the extent.
Bounds shapeBounds(const WorldShape& s);
vec3 shapeExtent(const WorldShape& s);
// Exact test; touching counts as overlapping.
bool shapesOverlap(const WorldShape& a, const WorldShape& b);
// The same for shapes whose bounds are already known to overlap.
bool shapesOverlapWithinBounds(const WorldShape& a, const WorldShape& b);
// A Bullet shape of the same size, centred on its own origin.
std::unique_ptr<btCollisionShape> makeBulletShape(const WorldShape& s);

}  // namespace rescue
