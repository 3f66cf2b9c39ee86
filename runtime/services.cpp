// The platform's free functions, acting on the current World.
#include <array>
#include <cmath>
#include <cstdio>
#include <iostream>
#include <numeric>

#include "platform/input.h"
#include "platform/log.h"
#include "platform/routine.h"
#include "platform/scene.h"
#include "platform/time.h"
#include "runtime/world.h"

namespace rescue {

// --- log ----------------------------------------------------------------------------------

void writeLog(LogLevel level, std::string text) {
    // Without a current World the line goes straight to stderr, so messages logged before a world
    // exists or after it has gone are not lost.
    if (World* w = World::currentOrNull())
        w->log(level, std::move(text));
    else
        std::cerr << formatLogLine({level, text}) << '\n';
}

namespace {
std::string oneDecimal(float v) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.1f", static_cast<double>(v));
    std::string s = buf;
    return s == "-0.0" ? "0.0" : s;
}
}  // namespace

std::string toText(bool v) { return v ? "True" : "False"; }
// Seven significant digits, about what a float holds, so the noise from widening a float stays
// hidden: 0.1f widens to 0.10000000149 and still prints "0.1". Larger values are rounded too,
// 1234567.8 giving "1234568".
std::string toText(double v) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.7g", v);
    return buf;
}
std::string toText(float v) { return toText(static_cast<double>(v)); }
std::string toText(long long v) { return std::to_string(v); }
std::string toText(unsigned long long v) { return std::to_string(v); }
std::string toText(std::string_view v) { return std::string(v); }
std::string toText(vec2 v) { return "(" + oneDecimal(v.x) + ", " + oneDecimal(v.y) + ")"; }
std::string toText(vec3 v) {
    return "(" + oneDecimal(v.x) + ", " + oneDecimal(v.y) + ", " + oneDecimal(v.z) + ")";
}
std::string toText(vec4 v) {
    return "(" + oneDecimal(v.x) + ", " + oneDecimal(v.y) + ", " + oneDecimal(v.z) + ", " +
           oneDecimal(v.w) + ")";
}
std::string toText(quat v) {
    return "(" + oneDecimal(v.x) + ", " + oneDecimal(v.y) + ", " + oneDecimal(v.z) + ", " +
           oneDecimal(v.w) + ")";
}
std::string toText(const GameObject& v) { return v.name(); }
std::string toText(const Transform& v) { return v.name(); }
std::string toText(const Component& v) { return v.name(); }

// --- time ---------------------------------------------------------------------------------

namespace Time {
float time() { return static_cast<float>(World::current().time()); }
float deltaTime() { return World::current().deltaTime(); }
float unscaledTime() { return static_cast<float>(World::current().realTime()); }
// Zero until the first frame has been counted, then the configured frame time. It is a setting,
// not a measurement, and the time scale has no part in it.
float unscaledDeltaTime() {
    World& w = World::current();
    return w.frameCount() <= 0 ? 0.0f : static_cast<float>(w.settings().frameTime);
}
float fixedDeltaTime() { return static_cast<float>(World::current().settings().fixedStep); }
float timeScale() { return World::current().timeScale(); }
void setTimeScale(float scale) { World::current().setTimeScale(scale); }
long long frameCount() { return World::current().frameCount(); }
}  // namespace Time

namespace detail {
// The clocks in full double precision. Time::time() narrows the same value to float, which near
// 100000 seconds can only step by 1/128 of a second.
double scaledNow() { return World::current().time(); }
double realNow() { return World::current().realTime(); }
long long frameNow() { return World::current().frameCount(); }
}  // namespace detail

// --- random and noise ---------------------------------------------------------------------

