#pragma once
// Scene objects, their transforms and the components attached to them.
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "platform/math.h"
#include "platform/ref.h"

namespace rescue {

class Component;
class GameObject;
class Collider;
struct Collision;
struct TypeInfo;
class World;

// Position, rotation and scale of an object, relative to its parent.
class Transform {
  public:
    GameObject& gameObject() const { return *object_; }
    const std::shared_ptr<Life>& life() const;
    const std::string& name() const;

    vec3 position() const;
    void setPosition(vec3 world);
    vec3 localPosition() const { return localPosition_; }
    void setLocalPosition(vec3 local);

    quat rotation() const;
    void setRotation(quat world);
    quat localRotation() const { return localRotation_; }
    void setLocalRotation(quat local);

    vec3 eulerAngles() const { return quatToEuler(rotation()); }
    void setEulerAngles(vec3 degrees) { setRotation(eulerToQuat(degrees)); }
    vec3 localEulerAngles() const { return quatToEuler(localRotation_); }
    void setLocalEulerAngles(vec3 degrees) { setLocalRotation(eulerToQuat(degrees)); }

    vec3 localScale() const { return localScale_; }
    void setLocalScale(vec3 scale);
    // World scale, ignoring any skew from rotated parents.
    vec3 lossyScale() const;

    vec3 forward() const { return rotation() * kForward; }
    vec3 right() const { return rotation() * kRight; }
    vec3 up() const { return rotation() * kUp; }

    // About a local axis the rotation multiplies on the right, about a world axis on the left.
    void rotate(vec3 axis, float degrees, Space space = Space::Self);
    // Euler rotation (z, then x, then y) in local or world space.
    void rotate(vec3 eulerDegrees, Space space = Space::Self);
    void translate(vec3 offset, Space space = Space::Self);
    void lookAt(vec3 worldTarget, vec3 worldUp = kUp);
    void lookAt(const Transform& target, vec3 worldUp = kUp) { lookAt(target.position(), worldUp); }

    glm::mat4 localToWorld() const;
    glm::mat4 worldToLocal() const { return glm::inverse(localToWorld()); }
    vec3 transformPoint(vec3 local) const;
    vec3 inverseTransformPoint(vec3 world) const;
    vec3 transformDirection(vec3 local) const { return rotation() * local; }
    vec3 inverseTransformDirection(vec3 world) const { return glm::inverse(rotation()) * world; }

    Transform* parent() const { return parent_; }
    // Reparents; keeps the world pose unless told otherwise. nullptr makes it a root.
    void setParent(Transform* parent, bool keepWorldPose = true);
    int childCount() const { return static_cast<int>(children_.size()); }
    // Throws OutOfRange past the last child.
    Transform& child(int index) const;
    // Direct child by name, or a path "A/B/C" of names; nullptr when none.
    Transform* find(std::string_view nameOrPath) const;
    int siblingIndex() const;
    bool isChildOf(const Transform& ancestor) const;
    const std::vector<Transform*>& children() const { return children_; }

    // Rises whenever this transform's local pose, scale or parent changes; the world pose is
    // unchanged while neither this stamp nor an ancestor's has risen.
    unsigned long long changeStamp() const { return changeStamp_; }
    unsigned long long worldChangeStamp() const {
        unsigned long long stamp = changeStamp_;
        for (const Transform* p = parent_; p; p = p->parent_)
            stamp = p->changeStamp_ > stamp ? p->changeStamp_ : stamp;
        return stamp;
    }

  private:
    friend class GameObject;
    friend class World;
    void touch();

    GameObject* object_ = nullptr;
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    vec3 localPosition_{0};
    quat localRotation_{1, 0, 0, 0};
    vec3 localScale_{1};
    unsigned long long changeStamp_ = 0;
};

// A scene object: name, tag, layer, active flag, transform and an ordered list of components.
class GameObject {
  public:
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;
    ~GameObject();
    // Pooled like components: objects made together sit together in memory.
    static void* operator new(std::size_t size);
    static void operator delete(void* p, std::size_t size) noexcept;

    const std::shared_ptr<Life>& life() const { return life_; }
    bool destroyed() const { return !life_->alive; }
    World& world() const { return *world_; }

    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void setTag(std::string tag) { tag_ = std::move(tag); }
    bool compareTag(std::string_view tag) const { return tag_ == tag; }
    int layer() const { return layer_; }
    void setLayer(int layer);

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    // Shows or hides the object: enable and disable hooks of everything below run at once.
    void setActive(bool active);

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }

    // Kept across scene loads.
    bool keptAcrossLoads() const { return kept_; }

