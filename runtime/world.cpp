/*
 * Owns the objects, systems, routines and scheduled calls of a running game and steps them one
 * frame at a time. frame() sets the order, from starts through fixed steps and updates to
 * endOfFrame. Lifecycle hooks go through awakeAndEnable, disableComponent and the destroy
 * functions, whose flags stop repeated runs when a hook changes the tree. Destroying marks things
 * dead during the frame but leaves their memory until endOfFrame, so pointers held further up the
 * call stack stay usable. Scene documents are checked when a load is requested and turned into
 * objects at the end of a frame.
 */
#include "runtime/world.h"

#include <algorithm>
#include <cmath>
#include <fstream>

#include "platform/app.h"
#include "runtime/headless_services.h"
#include "runtime/json_input.h"

namespace rescue {

namespace {
World* currentWorld = nullptr;
constexpr double kTimeEpsilon = 1e-9;
constexpr int kMaxFixedSteps = 1000;

std::vector<SystemFactory>& systemFactories() {
    // A local static is made on the first call, so registrations that run while globals are being
    // initialised find a ready list.
    static std::vector<SystemFactory> factories;
    return factories;
}

bool validSceneName(std::string_view name) {
    // all_of is true for an empty name, hence the separate test. With dots and slashes refused, a
    // name such as "../save" cannot lead out of the scene or template folder.
    return !name.empty() && std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
               c == '_';
    });
}

}  // namespace

bool registerSystem(SystemFactory factory) {
    systemFactories().push_back(std::move(factory));
    // The result lets the initialiser of a global variable make the registration.
    return true;
}

std::string formatLogLine(const LogLine& line) {
    switch (line.level) {
        case LogLevel::Info:
            return "[info] " + line.text;
        case LogLevel::Warning:
            return "[warning] " + line.text;
        case LogLevel::Error:
            return "[error] " + line.text;
    }
    // Reached when level holds a number outside the named ones.
    return line.text;
}

World::World(WorldSettings settings)
    : settings_(std::move(settings)),
      random_(settings_.seed),
      input_(std::make_unique<HeadlessInput>(*this)),
      app_(std::make_unique<HeadlessApp>()),
      audio_(std::make_unique<HeadlessAudio>()) {
    static unsigned long long worldsMade = 0;
    // The registry is checked once per process, before the first world makes its systems.
    if (worldsMade == 0) Registry::instance().validateOrExit();
    id_ = ++worldsMade;
    // Worlds nest. The destructor makes the previous one current again, so they have to end in the
    // reverse order of their making.
    previous_ = currentWorld;
    currentWorld = this;
    // Done last, so that a factory can already use World::current() and the headless services.
    for (auto& make : systemFactories()) systems_.push_back(make(*this));
}

World::~World() {
    // Destroy hooks run first, while the systems and all object memory still exist. The steps
    // after it release what is left.
    destroyRoots(true);
    for (auto& slot : routines_)
        if (slot->handle) slot->handle.destroy();
    routines_.clear();
    touched_.clear();
    followTransforms_ = false;
    graveyard_.clear();
    objects_.clear();
    // Systems go after the objects, so they are still there while components are being destructed.
    systems_.clear();
    currentWorld = previous_;
}

World& World::current() {
    // Code that may run without a world asks currentOrNull() instead, as App::runId does.
    if (!currentWorld) throw std::logic_error("no world is running");
    return *currentWorld;
}

World* World::currentOrNull() { return currentWorld; }

// --- objects ------------------------------------------------------------------------------

GameObject& World::createObject(std::string name, Transform* parent) {
    auto owned = std::unique_ptr<GameObject>(new GameObject(*this, std::move(name)));
    GameObject& o = *owned;
    o.serial_ = nextSerial_++;
    // Read before the push, so it is the slot the object is about to take. destroyTrees uses it to
    // remove the object without a search.
    o.storageIndex_ = objects_.size();
    bySerial_.set(o.serial_, &o);
    objects_.push_back(std::move(owned));
    o.transform_.parent_ = parent;
    (parent ? parent->children_ : roots_).push_back(&o.transform_);
    orderDirty_ = true;
    // While the lifecycle is held the object stays inactive and none of its hooks run; a later
    // bringToLife has to wake it.
    if (!holdLifecycle_) bringToLife(o);
    return o;
}

void World::reserveObjects(std::size_t count) { objects_.reserve(objects_.size() + count); }

void World::bringToLife(GameObject& root) {
    Transform* parent = root.transform_.parent_;
    // A root has no parent that could hide it, so it is treated as if it had an active one.
    refreshActive(root, !parent || parent->gameObject().activeInHierarchy_);
}

