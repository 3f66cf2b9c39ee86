#pragma once
// What objects look like: particle effects, sprites, drawn lines and plain shapes. Only the window
// draws them; headless they keep the state the game sets (playing, colours, points).
#include <string>

#include "platform/object.h"

namespace rescue {

// A particle emitter (fire, smoke, a water jet).
class ParticleEffect : public Component {
  public:
    // Plays whenever the effect is switched on (object shown or component enabled).
    bool playOnCreate = true;
    bool loop = true;
    // Seconds of scaled time one play lasts when it does not loop.
    float duration = 5;
    // Particles per second while playing.
    float emissionRate = 10;

    void play();
    void stop();
    bool isPlaying() const { return playing_; }

    void onEnable() override;
    void onDisable() override;
    void update() override;
    static void reflect(TypeBuilder<ParticleEffect>& t);

  private:
    bool playing_ = false;
    float elapsed_ = 0;
};

// A flat picture. `color` is the sprite's own tint; `materialColor` the colour of its material,
// which the game animates separately. The window multiplies the two.
class SpriteRenderer : public Component {
  public:
    std::string sprite;
    Color color;
    Color materialColor;

    static void reflect(TypeBuilder<SpriteRenderer>& t);
};

// A polyline through `points`, in the object's local space or in world space.
class LineRenderer : public Component {
  public:
    List<vec3> points;
    float startWidth = 0.1f;
    float endWidth = 0.1f;
    bool useWorldSpace = true;
    // Vertices rounding each end.
    int numCapVertices = 0;
    std::string material;

    int positionCount() const { return points.count(); }
    // Grows with points at the origin or drops the last ones.
    void setPositionCount(int count);
    // Throw OutOfRange past the last point.
    void setPosition(int index, vec3 position);
    vec3 getPosition(int index) const;
    // Point `index` in world space, whichever space the points are in.
    vec3 worldPosition(int index) const;

    static void reflect(TypeBuilder<LineRenderer>& t);
};

enum class ShapeKind { Box, Sphere, Capsule, Cylinder, Plane };

// A unit primitive scaled by the object's transform, for the window to draw.
class Shape : public Component {
  public:
    ShapeKind kind = ShapeKind::Box;
    Color color;

    static void reflect(TypeBuilder<Shape>& t);
};

}  // namespace rescue