namespace Random {
// An empty or reversed range gives minInclusive without drawing, so the world's generator does not
// advance. The distribution includes both its ends, hence the minus one: range(0, 3) yields 0, 1
// or 2.
int range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    return std::uniform_int_distribution<int>(minInclusive,
                                              maxExclusive - 1)(World::current().random());
}
// Both ends can come up: the largest draw is 16777215, divided by 16777215, which is exactly 1.
// Callers that scale the result to an index must allow for that.
float value() {
    // 24 random bits give every float step in [0, 1] the same weight.
    return static_cast<float>(World::current().random()() >> 8) /
           static_cast<float>((1u << 24) - 1);
}
// The upper end is included here, unlike in the integer overload, because value() can return 1.
// Reversed bounds work as well and simply run the other way.
float range(float minInclusive, float maxInclusive) {
    return minInclusive + (maxInclusive - minInclusive) * value();
}
}  // namespace Random

namespace {
// Improved Perlin noise over a fixed permutation (Fisher-Yates with a fixed-seed mt19937).
const std::array<int, 512>& permutation() {
    // Built once, on first use. The shuffle takes remainders of raw mt19937 output, which the
    // standard fixes, so the table is the same with any standard library; a changed seed or loop
    // would change all the noise drawn from it.
    static const std::array<int, 512> p = [] {
        std::array<int, 256> base;
        std::iota(base.begin(), base.end(), 0);
        std::mt19937 g(1234567u);
        for (int i = 255; i > 0; --i) std::swap(base[i], base[g() % static_cast<unsigned>(i + 1)]);
        std::array<int, 512> twice;
        // The table is stored twice over so that lookups need no wrapping: the highest index
        // perlinNoise forms is 255 + 255 + 1 = 511.
        for (int i = 0; i < 512; ++i) twice[i] = base[i & 255];
        return twice;
    }();
    return p;
}
// Eases t from 0 to 1 with zero slope and curvature at both ends, so neighbouring noise cells join
// without a crease. The middle stays put: fade(0.5) = 0.125 * (0.5 * -12 + 10) = 0.5.
float fade(float t) { return t * t * t * (t * (t * 6 - 15) + 10); }
// The low three bits of the hash choose one of eight directions, four diagonal and four along the
// axes, and the result is its dot product with (x, y). A hash of 10 has low bits 2 and gives x -
// y.
float grad(int hash, float x, float y) {
    switch (hash & 7) {
        case 0:
            return x + y;
        case 1:
            return -x + y;
        case 2:
            return x - y;
        case 3:
            return -x - y;
        case 4:
            return x;
        case 5:
            return -x;
        case 6:
            return y;
        default:
            return -y;
    }
}
}  // namespace

// Blends the gradients of the four corners of the cell around (x, y). At whole coordinates the
// nearest corner's offset is zero and it has all the weight, so the result is exactly 0.5 there;
// sample at fractional steps to see variation. The pattern repeats every 256 units along both
// axes.
float perlinNoise(float x, float y) {
    const auto& p = permutation();
    // Floor rather than a plain cast keeps negative coordinates continuous: x = -0.25 gives cell
    // -1, masked to 255, and offset 0.75.
    const float fx = std::floor(x), fy = std::floor(y);
    const int xi = static_cast<int>(fx) & 255, yi = static_cast<int>(fy) & 255;
    const float xf = x - fx, yf = y - fy;
    const float u = fade(xf), v = fade(yf);
    const int aa = p[p[xi] + yi], ab = p[p[xi] + yi + 1], ba = p[p[xi + 1] + yi],
              bb = p[p[xi + 1] + yi + 1];
    const float x1 = std::lerp(grad(aa, xf, yf), grad(ba, xf - 1, yf), u);
    const float x2 = std::lerp(grad(ab, xf, yf - 1), grad(bb, xf - 1, yf - 1), u);
    const float n = std::lerp(x1, x2, v);  // about [-1, 1]
    return std::clamp((n + 1.0f) * 0.5f, 0.0f, 1.0f);
}

// --- input --------------------------------------------------------------------------------