void World::bringToLife(const std::vector<GameObject*>& roots) {
    // Works in two passes: the trees under all the roots are marked active before the first hook
    // runs, so an awake hook already sees the objects built with it as active.
    std::vector<GameObject*> woken;
    auto mark = [&](auto& self, GameObject& o, bool parentActive) -> void {
        // An object that is already active is left out together with what lies below it, so its
        // hooks are not run here.
        if (!parentActive || !o.activeSelf_ || o.destroyed() || o.activeInHierarchy_) return;
        o.activeInHierarchy_ = true;
        woken.push_back(&o);
        for (Transform* child : o.transform_.children_) self(self, child->gameObject(), true);
    };
    for (GameObject* root : roots) {
        const Transform* parent = root->transform_.parent_;
        mark(mark, *root, !parent || parent->gameObject().activeInHierarchy_);
    }
    // A hook may hide or destroy objects further on (their hooks then wait) or show others (their
    // hooks run at once, and not again here). Destroyed objects stay in memory until the frame
    // ends.
    for (GameObject* o : woken)
        for (std::size_t i = 0; i < o->components_.size(); ++i) {
            if (!o->activeInHierarchy_ || o->destroyed()) break;
            awakeAndEnable(*o->components_[i]);
        }
}

void World::activeChanged(GameObject& object) {
    if (holdLifecycle_) return;
    // Handles hiding as well as showing: refreshActive works out the new state from activeSelf_
    // and the parent.
    bringToLife(object);
}

void World::enabledChanged(Component& c) {
    // On an inactive object the flag alone has changed; awakeAndEnable reads it when the object is
    // shown.
    if (holdLifecycle_ || !c.object_->activeInHierarchy_) return;
    if (c.enabled_)
        awakeAndEnable(c);
    else
        disableComponent(c);
}

void World::componentAdded(Component& c) {
    orderDirty_ = true;
    if (!holdLifecycle_) awakeAndEnable(c);
}

void World::refreshActive(GameObject& top, bool topParentActive) {
    // Depth first with an explicit stack. Hooks may add components or reshape the tree: components
    // are walked by index, and a child is visited only while it is still under the parent that
    // pushed it.
    struct Visit {
        GameObject* object;
        const Transform* parent;
    };
    std::vector<Visit> stack{{&top, nullptr}};
    while (!stack.empty()) {
        const Visit v = stack.back();
        stack.pop_back();
        GameObject& o = *v.object;
        bool parentActive = topParentActive;
        if (v.parent) {
            if (o.transform_.parent_ != v.parent) continue;
            // Read at the visit and not when the child was pushed, because a hook in between may
            // have hidden or shown the parent.
            parentActive = v.parent->object_->activeInHierarchy_;
        }
        const bool now = parentActive && o.activeSelf_ && !o.destroyed() && !o.destroying_;
        // An unchanged state means that nothing below changes through this object, so its subtree
        // is skipped. Showing a parent stops, for example, at a child whose own activeSelf_ is
        // false.
        if (now == o.activeInHierarchy_) continue;
        o.activeInHierarchy_ = now;
        for (std::size_t i = 0; i < o.components_.size(); ++i) {
            Component& c = *o.components_[i];
            if (now)
                awakeAndEnable(c);
            else
                disableComponent(c);
        }
        // Hiding ends the routines for good; showing the object again does not continue them.
        if (!now) stopRoutinesOf(o);
        const auto& children = o.transform_.children_;
        // Pushed in reverse so that the first child is popped first: children A, B, C go on as C,
        // B, A.
        for (auto it = children.rbegin(); it != children.rend(); ++it)
            stack.push_back({&(*it)->gameObject(), &o.transform_});
    }
}

void World::awakeAndEnable(Component& c) {
    if (!c.object_->activeInHierarchy_ || !c.life_->alive) return;
    // awake runs once in a component's life, and also when the component itself is disabled. The
    // flag is set before the call so that a hook leading back here does not run it again.
    if (!c.awoken_) {
        c.awoken_ = true;
        guard(&c, "awake", [&] { c.awake(); });
    }
    // Tested again because awake may have disabled the component, hidden the object or destroyed
    // either.
    if (c.enabled_ && !c.enableCalled_ && c.object_->activeInHierarchy_ && c.life_->alive) {
        c.enableCalled_ = true;
        guard(&c, "onEnable", [&] { c.onEnable(); });
        // start is left to runStarts. startQueued_ keeps a component that is switched off and on
        // several times before then from entering the queue twice.
        if (!c.started_ && !c.startQueued_) {
            c.startQueued_ = true;
            startQueue_.push_back(&c);
        }
    }
}

void World::disableComponent(Component& c) {
    // Pairs the hooks: onDisable runs if there was an onEnable before it, and once for that
    // onEnable. Clearing the flag first stops a hook that disables its own component from coming
    // round again.
    if (!c.enableCalled_) return;
    c.enableCalled_ = false;
    guard(&c, "onDisable", [&] { c.onDisable(); });
}

