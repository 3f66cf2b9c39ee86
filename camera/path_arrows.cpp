/*
 * Tints the sprites below an object through materialColor, reading but not changing each sprite's
 * own color.
 */
#include "camera/path_arrows.h"

#include <cmath>

#include "platform/effects.h"
#include "platform/time.h"

namespace rescue {

namespace {
constexpr Color kRed{1, 0, 0, 1};
constexpr Color kBlue{0, 0, 1, 1};

// Linear in all four channels and not clamped, so t has to stay within 0 to 1.
Color lerp(Color a, Color b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
            a.a + (b.a - a.a) * t};
}
}  // namespace

void PathArrows::update() {
    // The absolute sine repeats every pi/2, about 1.57 s: red at time 0, the sprite's own colour
    // at about 0.79 s, then red again.
    const float t = std::abs(std::sin(2 * Time::time()));
    for (SpriteRenderer* s : gameObject().getComponentsInChildren<SpriteRenderer>())
        s->materialColor = lerp(kRed, s->color, t);
}

void PathArrows::BluColor() {
    for (SpriteRenderer* s : gameObject().getComponentsInChildren<SpriteRenderer>()) {
        s->materialColor = kBlue;
        schedule(&PathArrows::RedColor, 3);
    }
}

void PathArrows::RedColor() {
    for (SpriteRenderer* s : gameObject().getComponentsInChildren<SpriteRenderer>())
        s->materialColor = kRed;
}

void PathArrows::reflect(TypeBuilder<PathArrows>& t) {
    t.method("BluColor", &PathArrows::BluColor).method("RedColor", &PathArrows::RedColor);
}

RESCUE_REGISTER(PathArrows);
RESCUE_REGISTER(PathMaterialChange);

}  // namespace rescue
