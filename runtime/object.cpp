/*
 * Implements the transform hierarchy, game objects with their components, and the scheduling calls
 * of behaviours. World position, rotation and scale are worked out on demand from local values
 * along the parent chain, and the world setters convert back to local ones. The local setters end
 * in touch, which stamps the transform from one shared clock and tells the World. Changes of
 * activity, enabling, schedules and routines are likewise passed on to the World.
 */
#include <algorithm>
#include <array>
#include <vector>

#include "platform/behaviour.h"
#include "platform/log.h"
#include "runtime/object_pool.h"
#include "runtime/world.h"

namespace rescue {

// --- Transform ----------------------------------------------------------------------------

namespace {
unsigned long long changeClock = 0;  // worlds run on one thread

glm::mat4 localMatrix(vec3 position, quat rotation, vec3 scale) {
    // Acts on a point from right to left: scale, then rotation, then translation.
    return glm::translate(glm::mat4(1), position) * glm::mat4_cast(rotation) *
           glm::scale(glm::mat4(1), scale);
}

// Calls f on each transform from the root down to `t`, without recursion: the products keep the
// order (root first) a recursive walk would give.
template <class F>
void fromRoot(const Transform* t, F&& f) {
    // The walk climbs from `t` to the root and is then replayed backwards. Up to 32 levels need no
    // heap memory; a chain of 34 puts its two topmost transforms in `far`, which is therefore
    // replayed first.
    std::array<const Transform*, 32> near{};
    std::vector<const Transform*> far;
    std::size_t n = 0;
    for (const Transform* p = t; p; p = p->parent()) {
        if (n < near.size())
            near[n] = p;
        else
            far.push_back(p);
        ++n;
    }
    for (auto it = far.rbegin(); it != far.rend(); ++it) f(**it);
    for (std::size_t i = std::min(n, near.size()); i-- > 0;) f(*near[i]);
}
}  // namespace

// Grows with each touch, so two equal readings mean that no transform was touched in between.
unsigned long long transformClock() { return changeClock; }

void Transform::touch() {
    const unsigned long long previous = changeStamp_;
    changeStamp_ = ++changeClock;
    object_->world().transformTouched(*this, previous);
}

glm::mat4 Transform::localToWorld() const {
    if (!parent_) return localMatrix(localPosition_, localRotation_, localScale_);
    glm::mat4 m(1);
    bool first = true;
    fromRoot(this, [&](const Transform& t) {
        const glm::mat4 local = localMatrix(t.localPosition(), t.localRotation(), t.localScale());
        m = first ? local : m * local;
        first = false;
    });
    return m;
}

vec3 Transform::position() const {
    // A transform's own rotation and scale do not move its origin, so the parent's matrix is
    // enough.
    return parent_ ? vec3(parent_->localToWorld() * vec4(localPosition_, 1)) : localPosition_;
}

void Transform::setPosition(vec3 world) {
    setLocalPosition(parent_ ? parent_->inverseTransformPoint(world) : world);
}

void Transform::setLocalPosition(vec3 local) {
    localPosition_ = local;
    touch();
}

quat Transform::rotation() const {
    if (!parent_) return localRotation_;
    quat q(1, 0, 0, 0);
    bool first = true;
    fromRoot(this, [&](const Transform& t) {
        q = first ? t.localRotation() : q * t.localRotation();
        first = false;
    });
    return q;
}

void Transform::setRotation(quat world) {
    // Takes the parent's rotation off first: under a parent at 90 degrees about y, a world
    // rotation of 120 about y is stored as 30.
    setLocalRotation(parent_ ? glm::inverse(parent_->rotation()) * world : world);
}

void Transform::setLocalRotation(quat local) {
    localRotation_ = glm::normalize(local);
    touch();
}

void Transform::setLocalScale(vec3 scale) {
    localScale_ = scale;
    touch();
}

// Multiplies the scales along the chain component by component. Rotations between levels are left
// out, so with uneven scales under rotated parents the result is an approximation.
vec3 Transform::lossyScale() const {
    if (!parent_) return localScale_;
    vec3 scale(1);
    bool first = true;
    fromRoot(this, [&](const Transform& t) {
        scale = first ? t.localScale() : scale * t.localScale();
        first = false;
    });
    return scale;
}

void Transform::rotate(vec3 axis, float degrees, Space space) {
    const quat q = angleAxis(degrees, axis);
    // Multiplying on the right turns about the object's own axes, on the left about the world's.
    if (space == Space::Self)
        setLocalRotation(localRotation_ * q);
    else
        setRotation(q * rotation());
}

void Transform::rotate(vec3 eulerDegrees, Space space) {
    const quat q = eulerToQuat(eulerDegrees);
    if (space == Space::Self)
        setLocalRotation(localRotation_ * q);
    else
        setRotation(q * rotation());
}

void Transform::translate(vec3 offset, Space space) {
    // In Self space the offset is rotated but not scaled, so its length stays in world units.
    setPosition(position() + (space == Space::Self ? rotation() * offset : offset));
}

void Transform::lookAt(vec3 worldTarget, vec3 worldUp) {
    const vec3 d = worldTarget - position();
    if (glm::length(d) > 1e-9f) setRotation(lookRotation(d, worldUp));
}

vec3 Transform::transformPoint(vec3 local) const { return vec3(localToWorld() * vec4(local, 1)); }

vec3 Transform::inverseTransformPoint(vec3 world) const {
    return vec3(worldToLocal() * vec4(world, 1));
}

void Transform::setParent(Transform* parent, bool keepWorldPose) {
    if (parent == parent_) return;
    // isChildOf does not count a transform as its own child, hence the separate test. A cycle
    // would make the upward walks in fromRoot and isChildOf endless.
    if (parent && (parent == this || parent->isChildOf(*this))) {
        Log::error("cannot parent '", name(), "' under its own descendant '", parent->name(), "'");
        return;
    }
    // Read before parent_ changes, since afterwards the same calls would answer for the new
    // parent.
    const vec3 worldPosition = position();
    const quat worldRotation = rotation();
    const vec3 worldScale = lossyScale();
    World& world = object_->world();
    auto& from = parent_ ? parent_->children_ : world.roots_;
    from.erase(std::remove(from.begin(), from.end(), this), from.end());
    parent_ = parent;
    touch();
    (parent_ ? parent_->children_ : world.roots_).push_back(this);
    if (keepWorldPose) {
        setPosition(worldPosition);
        setRotation(worldRotation);
        const vec3 ps = parent_ ? parent_->lossyScale() : vec3(1);
        // A world scale of 6 under a parent scale of 2 is stored as 3. An axis where the parent's
        // scale is 0 gets 0, which avoids dividing by zero.
        localScale_ = vec3(ps.x != 0 ? worldScale.x / ps.x : 0, ps.y != 0 ? worldScale.y / ps.y : 0,
                           ps.z != 0 ? worldScale.z / ps.z : 0);
    }
    world.orderChanged();
    world.activeChanged(*object_);
}

Transform& Transform::child(int index) const {
    if (index < 0 || index >= childCount())
        throw OutOfRange("child index " + std::to_string(index) + " is out of range for '" +
                         name() + "' with " + std::to_string(childCount()) + " children");
    return *children_[index];
}

// Follows a path such as arm/hand one child name at a time, taking the first child where names
// repeat. An empty path gives null, not this transform, and a single trailing slash makes no
// difference.
Transform* Transform::find(std::string_view path) const {
    const Transform* at = this;
    while (!path.empty()) {
        const auto slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        const Transform* next = nullptr;
        for (Transform* c : at->children_)
            if (c->name() == part) {
                next = c;
                break;
            }
        if (!next) return nullptr;
        at = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return at == this ? nullptr : const_cast<Transform*>(at);
}

int Transform::siblingIndex() const {
    const auto& list = parent_ ? parent_->children_ : object_->world().roots();
    return static_cast<int>(std::find(list.begin(), list.end(), this) - list.begin());
}

bool Transform::isChildOf(const Transform& ancestor) const {
    for (const Transform* p = parent_; p; p = p->parent_)
        if (p == &ancestor) return true;
    return false;
}

// --- GameObject ---------------------------------------------------------------------------

GameObject::GameObject(World& world, std::string name)
    : world_(&world),
      life_(std::allocate_shared<Life>(PoolAllocator<Life>())),
      name_(std::move(name)) {
    transform_.object_ = this;
}

GameObject::~GameObject() = default;

void GameObject::setLayer(int layer) {
    if (layer < 0 || layer > 31) {
        Log::error("layer ", layer, " of '", name_, "' is not in 0..31");
        return;
    }
    layer_ = layer;
}

void GameObject::setActive(bool active) {
    if (active == activeSelf_ || destroyed()) return;
    activeSelf_ = active;
    world_->activeChanged(*this);
}

Component& GameObject::addComponent(const TypeInfo& type) {
    std::unique_ptr<Component> c = type.create();
    // The owner and type are set before the world hears of the component, because typeName() and
    // setEnabled() go through them. `added` stays valid after the move below, as the pointer moves
    // and the object does not.
    c->object_ = this;
    c->type_ = &type;
    Component& added = *c;
    components_.push_back(std::move(c));
    world_->componentAdded(added);
    return added;
}

Component* GameObject::addComponent(std::string_view typeName) {
    const TypeInfo* type = Registry::instance().find(typeName);
    if (!type) {
        Log::error("unknown component type '", typeName, "'");
        return nullptr;
    }
    return &addComponent(*type);
}

// --- Component and Behaviour --------------------------------------------------------------

const std::string& Component::typeName() const { return type_->name; }

void Component::setEnabled(bool enabled) {
    if (enabled == enabled_) return;
    enabled_ = enabled;
    object_->world().enabledChanged(*this);
}

void Behaviour::schedule(std::string_view method, float delay) {
    gameObject().world().schedule(*this, method, delay, 0);
}

void Behaviour::scheduleRepeating(std::string_view method, float first, float period) {
    // A period of zero or less is passed on as 0, the same value schedule uses.
    gameObject().world().schedule(*this, method, first, period > 0 ? period : 0);
}

const std::string* Behaviour::methodName(PlainMethod method) const {
    for (const MethodInfo& m : type().methods)
        if (m.plain && m.plain == method) return &m.name;
    return nullptr;
}

void Behaviour::scheduleMethod(PlainMethod method, float delay, float period) {
    // `name` hides the member function here and is null in the else branch, hence this->name()
    // there.
    if (const std::string* name = methodName(method))
        gameObject().world().schedule(*this, *name, delay, period);
    else
        Log::error(this->name(), "/", typeName(), ": schedules a method it does not register");
}

// Logs at most once per component and sibling type, so a repeated check does not flood the log. A
// later call for the same type is dropped even if its `problem` differs.
void Component::reportMissingSibling(const std::type_info& type, std::string_view problem) const {
    if (std::find(missingSiblings_.begin(), missingSiblings_.end(), &type) !=
        missingSiblings_.end())
        return;
    missingSiblings_.push_back(&type);
    Log::error(typeName(), " on '", name(), "' ", problem);
}

void Behaviour::cancelSchedules() { gameObject().world().cancelSchedules(*this); }

bool Behaviour::isScheduled(std::string_view method) const {
    return gameObject().world().isScheduled(*this, method);
}

RoutineHandle Behaviour::startRoutine(Routine routine) {
    return gameObject().world().startRoutine(*this, std::move(routine));
}

void Behaviour::stopRoutine(RoutineHandle& handle) {
    gameObject().world().stopRoutine(handle);
    // Cleared so that the caller's handle no longer refers to the stopped routine.
    handle = {};
}

void Behaviour::stopAllRoutines() { gameObject().world().stopRoutines(*this); }

}  // namespace rescue