void World::destroyTrees(std::span<GameObject* const> tops, bool detachTops) {
    // Everything below the tops, parents before children, marked first: a hook that destroys its
    // own object, its parent or a sibling being destroyed with it does nothing more. The outermost
    // call reuses the world's buffers; a hook's own destroy (nested) takes fresh ones.
    const bool outer = !destroyBuffersBusy_;
    std::vector<GameObject*> ownDying, ownStack;
    std::vector<GameObject*>& dying = outer ? dyingBuffer_ : ownDying;
    std::vector<GameObject*>& stack = outer ? stackBuffer_ : ownStack;
    destroyBuffersBusy_ = true;
    dying.clear();
    auto collect = [&](GameObject& top) {
        stack.clear();
        stack.push_back(&top);
        while (!stack.empty()) {
            GameObject* o = stack.back();
            stack.pop_back();
            // Also handles overlapping input: an object reached both as a top and as a descendant
            // of another top is collected once.
            if (o->destroying_ || o->destroyed()) continue;
            o->destroying_ = true;
            dying.push_back(o);
            const auto& children = o->transform_.children_;
            for (auto it = children.rbegin(); it != children.rend(); ++it)
                stack.push_back(&(*it)->gameObject());
        }
    };
    for (GameObject* top : tops) collect(*top);
    // Hooks run in that order; objects parented under a dying one meanwhile die with it.
    for (std::size_t k = 0; k < dying.size(); ++k) {
        GameObject& o = *dying[k];
        // All components of the object are disabled before the first of them gets onDestroy.
        for (std::size_t i = 0; i < o.components_.size(); ++i) disableComponent(*o.components_[i]);
        for (std::size_t i = 0; i < o.components_.size(); ++i) {
            Component& c = *o.components_[i];
            // A component that never awoke gets no onDestroy, and one taken off by
            // destroy(Component&) has had its own there.
            if (c.awoken_ && c.life_->alive && !c.removed_)
                guard(&c, "onDestroy", [&] { c.onDestroy(); });
        }
        stopRoutinesOf(o);
        for (auto& c : o.components_) cancelSchedules(*c);
        for (Transform* child : o.transform_.children_) collect(child->gameObject());
    }
    // Marked dead after all the hooks of this call, so that during them findBySerial and the life
    // marks still reach the dying objects.
    for (GameObject* p : dying) {
        GameObject& o = *p;
        o.activeInHierarchy_ = false;
        o.life_->alive = false;
        for (auto& c : o.components_) c->life_->alive = false;
        bySerial_.erase(o.serial_);
    }
    for (GameObject* p : dying) {
        GameObject& o = *p;
        // A hook may have moved it out from under a dying parent: it leaves its live one.
        Transform* parent = o.transform_.parent_;
        // A child keeps its link to a parent that dies with it. Taking it out of that parent's
        // list would cost a search for no gain.
        if ((parent && !parent->object_->destroyed()) || (!parent && detachTops)) detach(o);
        // Out of storage into the graveyard; memory goes at the end of the frame.
        const std::size_t index = o.storageIndex_;
        if (index >= objects_.size() || objects_[index].get() != &o) {
            log(LogLevel::Error, "'" + o.name() + "' was destroyed twice");
            continue;
        }
        graveyard_.push_back(std::move(objects_[index]));
        // The last object fills the gap: removing B from A, B, C, D puts D in slot 1 and leaves A,
        // D, C. The order of objects_ therefore means nothing; update order comes from the tree.
        // If the object was last, there is nothing to move.
        if (index + 1 != objects_.size()) {
            objects_[index] = std::move(objects_.back());
            objects_[index]->storageIndex_ = index;
        }
        objects_.pop_back();
    }
    orderDirty_ = true;
    if (outer) {
        dying.clear();
        destroyBuffersBusy_ = false;
    }
}

void World::detach(GameObject& o) {
    Transform& t = o.transform_;
    if (t.parent_) {
        auto& list = t.parent_->children_;
        list.erase(std::remove(list.begin(), list.end(), &t), list.end());
    } else {
        // The root list is not searched here. roots() sweeps out the destroyed entries in one pass
        // when it is next asked.
        rootsStale_ = true;
    }
    t.parent_ = nullptr;
}

const std::vector<Transform*>& World::roots() const {
    if (rootsStale_) {
        rootsStale_ = false;
        std::erase_if(roots_, [](Transform* t) { return t->gameObject().destroyed(); });
    }
    return roots_;
}

void World::destroy(GameObject& object) {
    if (object.destroyed() || object.destroying_) return;
    // The span points at this local pointer, which lives until destroyTrees returns.
    GameObject* const top = &object;
    destroyTrees({&top, 1}, true);
}

void World::destroyRoots(bool keptToo) {
    // Detaching one by one would be quadratic: destroy the trees, then drop them from the roots.
    std::vector<GameObject*> tops;
    // The tops are copied out first, since the hooks run by destroyTrees may add to roots_.
    for (Transform* r : roots_) {
        GameObject& o = r->gameObject();
        if (!o.destroyed() && !o.destroying_ && (keptToo || !o.kept_)) tops.push_back(&o);
    }
    destroyTrees(tops, false);
    std::erase_if(roots_, [](Transform* t) { return t->gameObject().destroyed(); });
    rootsStale_ = false;
}

void World::destroyLater(GameObject& object, float delay) {
    // The delay runs in scaled time, so it stands still while the time scale is 0. endOfFrame
    // carries it out, at the earliest at the end of a frame. The Ref lets it skip an object that
    // has gone by then.
    delayedDestroys_.push_back({Ref<GameObject>(object), time_ + delay});
}

