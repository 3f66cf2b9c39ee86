/*
 * Holds the state of visual components and registers their fields by name; nothing here draws.
 * ParticleEffect is a small timer: enabling may start it, update advances it and disabling resets
 * it. LineRenderer keeps a list of points that callers size first and then fill by index.
 */
#include "platform/effects.h"

#include "platform/time.h"

namespace rescue {

// Also restarts an effect that is already playing, since the elapsed time goes back to 0.
void ParticleEffect::play() {
    playing_ = true;
    elapsed_ = 0;
}

void ParticleEffect::stop() {
    playing_ = false;
    elapsed_ = 0;
}

void ParticleEffect::onEnable() {
    if (playOnCreate) play();
}

void ParticleEffect::onDisable() { stop(); }

void ParticleEffect::update() {
    // A looping effect gathers no time, so it plays until stop is called or it is disabled. If
    // loop is switched off midway, the full duration still lies ahead.
    if (!playing_ || loop) return;
    elapsed_ += Time::deltaTime();
    // With a duration of 2 and steps of 0.5, the fourth update reaches 2.0 and stops the effect.
    if (elapsed_ >= duration) stop();
}

void ParticleEffect::reflect(TypeBuilder<ParticleEffect>& t) {
    t.method("Play", &ParticleEffect::play).method("Stop", &ParticleEffect::stop);
    t.field("playOnCreate", &ParticleEffect::playOnCreate)
        .field("loop", &ParticleEffect::loop)
        .field("duration", &ParticleEffect::duration)
        .field("emissionRate", &ParticleEffect::emissionRate)
        // Read-out for scenarios.
        .field("isPlaying", &ParticleEffect::playing_);
}

void SpriteRenderer::reflect(TypeBuilder<SpriteRenderer>& t) {
    t.field("sprite", &SpriteRenderer::sprite)
        .field("color", &SpriteRenderer::color)
        .field("materialColor", &SpriteRenderer::materialColor);
}

void LineRenderer::setPositionCount(int count) {
    // A negative count is treated as 0 and empties the line. Points added by growing start at the
    // origin.
    points.resize(static_cast<std::size_t>(count < 0 ? 0 : count), vec3{0});
}

void LineRenderer::setPosition(int index, vec3 position) {
    // Tested while the index is still signed: converted to std::size_t, -1 would become a huge
    // number.
    if (index < 0) throw OutOfRange("line point " + std::to_string(index) + " does not exist");
    points[static_cast<std::size_t>(index)] = position;
}

vec3 LineRenderer::getPosition(int index) const {
    if (index < 0) throw OutOfRange("line point " + std::to_string(index) + " does not exist");
    return points[static_cast<std::size_t>(index)];
}

vec3 LineRenderer::worldPosition(int index) const {
    const vec3 p = getPosition(index);
    // Points are stored as given; with useWorldSpace off they are local and pass through the
    // object's transform on each call, so they follow it.
    return useWorldSpace ? p : transform().transformPoint(p);
}

void LineRenderer::reflect(TypeBuilder<LineRenderer>& t) {
    t.field("points", &LineRenderer::points)
        .field("startWidth", &LineRenderer::startWidth)
        .field("endWidth", &LineRenderer::endWidth)
        .field("useWorldSpace", &LineRenderer::useWorldSpace)
        .field("numCapVertices", &LineRenderer::numCapVertices)
        .field("material", &LineRenderer::material);
}

void Shape::reflect(TypeBuilder<Shape>& t) {
    t.field("kind", &Shape::kind).field("color", &Shape::color);
}

// Before Shape registers, so its field is typed by the enumeration's name.
[[maybe_unused]] static const bool shapeKindRegistered =
    registerEnum<ShapeKind>("ShapeKind", {{"box", ShapeKind::Box},
                                          {"sphere", ShapeKind::Sphere},
                                          {"capsule", ShapeKind::Capsule},
                                          {"cylinder", ShapeKind::Cylinder},
                                          {"plane", ShapeKind::Plane}});

RESCUE_REGISTER(ParticleEffect);
RESCUE_REGISTER(SpriteRenderer);
RESCUE_REGISTER(LineRenderer);
RESCUE_REGISTER(Shape);

}  // namespace rescue