    template <class T>
    T* getComponent() const {
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && isLiveComponent(*c)) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> getComponents() const {
        std::vector<T*> out;
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && isLiveComponent(*c)) out.push_back(t);
        return out;
    }
    // First component of type T on this object or below it, depth first.
    template <class T>
    T* getComponentInChildren(bool includeInactive = false) const {
        T* found = nullptr;
        auto visit = [&](const GameObject& o) { return (found = o.getComponent<T>()) != nullptr; };
        visitDepthFirst(includeInactive, visit);
        return found;
    }
    template <class T>
    std::vector<T*> getComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        auto visit = [&](const GameObject& o) {
            for (T* t : o.getComponents<T>()) out.push_back(t);
            return false;
        };
        visitDepthFirst(includeInactive, visit);
        return out;
    }
    // Adds a component of type T; its creation and enable hooks run if the object is active.
    template <class T>
    T& addComponent() {
        return static_cast<T&>(addComponent(typeInfoOf<T>()));
    }
    Component& addComponent(const TypeInfo& type);
    // Adds a component by registered type name; nullptr (and an error logged) when unknown.
    Component* addComponent(std::string_view typeName);
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    // A stable number, unique in the run.
    unsigned long long serial() const { return serial_; }

  private:
    friend class World;
    friend class Transform;
    explicit GameObject(World& world, std::string name);
    template <class T>
    static const TypeInfo& typeInfoOf();
    static bool isLiveComponent(const Component& c);
    // Calls f on this object and everything below it, depth first, until f returns true. An
    // explicit stack: deep trees cannot overflow.
    template <class F>
    bool visitDepthFirst(bool includeInactive, F& f) const {
        std::vector<const GameObject*> stack{this};
        while (!stack.empty()) {
            const GameObject* o = stack.back();
            stack.pop_back();
            if (!includeInactive && !o->activeInHierarchy_) continue;
            if (f(*o)) return true;
            const auto& children = o->transform_.children_;
            for (auto it = children.rbegin(); it != children.rend(); ++it)
                stack.push_back((*it)->object_);
        }
        return false;
    }

    World* world_;
    std::shared_ptr<Life> life_ = std::make_shared<Life>();
    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool kept_ = false;
    bool destroying_ = false;  // its destroy hooks are running; a second destroy does nothing
    unsigned long long serial_ = 0;
    std::size_t storageIndex_ = 0;
    Transform transform_;
    std::vector<std::unique_ptr<Component>> components_;
};

// Something attached to an object: an engine component or a game behaviour.
class Component {
  public:
    Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;
    virtual ~Component() = default;
    // Components come from size-class pools, so those made together sit together in memory and
    // the frame loop walks them without cache misses.
    static void* operator new(std::size_t size);
    static void operator delete(void* p, std::size_t size) noexcept;

    GameObject& gameObject() const { return *object_; }
    Transform& transform() const { return object_->transform(); }
    const std::string& name() const { return object_->name(); }
    const std::shared_ptr<Life>& life() const { return life_; }
    const TypeInfo& type() const { return *type_; }
    const std::string& typeName() const;

    bool enabled() const { return enabled_; }
    // Switches the component on or off; its enable or disable hook runs at once when its object
    // is active.
    void setEnabled(bool enabled);
    bool isActiveAndEnabled() const { return enabled_ && object_->activeInHierarchy(); }
    // Whether the runtime calls its frame hooks now: started, and its enable hook ran with no
    // disable since (so it is enabled and its object active).
    bool callable() const { return started_ && enableCalled_; }

    // Creation: the object and its siblings exist and every scene reference is resolved; other
    // components may not have run their own awake yet.
    virtual void awake() {}
    // The component became enabled on an active object (after awake the first time).
    virtual void onEnable() {}
    // Once, at the beginning of the first frame after creation, before the first update.
    virtual void start() {}
    // Every fixed physics step, before the simulation step.
    virtual void fixedUpdate() {}
    // Every frame.
    virtual void update() {}
    // Every frame, after scheduled calls and routines.
    virtual void lateUpdate() {}
    // The component was disabled or its object hidden or destroyed.
    virtual void onDisable() {}
    // The object or component is being destroyed; references to it are still valid here.
    virtual void onDestroy() {}
    // Physics: trigger overlaps and first contacts of this object's colliders.
    virtual void onTriggerEnter(Collider&) {}
    virtual void onTriggerStay(Collider&) {}
    virtual void onTriggerExit(Collider&) {}
    virtual void onCollisionEnter(const Collision&) {}

    // The first live T on this component's own object. The first time it is missing, logs the
    // error "TYPE on 'OBJECT' PROBLEM" (say "needs a RigidBody to drive"); later misses are
    // silent.
    template <class T>
    T* sibling(std::string_view problem) const {
        T* found = object_->getComponent<T>();
        if (!found) reportMissingSibling(typeid(T), problem);
        return found;
    }

  private:
    void reportMissingSibling(const std::type_info& type, std::string_view problem) const;

    friend class World;
    friend class GameObject;
    GameObject* object_ = nullptr;
    const TypeInfo* type_ = nullptr;
    std::shared_ptr<Life> life_ = std::make_shared<Life>();
    bool enabled_ = true;
    bool awoken_ = false;
    bool enableCalled_ = false;  // onEnable ran and onDisable is owed
    bool startQueued_ = false;
    bool started_ = false;
    bool removed_ = false;  // destroyed alone; dropped at the end of the frame
    mutable std::vector<const std::type_info*> missingSiblings_;  // already reported
};

inline const std::shared_ptr<Life>& Transform::life() const { return object_->life(); }
inline const std::string& Transform::name() const { return object_->name(); }
inline bool GameObject::isLiveComponent(const Component& c) { return c.life()->alive; }

}  // namespace rescue

#include "platform/reflect.h"

template <class T>
const rescue::TypeInfo& rescue::GameObject::typeInfoOf() {
    return rescue::typeOf<T>();
}