void World::destroy(Component& c) {
    // A component of a dying object goes with it, its destroy hook run once there.
    if (!c.life_->alive || c.removed_ || c.object_->destroying_) return;
    // Marked first: its own destroy hook destroying it again does nothing.
    c.removed_ = true;
    disableComponent(c);
    if (c.awoken_) guard(&c, "onDestroy", [&] { c.onDestroy(); });
    stopRoutines(c);
    cancelSchedules(c);
    c.life_->alive = false;
    // The component stays in its object's list until endOfFrame, because the hook lists and the
    // functions now running may still point at it.
    removedComponents_.push_back(&c);
    orderDirty_ = true;
}

void World::keep(GameObject& object) {
    GameObject* root = &object;
    while (root->transform_.parent_) root = &root->transform_.parent_->gameObject();
    if (root != &object)
        Log::warning("'", object.name(), "' is kept across loads with its root '", root->name(),
                     "'");
    // destroyRoots reads kept_ on roots alone, so a mark on a child would not save it from going
    // with its root.
    root->kept_ = true;
}

GameObject* World::findBySerial(unsigned long long serial) const { return bySerial_.find(serial); }

void World::visitObjects(bool includeInactive,
                         const std::function<bool(GameObject&)>& visit) const {
    // Depth first with an explicit stack so deep trees cannot overflow.
    std::vector<Transform*> stack(roots_.rbegin(), roots_.rend());
    while (!stack.empty()) {
        Transform* t = stack.back();
        stack.pop_back();
        GameObject& o = t->gameObject();
        // Nothing under an inactive object can be active, so its whole subtree can be left out.
        if (o.destroyed() || (!includeInactive && !o.activeInHierarchy_)) continue;
        // A true result ends the whole walk, not just this branch.
        if (visit(o)) return;
        stack.insert(stack.end(), t->children_.rbegin(), t->children_.rend());
    }
}

void World::HookList::clear() {
    components.clear();
    runs.clear();
}

void World::HookList::add(Component* c, HookRun call) {
    // Neighbours with the same call share a run, and tree order is kept. Calls f, f, g, f make
    // three runs: 0 to 2 for f, 2 to 3 for g, 3 to 4 for f.
    if (runs.empty() || runs.back().call != call)
        runs.push_back({call, components.size(), components.size()});
    components.push_back(c);
    runs.back().end = components.size();
}

void World::HookList::callAll() const {
    // Components added by a hook wait for the next rebuild; the runs cover what was there.
    Component* const* base = components.data();
    for (std::size_t i = 0, n = runs.size(); i < n; ++i)
        runs[i].call(base + runs[i].begin, base + runs[i].end);
}

void World::takeTouched(std::vector<Transform*>& out) {
    out.clear();
    // Swapping hands the list over without copying, and the storage that came in with out serves
    // for the next one.
    out.swap(touched_);
    touchMark_ = transformClock();
}

void World::rebuildOrder() {
    orderDirty_ = false;
    ++orderVersion_;
    updates_.clear();
    fixedUpdates_.clear();
    lateUpdates_.clear();
    // Inactive objects are listed as well, so showing or hiding one needs no rebuild; creating,
    // destroying or adding a component does.
    visitObjects(true, [&](GameObject& o) {
        for (auto& c : o.components_) {
            if (!c->life_->alive) continue;
            const TypeInfo& t = *c->type_;
            if (t.runUpdate) updates_.add(c.get(), t.runUpdate);
            if (t.runFixedUpdate) fixedUpdates_.add(c.get(), t.runFixedUpdate);
            if (t.runLateUpdate) lateUpdates_.add(c.get(), t.runLateUpdate);
        }
        return false;
    });
}

void reportHookError(Component& component, const char* hook, const char* what) {
    component.gameObject().world().logGuardError(&component, hook, what);
}

// --- the frame ----------------------------------------------------------------------------

int World::fixedStepsDue(double& accumulator, double scaledFrameTime, double fixedStep) {
    // A step of zero or less would divide by zero or count backwards, so the simulation stands
    // still instead.
    if (fixedStep <= 0) return 0;
    accumulator += scaledFrameTime;
    // The epsilon counts a step that rounding left a hair short. With 0.015 saved, a frame of
    // 0.0167 and a step of 0.02, the sum 0.0317 gives one step and 0.0117 is kept for the next
    // frame.
    const double due = std::floor((accumulator + kTimeEpsilon) / fixedStep);
    // A frame never runs more than kMaxFixedSteps: the time beyond them is dropped, so a huge
    // time scale or a tiny step slows the simulation instead of hanging the frame.
    if (due > kMaxFixedSteps) {
        accumulator = 0;
        return kMaxFixedSteps;
    }
    const int steps = static_cast<int>(due);
    // The epsilon can grant a step slightly before its time, which would leave a tiny negative
    // rest.
    accumulator = std::max(0.0, accumulator - steps * fixedStep);
    return steps;
}