namespace Input {
namespace {
// Looked up on each call, so input follows whichever World is current.
InputService& backEnd() { return World::current().input(); }
// Only the android profile has a device Back key.
bool hidden(std::string_view name) { return name == "Back" && !backEnd().hasBackKey(); }
// Mouse buttons are ordinary keys by name, button 0 being "Mouse0", so the button queries below go
// through the same functions as the keyboard.
std::string mouseKey(int button) { return "Mouse" + std::to_string(button); }
}  // namespace
float axis(std::string_view name) { return backEnd().axis(name); }
void setAxis(std::string_view name, float value) { backEnd().setAxis(name, value); }
bool key(std::string_view name) { return !hidden(name) && backEnd().key(name); }
bool keyDown(std::string_view name) { return !hidden(name) && backEnd().keyDown(name); }
bool keyUp(std::string_view name) { return !hidden(name) && backEnd().keyUp(name); }
bool mouseButton(int button) { return key(mouseKey(button)); }
bool mouseButtonDown(int button) { return keyDown(mouseKey(button)); }
bool mouseButtonUp(int button) { return keyUp(mouseKey(button)); }
vec2 pointerPosition() { return backEnd().pointerPosition(); }
float scrollDelta() { return backEnd().scrollDelta(); }
bool hasBackKey() { return backEnd().hasBackKey(); }
}  // namespace Input

// --- objects and scenes -------------------------------------------------------------------

GameObject* findWithTag(std::string_view tag) {
    GameObject* found = nullptr;
    // The assignment inside the condition yields a non-null pointer, so the visitor returns true
    // exactly at a match. Inactive objects are not asked for, and with no match the result stays
    // nullptr.
    World::current().visitObjects(false,
                                  [&](GameObject& o) { return o.tag() == tag && (found = &o); });
    return found;
}

// The visitor returns false even at a match, so that the walk goes on to the remaining objects.
std::vector<GameObject*> findAllWithTag(std::string_view tag) {
    std::vector<GameObject*> out;
    World::current().visitObjects(false, [&](GameObject& o) {
        if (o.tag() == tag) out.push_back(&o);
        return false;
    });
    return out;
}

GameObject* findByName(std::string_view name) {
    GameObject* found = nullptr;
    World::current().visitObjects(false,
                                  [&](GameObject& o) { return o.name() == name && (found = &o); });
    return found;
}

void visitComponents(bool includeInactive, const std::function<bool(Component&)>& visit) {
    World::current().visitObjects(includeInactive, [&](GameObject& o) {
        // Walks by index and reads the size anew at each step, because visit may add components
        // and an iterator into the list could then be left dangling.
        for (std::size_t i = 0; i < o.components().size(); ++i) {
            Component& c = *o.components()[i];
            // Components no longer alive can still be in the list and are passed over. A true from
            // visit ends this object's walk and is handed on to visitObjects.
            if (c.life()->alive && visit(c)) return true;
        }
        return false;
    });
}

GameObject& createObject(std::string name, Transform* parent) {
    return World::current().createObject(std::move(name), parent);
}

// A zero or negative delay takes the same path as no delay.
void destroy(GameObject& object, float delay) {
    if (delay > 0)
        World::current().destroyLater(object, delay);
    else
        World::current().destroy(object);
}

void destroy(Component& component) { World::current().destroy(component); }

void keepAcrossLoads(GameObject& object) { World::current().keep(object); }

namespace SceneManager {
void load(std::string_view name) { World::current().requestLoad(name); }
void load(int buildIndex) { World::current().requestLoad(buildIndex); }
std::shared_ptr<const SceneLoad> loadAsync(std::string_view name) {
    return World::current().requestLoadAsync(name);
}
// A bad index is logged and answered with a finished load, never with null, so a caller that waits
// for done does not wait for ever. With three build scenes, the indices 0 to 2 are accepted.
std::shared_ptr<const SceneLoad> loadAsync(int buildIndex) {
    World& w = World::current();
    const auto& list = w.buildScenes();
    if (buildIndex < 0 || buildIndex >= static_cast<int>(list.size())) {
        w.log(LogLevel::Error, "no scene at build index " + std::to_string(buildIndex));
        auto failed = std::make_shared<SceneLoad>();
        failed->done = true;
        return failed;
    }
    return w.requestLoadAsync(list[buildIndex]);
}
std::string activeName() { return World::current().activeScene(); }
int activeIndex() { return World::current().activeIndex(); }
int buildCount() { return static_cast<int>(World::current().buildScenes().size()); }
}  // namespace SceneManager

}  // namespace rescue