void World::frame() {
    ++frameCount_;
    // The first frame has no time before it; each later one advances by the frame time.
    deltaTime_ = frameCount_ == 0 ? 0.0f : static_cast<float>(settings_.frameTime * timeScale_);
    time_ += deltaTime_;
    // Real time counts whole frames of the frame time; a window that changes the frame time
    // starts a new count from where the old one ended.
    if (settings_.frameTime != countedFrameTime_) {
        realBase_ = realTime_;
        realBaseFrame_ = frameCount_ == 0 ? 0 : frameCount_ - 1;
        countedFrameTime_ = settings_.frameTime;
    }
    // Multiplied out from the base and not summed up, so rounding errors do not pile up. If the
    // frame time changes in frame 100, the base is the time of frame 99 and this adds one new
    // frame time.
    realTime_ = realBase_ + static_cast<double>(frameCount_ - realBaseFrame_) * settings_.frameTime;

    // 1. Scenario actions (headless) or window input.
    if (beforeFrame) beforeFrame();

    // 2. Start of every behaviour not yet started.
    runStarts();

    // 3. Physics steps: fixed-step callbacks, then the simulation with its trigger callbacks.
    const int steps = fixedStepsDue(accumulator_, deltaTime_, settings_.fixedStep);
    // The order is looked at again before each step, because callbacks of the step before may have
    // added or destroyed components.
    for (int s = 0; s < steps; ++s) {
        if (orderDirty_) rebuildOrder();
        inFixedStep_ = true;
        fixedUpdates_.callAll();
        for (auto& system : systems_) system->fixedStep(static_cast<float>(settings_.fixedStep));
        inFixedStep_ = false;
    }

    // 4. Frame callbacks.
    if (orderDirty_) rebuildOrder();
    updates_.callAll();

    // 5. Scheduled calls whose time has come, then routines whose wait is over.
    runSchedules();
    runRoutines();

    // 6. Late frame callbacks.
    if (orderDirty_) rebuildOrder();
    lateUpdates_.callAll();
    for (auto& system : systems_) system->frameEnd();

    // 7. Background scene loads advance: 0.2 a frame up to 0.9 (loaded, waiting to switch). That
    // holds through two frames' callbacks, so what a screen shows for it stays up for a whole
    // frame; then the scene switches.
    for (auto& load : asyncLoads_) {
        SceneLoad& state = *load.state;
        if (state.done) continue;
        if (state.progress < SceneLoad::kLoaded) {
            // Progress goes 0.2, 0.4, 0.6, 0.8 and then stops at kLoaded in the fifth frame. The
            // sixth frame holds it, and the seventh marks it done and requests the scene, which
            // endOfFrame loads in that same frame.
            state.progress = std::min(SceneLoad::kLoaded, 0.2f * static_cast<float>(++load.frames));
        } else if (++load.framesLoaded > 1) {
            state.progress = 1;
            state.done = true;
            requestLoad(load.name);
        }
    }
    std::erase_if(asyncLoads_, [](const AsyncLoad& l) { return l.state->done; });

    // 8. End of frame: delayed destroys, removed components, a requested scene load.
    endOfFrame();
}

void World::runStarts() {
    // The size is read anew each round: a start hook may create or enable components, and those
    // start in this same pass.
    for (std::size_t i = 0; i < startQueue_.size(); ++i) {
        Component* c = startQueue_[i];
        c->startQueued_ = false;
        if (!c->life_->alive || c->started_) continue;
        // Disabled again before its start: it is queued anew when next enabled.
        if (!c->isActiveAndEnabled()) continue;
        // Set before the call, so start runs once in the component's life even if the hook
        // disables and enables it again.
        c->started_ = true;
        guard(c, "start", [c] { c->start(); });
    }
    startQueue_.clear();
}

void World::endOfFrame() {
    for (std::size_t i = 0; i < delayedDestroys_.size();) {
        if (delayedDestroys_[i].due <= time_ + kTimeEpsilon) {
            // Copied out and erased before the destroy, whose hooks may add to this list. An entry
            // added that is already due is handled by the same loop.
            Ref<GameObject> target = delayedDestroys_[i].object;
            delayedDestroys_.erase(delayedDestroys_.begin() + static_cast<std::ptrdiff_t>(i));
            if (target) destroy(*target);
        } else {
            ++i;
        }
    }
    if (loadPending_) {
        loadPending_ = false;
        loadNow(pendingLoad_);
    }
    // After the load, whose destroy hooks may remove components too, and before any object goes.
    if (!removedComponents_.empty()) {
        // The queue holds plain pointers, so the removed components leave it before their memory
        // goes.
        std::erase_if(startQueue_, [](Component* c) { return c->removed_; });
        for (Component* c : removedComponents_) {
            auto& list = c->object_->components_;
            std::erase_if(list, [c](const std::unique_ptr<Component>& p) { return p.get() == c; });
        }
        removedComponents_.clear();
        orderDirty_ = true;
    }
    if (!graveyard_.empty()) {
        roots();  // drops the destroyed roots before their memory goes
        // touched_ and startQueue_ also hold plain pointers to or into the destroyed objects. Both
        // are swept before the graveyard is cleared, while the life marks can still be read
        // through them.
        std::erase_if(touched_, [](Transform* t) { return t->gameObject().destroyed(); });
        std::erase_if(startQueue_, [](Component* c) { return !c->life()->alive; });
        graveyard_.clear();
        orderDirty_ = true;
    }
}

void World::logGuardError(const Component* c, const char* callback, const char* what) {
    // With a component the line starts like "Door/Button.onClick"; with null it has the callback
    // name alone.
    std::string where =
        c ? c->name() + "/" + c->typeName() + "." + callback : std::string(callback);
    log(LogLevel::Error, where + ": " + what);
}

// --- scheduled calls ----------------------------------------------------------------------

void World::schedule(Component& owner, std::string_view method, double delay, double period) {
    // The method is looked up once, here, so an unknown name is reported when it is scheduled and
    // not when it would be due.
    const MethodInfo* m = owner.type().findMethod(method);
    if (!m) {
        log(LogLevel::Error, owner.name() + "/" + owner.typeName() + ": no method '" +
                                 std::string(method) + "' to schedule");
        return;
    }
    // A negative delay counts as 0. A zero delay set in update runs in the same frame, as
    // scheduled calls come after updates; one set by a scheduled call waits for the next frame. A
    // period of 0 or less means a single call.
    schedules_.push_back(
        {&owner, owner.life(), m, time_ + std::max(0.0, delay), period, nextSeq_++});
}

void World::cancelSchedules(const Component& owner) {
    // May be called from inside a scheduled call: runSchedules walks its own copy and looks up
    // each entry again by number.
    std::erase_if(schedules_, [&](const Scheduled& s) { return s.owner == &owner; });
}

bool World::isScheduled(const Component& owner, std::string_view method) const {
    return std::any_of(schedules_.begin(), schedules_.end(), [&](const Scheduled& s) {
        return s.owner == &owner && s.method->name == method;
    });
}

void World::runSchedules() {
    dueBuffer_.clear();
    // Due entries are copied before the first call, because the calls may add to or erase from
    // schedules_.
    for (const Scheduled& s : schedules_)
        if (s.due <= time_ + kTimeEpsilon) dueBuffer_.push_back(s);
    if (dueBuffer_.empty()) return;
    std::sort(dueBuffer_.begin(), dueBuffer_.end(), [](const Scheduled& a, const Scheduled& b) {
        // Equal times fall back to the order of scheduling, since std::sort alone does not keep
        // it.
        return a.due != b.due ? a.due < b.due : a.seq < b.seq;
    });
    // An entry runs at most once a frame. With a period of 0.1 and due at 1.0, at time 1.25 it
    // runs once and moves to 1.1, so it is due again in the next frame.
    for (const Scheduled& due : dueBuffer_) {
        // Cancelled by an earlier call of this phase: skip it.
        auto it = std::find_if(schedules_.begin(), schedules_.end(),
                               [&](const Scheduled& s) { return s.seq == due.seq; });
        if (it == schedules_.end()) continue;
        // The pending mark is cleared before the call, so it can schedule itself again.
        if (it->period > 0)
            it->due += it->period;
        else
            schedules_.erase(it);
        if (!due.life->alive) continue;
        Component* owner = due.owner;
        guard(owner, due.method->name.c_str(), [&] { due.method->call(*owner, {}); });
    }
}

// --- routines -----------------------------------------------------------------------------

RoutineHandle World::startRoutine(Component& owner, Routine routine) {
    // From here on this function answers for the coroutine and has to destroy it if it refuses to
    // start it.
    Routine::Handle h = routine.release();
    if (!h) return {};
    if (!owner.gameObject().activeInHierarchy() || !owner.life()->alive) {
        h.destroy();
        log(LogLevel::Error, owner.name() + "/" + owner.typeName() +
                                 ": a routine cannot start while the object is inactive");
        return {};
    }
    auto slot = std::make_unique<RoutineSlot>();
    slot->handle = h;
    slot->owner = &owner;
    slot->life = owner.life();
    slot->id = nextRoutine_++;
    RoutineSlot& s = *slot;
    routines_.push_back(std::move(slot));
    // The routine runs up to its first wait before this returns, so it may already be finished
    // when the caller gets the handle.
    resume(s);
    return {s.id};
}

void World::resume(RoutineSlot& slot) {
    // Tells stopRoutine that the coroutine is executing. A routine that stops itself is then just
    // marked, and destroyed below once it has given back control.
    slot.running = true;
    // Cleared first, so that a condition from the last wait does not carry over to the next.
    slot.handle.promise().wait = {};
    guard(slot.owner, "routine", [&] {
        slot.handle.resume();
        // An exception is stored in the promise and not thrown out of resume(). Taking it out and
        // rethrowing it here brings it to the guard.
        if (auto error = std::exchange(slot.handle.promise().error, nullptr))
            std::rethrow_exception(error);
    });
    slot.running = false;
    if (slot.handle.done()) slot.stopped = true;
    if (slot.stopped) {
        slot.handle.destroy();
        // An empty handle shows that the coroutine is gone, so the world's destructor does not
        // destroy it a second time.
        slot.handle = {};
    }
}

void World::stopRoutine(RoutineHandle handle) {
    for (auto& slot : routines_)
        if (slot->id == handle.id && !slot->stopped) {
            // The slot itself stays in the list until runRoutines sweeps it, so loops over
            // routines_ can call this.
            slot->stopped = true;
            if (!slot->running) {
                slot->handle.destroy();
                slot->handle = {};
            }
        }
}

void World::stopRoutines(const Component& owner) {
    for (auto& slot : routines_)
        if (slot->owner == &owner) stopRoutine({slot->id});
}

void World::stopRoutinesOf(const GameObject& o) {
    // The life mark is tested before the owner is touched: the owner of a dead mark may no longer
    // be in memory.
    for (auto& slot : routines_)
        if (!slot->stopped && slot->life->alive && &slot->owner->gameObject() == &o)
            stopRoutine({slot->id});
}

void World::runRoutines() {
    // Walked by index because a resumed routine may start others and grow the list. The slots live
    // on the heap, so the pointer stays good when it does.
    for (std::size_t i = 0; i < routines_.size(); ++i) {
        RoutineSlot* slot = routines_[i].get();
        if (slot->stopped) continue;
        if (!slot->life->alive) {
            // Covers a routine whose owner died without having it stopped; it is ended and not
            // resumed.
            stopRoutine({slot->id});
            continue;
        }
        const RoutineWait& w = slot->handle.promise().wait;
        // A wait with fromFrame 10 is first considered in frame 11, even if its time is already
        // up.
        if (frameCount_ <= w.fromFrame) continue;
        bool ready = true;
        if (w.kind == RoutineWait::Kind::ScaledTime)
            ready = time_ + kTimeEpsilon >= w.until;
        else if (w.kind == RoutineWait::Kind::RealTime)
            ready = realTime_ + kTimeEpsilon >= w.until;
        if (ready) resume(*slot);
    }
    // Swept after the loop so that indexes hold during it. A slot still running is kept, as
    // resume() has yet to finish with it.
    std::erase_if(routines_,
                  [](const std::unique_ptr<RoutineSlot>& s) { return s->stopped && !s->running; });
}

// --- services -----------------------------------------------------------------------------

namespace {
// Control characters other than line breaks and tabs (a NUL or an escape in an object or scene
// name) are written as \xNN, so a log line cannot hide text or drive the terminal.
std::string escapeControls(std::string text) {
    auto control = [](unsigned char c) {
        return (c < 0x20 && c != '\n' && c != '\t') || c == 0x7f;
    };
    // Ordinary text, the usual case, is returned without building a second string.
    if (std::none_of(text.begin(), text.end(),
                     [&](char c) { return control(static_cast<unsigned char>(c)); }))
        return text;
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    out.reserve(text.size() + 8);
    for (char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        if (!control(c)) {
            out += ch;
            continue;
        }
        out += "\\x";
        // The high half of the byte, then the low half: an escape, 0x1b, gives 1 and then b. Bytes
        // from 0x80 up, as in UTF-8 text, are not treated as controls.
        out += kHex[c >> 4];
        out += kHex[c & 15];
    }
    return out;
}
}  // namespace

void World::log(LogLevel level, std::string text) {
    logLines_.push_back({level, escapeControls(std::move(text))});
    // The sink gets the stored line, with its control characters already written out.
    if (logSink) logSink(logLines_.back());
}

void World::setInput(std::unique_ptr<InputService> input) {
    // Null brings the headless service back, so input_ is not left empty.
    input_ = input ? std::move(input) : std::make_unique<HeadlessInput>(*this);
}

void World::setAppServices(std::unique_ptr<AppService> app) {
    app_ = app ? std::move(app) : std::make_unique<HeadlessApp>();
}

void World::setAudio(std::unique_ptr<AudioService> audio) {
    audio_ = audio ? std::move(audio) : std::make_unique<HeadlessAudio>();
}

// --- scenes -------------------------------------------------------------------------------

const std::vector<std::string>& World::buildScenes() {
    if (buildLoaded_) return buildScenes_;
    // Set before reading, so a missing or broken file is tried once and not again on later calls.
    buildLoaded_ = true;
    const std::string file = settings_.contentDir + "/build.json";
    Json j;
    std::string error;
    // A missing build.json is accepted in silence and gives an empty list; a file that is there
    // but cannot be parsed is logged.
    if (!std::ifstream(file)) return buildScenes_;
    if (!readJsonFile(file, j, error)) {
        log(LogLevel::Error, error);
        return buildScenes_;
    }
    // Accepts both a bare list and an object with the list under "scenes".
    const Json& list = j.is_object() && j.contains("scenes") ? j["scenes"] : j;
    if (!list.is_array()) {
        log(LogLevel::Error, settings_.contentDir + "/build.json: expected a list of scene names");
        return buildScenes_;
    }
    for (auto& e : list)
        if (e.is_string()) buildScenes_.push_back(e.get<std::string>());
    return buildScenes_;
}

int World::activeIndex() const {
    // buildScenes() may read the file on first use, which is why const is cast away here.
    auto& list = const_cast<World*>(this)->buildScenes();
    auto it = std::find(list.begin(), list.end(), activeScene_);
    // -1 stands for an active scene that is not in the build list.
    return it == list.end() ? -1 : static_cast<int>(it - list.begin());
}

namespace {
std::shared_ptr<const JsonDocument> cachedFile(
    std::unordered_map<std::string, std::shared_ptr<const JsonDocument>>& cache,
    const std::string& path, std::string& error) {
    // A file is parsed once and then served from the cache, so later changes on disk are not seen.
    // Failures are not stored and are tried again.
    if (auto it = cache.find(path); it != cache.end()) return it->second;
    if (!std::ifstream(path)) {
        error = "cannot read " + path;
        return nullptr;
    }
    auto doc = std::make_shared<JsonDocument>();
    if (!readJsonDocumentFile(path, *doc, error)) return nullptr;
    return cache.emplace(path, std::move(doc)).first->second;
}
}  // namespace

std::string World::sceneFileName(std::string_view name) const {
    // An override has no file, so error messages name the scene instead of a path.
    if (sceneOverrides.count(name) > 0) return "scene " + std::string(name);
    return settings_.contentDir + "/scenes/" + std::string(name) + ".json";
}

std::shared_ptr<const JsonDocument> World::sceneDocument(std::string_view name,
                                                         std::string& error) {
    if (!validSceneName(name)) {
        error = "scene name '" + std::string(name) +
                "' refused: only letters, digits and '_' are allowed";
        return nullptr;
    }
    std::shared_ptr<const JsonDocument> scene;
    // Overrides win over files and are converted anew on each call, so a changed override takes
    // effect at the next load.
    if (auto it = sceneOverrides.find(name); it != sceneOverrides.end())
        scene = std::make_shared<JsonDocument>(toDocument(it->second));
    else
        scene = cachedFile(fileCache_, sceneFileName(name), error);
    if (scene && !scene->root().is_object()) {
        error = sceneFileName(name) + ": expected a scene {\"name\", \"objects\"}, got " +
                jsonKind(scene->root());
        return nullptr;
    }
    return scene;
}

const JsonDocument* World::templateDocument(std::string_view name, std::string& error) {
    if (!validSceneName(name)) {
        error = "template name '" + std::string(name) +
                "' refused: only letters, digits and '_' are allowed";
        return nullptr;
    }
    // The plain pointer stays valid after the shared one is gone because the cache holds the
    // document too. On failure it is null and error is set.
    return cachedFile(fileCache_,
                      settings_.contentDir + "/templates/" + std::string(name) + ".json", error)
        .get();
}

void World::requestLoad(std::string_view name) {
    std::string error;
    // Checked now so that a bad name or file is reported by the request itself. Nothing is pending
    // then and the current scene stays.
    if (!sceneDocument(name, error)) {
        log(LogLevel::Error, error);
        return;
    }
    // There is room for one pending scene: a later request in the same frame replaces the earlier
    // one.
    pendingLoad_ = std::string(name);
    loadPending_ = true;
}

void World::requestLoad(int buildIndex) {
    const auto& list = buildScenes();
    if (buildIndex < 0 || buildIndex >= static_cast<int>(list.size())) {
        log(LogLevel::Error, "no scene at build index " + std::to_string(buildIndex));
        return;
    }
    requestLoad(list[buildIndex]);
}

std::shared_ptr<const SceneLoad> World::requestLoadAsync(std::string_view name) {
    auto state = std::make_shared<SceneLoad>();
    std::string error;
    if (!sceneDocument(name, error)) {
        log(LogLevel::Error, error);
        // Marked done so that code waiting on the state does not wait forever. progress is not
        // raised, unlike after a completed load.
        state->done = true;
        return state;
    }
    asyncLoads_.push_back({state, std::string(name)});
    return state;
}

bool World::loadNow(std::string_view name) {
    std::string error;
    // Held while the scene builds, whatever the scene's hooks change.
    const std::shared_ptr<const JsonDocument> scene = sceneDocument(name, error);
    // Tested before anything is torn down, so after a failure the old scene is still whole.
    if (!scene) {
        log(LogLevel::Error, error);
        return false;
    }
    // Systems are told first, while the old scene's objects still exist.
    for (auto& system : systems_) system->sceneUnloading();
    // Roots marked by keep() survive with their trees; the other objects are dead before the new
    // ones are built.
    destroyRoots(false);
    activeScene_ = std::string(name);
    const std::string file = sceneFileName(name);
    // A scene without "objects" is built from this empty list and so gives an empty scene, not an
    // error.
    static const JsonDocument empty = toDocument(Json::array());
    const JsonView objectsAt = scene->root().find("objects");
    BuildResult built =
        buildObjects(*this, objectsAt.exists() ? objectsAt : empty.root(), file, nullptr);
    for (auto& e : built.errors) log(LogLevel::Error, e);
    // Ids of objects kept across the load still name them, unless the new scene's object of that
    // id is still there (a kept singleton destroys its newcomer in its creation hook).
    for (auto& [id, object] : sceneIds_)
        if (object)
            if (auto [at, added] = built.ids.try_emplace(id, object); !added && !at->second)
                at->second = std::move(object);
    // Replaced as a whole, so ids of objects that went with the old scene are not carried over
    // unless a kept object still bears them.
    sceneIds_ = std::move(built.ids);
    return true;
}

unsigned long long App::runId() {
    World* w = World::currentOrNull();
    // World ids start at 1, so 0 can stand for no world.
    return w ? w->id() : 0;
}

}  // namespace rescue
