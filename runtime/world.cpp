#include "runtime/world.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>

#include "platform/app.h"
#include "runtime/headless_services.h"

namespace rescue {

namespace {
World* currentWorld = nullptr;
constexpr double kTimeEpsilon = 1e-9;
constexpr int kMaxFixedSteps = 1000;

std::vector<SystemFactory>& systemFactories() {
    static std::vector<SystemFactory> factories;
    return factories;
}

bool validSceneName(std::string_view name) {
    return !name.empty() && std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
               c == '_';
    });
}

}  // namespace

bool registerSystem(SystemFactory factory) {
    systemFactories().push_back(std::move(factory));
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
    return line.text;
}

World::World(WorldSettings settings)
    : settings_(std::move(settings)),
      random_(settings_.seed),
      input_(std::make_unique<HeadlessInput>(*this)),
      app_(std::make_unique<HeadlessApp>()),
      audio_(std::make_unique<HeadlessAudio>()) {
    static unsigned long long worldsMade = 0;
    if (worldsMade == 0) Registry::instance().validateOrExit();
    id_ = ++worldsMade;
    previous_ = currentWorld;
    currentWorld = this;
    for (auto& make : systemFactories()) systems_.push_back(make(*this));
}

World::~World() {
    destroyRoots(true);
    for (auto& slot : routines_)
        if (slot->handle) slot->handle.destroy();
    routines_.clear();
    graveyard_.clear();
    objects_.clear();
    systems_.clear();
    currentWorld = previous_;
}

World& World::current() {
    if (!currentWorld) throw std::logic_error("no world is running");
    return *currentWorld;
}

World* World::currentOrNull() { return currentWorld; }

// --- objects ------------------------------------------------------------------------------

GameObject& World::createObject(std::string name, Transform* parent) {
    auto owned = std::unique_ptr<GameObject>(new GameObject(*this, std::move(name)));
    GameObject& o = *owned;
    o.serial_ = nextSerial_++;
    o.storageIndex_ = objects_.size();
    bySerial_[o.serial_] = &o;
    objects_.push_back(std::move(owned));
    o.transform_.parent_ = parent;
    (parent ? parent->children_ : roots_).push_back(&o.transform_);
    orderDirty_ = true;
    if (!holdLifecycle_) bringToLife(o);
    return o;
}

void World::bringToLife(GameObject& root) {
    Transform* parent = root.transform_.parent_;
    refreshActive(root, !parent || parent->gameObject().activeInHierarchy_);
}

void World::activeChanged(GameObject& object) {
    if (holdLifecycle_) return;
    bringToLife(object);
}

void World::enabledChanged(Component& c) {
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

void World::refreshActive(GameObject& o, bool parentActive) {
    const bool now = parentActive && o.activeSelf_ && !o.destroyed();
    if (now == o.activeInHierarchy_) return;
    o.activeInHierarchy_ = now;
    // Hooks may add components or reshape the tree: walk by index and over a copy of the children.
    for (std::size_t i = 0; i < o.components_.size(); ++i) {
        Component& c = *o.components_[i];
        if (now)
            awakeAndEnable(c);
        else
            disableComponent(c);
    }
    if (!now) stopRoutinesOf(o);
    const std::vector<Transform*> children = o.transform_.children_;
    for (Transform* child : children)
        if (child->parent_ == &o.transform_)
            refreshActive(child->gameObject(), o.activeInHierarchy_);
}

void World::awakeAndEnable(Component& c) {
    if (!c.object_->activeInHierarchy_ || !c.life_->alive) return;
    if (!c.awoken_) {
        c.awoken_ = true;
        guard(&c, "awake", [&] { c.awake(); });
    }
    if (c.enabled_ && !c.enableCalled_ && c.object_->activeInHierarchy_ && c.life_->alive) {
        c.enableCalled_ = true;
        guard(&c, "onEnable", [&] { c.onEnable(); });
        if (!c.started_ && !c.startQueued_) {
            c.startQueued_ = true;
            startQueue_.push_back(&c);
        }
    }
}

void World::disableComponent(Component& c) {
    if (!c.enableCalled_) return;
    c.enableCalled_ = false;
    guard(&c, "onDisable", [&] { c.onDisable(); });
}

void World::destroyTree(GameObject& o) {
    for (std::size_t i = 0; i < o.components_.size(); ++i) disableComponent(*o.components_[i]);
    for (std::size_t i = 0; i < o.components_.size(); ++i) {
        Component& c = *o.components_[i];
        if (c.awoken_ && c.life_->alive && !c.removed_)
            guard(&c, "onDestroy", [&] { c.onDestroy(); });
    }
    stopRoutinesOf(o);
    for (auto& c : o.components_) cancelSchedules(*c);
    const std::vector<Transform*> children = o.transform_.children_;
    for (Transform* child : children) destroyTree(child->gameObject());
    o.activeInHierarchy_ = false;
    o.life_->alive = false;
    for (auto& c : o.components_) c->life_->alive = false;
    bySerial_.erase(o.serial_);
    // Out of storage into the graveyard; memory goes at the end of the frame.
    const std::size_t index = o.storageIndex_;
    graveyard_.push_back(std::move(objects_[index]));
    if (index + 1 != objects_.size()) {
        objects_[index] = std::move(objects_.back());
        objects_[index]->storageIndex_ = index;
    }
    objects_.pop_back();
}

void World::detach(GameObject& o) {
    Transform& t = o.transform_;
    if (t.parent_) {
        auto& list = t.parent_->children_;
        list.erase(std::remove(list.begin(), list.end(), &t), list.end());
    } else {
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
    if (object.destroyed()) return;
    destroyTree(object);
    detach(object);
    orderDirty_ = true;
}

void World::destroyRoots(bool keptToo) {
    // Detaching one by one would be quadratic: destroy the trees, then drop them from the roots.
    const std::vector<Transform*> roots = roots_;
    for (Transform* r : roots) {
        GameObject& o = r->gameObject();
        if (!o.destroyed() && (keptToo || !o.kept_)) destroyTree(o);
    }
    std::erase_if(roots_, [](Transform* t) { return t->gameObject().destroyed(); });
    rootsStale_ = false;
    orderDirty_ = true;
}

void World::destroyLater(GameObject& object, float delay) {
    delayedDestroys_.push_back({Ref<GameObject>(object), time_ + delay});
}

void World::destroy(Component& c) {
    if (!c.life_->alive) return;
    disableComponent(c);
    if (c.awoken_) guard(&c, "onDestroy", [&] { c.onDestroy(); });
    stopRoutines(c);
    cancelSchedules(c);
    c.life_->alive = false;
    c.removed_ = true;
    removedComponents_.push_back(&c);
    orderDirty_ = true;
}

void World::keep(GameObject& object) {
    GameObject* root = &object;
    while (root->transform_.parent_) root = &root->transform_.parent_->gameObject();
    if (root != &object)
        Log::warning("'", object.name(), "' is kept across loads with its root '", root->name(),
                     "'");
    root->kept_ = true;
}

GameObject* World::findBySerial(unsigned long long serial) const {
    auto it = bySerial_.find(serial);
    return it == bySerial_.end() ? nullptr : it->second;
}

void World::visitObjects(bool includeInactive,
                         const std::function<bool(GameObject&)>& visit) const {
    // Depth first with an explicit stack so deep trees cannot overflow.
    std::vector<Transform*> stack(roots_.rbegin(), roots_.rend());
    while (!stack.empty()) {
        Transform* t = stack.back();
        stack.pop_back();
        GameObject& o = t->gameObject();
        if (o.destroyed() || (!includeInactive && !o.activeInHierarchy_)) continue;
        if (visit(o)) return;
        stack.insert(stack.end(), t->children_.rbegin(), t->children_.rend());
    }
}

void World::HookList::clear() {
    components.clear();
    runs.clear();
}

void World::HookList::add(Component* c, HookRun call) {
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

void World::rebuildOrder() {
    orderDirty_ = false;
    ++orderVersion_;
    updates_.clear();
    fixedUpdates_.clear();
    lateUpdates_.clear();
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
    if (fixedStep <= 0) return 0;
    accumulator += scaledFrameTime;
    const double due = std::floor((accumulator + kTimeEpsilon) / fixedStep);
    // A frame never runs more than kMaxFixedSteps: the time beyond them is dropped, so a huge
    // time scale or a tiny step slows the simulation instead of hanging the frame.
    if (due > kMaxFixedSteps) {
        accumulator = 0;
        return kMaxFixedSteps;
    }
    const int steps = static_cast<int>(due);
    accumulator = std::max(0.0, accumulator - steps * fixedStep);
    return steps;
}

void World::frame() {
    ++frameCount_;
    // The first frame has no time before it; each later one advances by the frame time.
    deltaTime_ = frameCount_ == 0 ? 0.0f : static_cast<float>(settings_.frameTime * timeScale_);
    time_ += deltaTime_;
    realTime_ = frameCount_ * settings_.frameTime;

    // 1. Scenario actions (headless) or window input.
    if (beforeFrame) beforeFrame();

    // 2. Start of every behaviour not yet started.
    runStarts();

    // 3. Physics steps: fixed-step callbacks, then the simulation with its trigger callbacks.
    const int steps = fixedStepsDue(accumulator_, deltaTime_, settings_.fixedStep);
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

    // 7. Background scene loads advance.
    for (auto& load : asyncLoads_) {
        load.state->progress = std::min(1.0f, load.state->progress + 0.2f);
        if (load.state->progress >= 1.0f && !load.state->done) {
            load.state->done = true;
            requestLoad(load.name);
        }
    }
    std::erase_if(asyncLoads_, [](const AsyncLoad& l) { return l.state->done; });

    // 8. End of frame: delayed destroys, removed components, a requested scene load.
    endOfFrame();
}

void World::runStarts() {
    for (std::size_t i = 0; i < startQueue_.size(); ++i) {
        Component* c = startQueue_[i];
        c->startQueued_ = false;
        if (!c->life_->alive || c->started_) continue;
        // Disabled again before its start: it is queued anew when next enabled.
        if (!c->isActiveAndEnabled()) continue;
        c->started_ = true;
        guard(c, "start", [c] { c->start(); });
    }
    startQueue_.clear();
}

void World::endOfFrame() {
    for (std::size_t i = 0; i < delayedDestroys_.size();) {
        if (delayedDestroys_[i].due <= time_ + kTimeEpsilon) {
            Ref<GameObject> target = delayedDestroys_[i].object;
            delayedDestroys_.erase(delayedDestroys_.begin() + static_cast<std::ptrdiff_t>(i));
            if (target) destroy(*target);
        } else {
            ++i;
        }
    }
    if (!removedComponents_.empty()) {
        std::erase_if(startQueue_, [](Component* c) { return c->removed_; });
        for (Component* c : removedComponents_) {
            auto& list = c->object_->components_;
            std::erase_if(list, [c](const std::unique_ptr<Component>& p) { return p.get() == c; });
        }
        removedComponents_.clear();
        orderDirty_ = true;
    }
    if (loadPending_) {
        loadPending_ = false;
        loadNow(pendingLoad_);
    }
    if (!graveyard_.empty()) {
        roots();  // drops the destroyed roots before their memory goes
        std::erase_if(startQueue_, [](Component* c) { return !c->life()->alive; });
        graveyard_.clear();
        orderDirty_ = true;
    }
}

void World::logGuardError(const Component* c, const char* callback, const char* what) {
    std::string where =
        c ? c->name() + "/" + c->typeName() + "." + callback : std::string(callback);
    log(LogLevel::Error, where + ": " + what);
}

// --- scheduled calls ----------------------------------------------------------------------

void World::schedule(Component& owner, std::string_view method, double delay, double period) {
    const MethodInfo* m = owner.type().findMethod(method);
    if (!m) {
        log(LogLevel::Error, owner.name() + "/" + owner.typeName() + ": no method '" +
                                 std::string(method) + "' to schedule");
        return;
    }
    schedules_.push_back(
        {&owner, owner.life(), m, time_ + std::max(0.0, delay), period, nextSeq_++});
}

void World::cancelSchedules(const Component& owner) {
    std::erase_if(schedules_, [&](const Scheduled& s) { return s.owner == &owner; });
}

bool World::isScheduled(const Component& owner, std::string_view method) const {
    return std::any_of(schedules_.begin(), schedules_.end(), [&](const Scheduled& s) {
        return s.owner == &owner && s.method->name == method;
    });
}

void World::runSchedules() {
    dueBuffer_.clear();
    for (const Scheduled& s : schedules_)
        if (s.due <= time_ + kTimeEpsilon) dueBuffer_.push_back(s);
    if (dueBuffer_.empty()) return;
    std::sort(dueBuffer_.begin(), dueBuffer_.end(), [](const Scheduled& a, const Scheduled& b) {
        return a.due != b.due ? a.due < b.due : a.seq < b.seq;
    });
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
    resume(s);
    return {s.id};
}

void World::resume(RoutineSlot& slot) {
    slot.running = true;
    slot.handle.promise().wait = {};
    guard(slot.owner, "routine", [&] {
        slot.handle.resume();
        if (auto error = std::exchange(slot.handle.promise().error, nullptr))
            std::rethrow_exception(error);
    });
    slot.running = false;
    if (slot.handle.done()) slot.stopped = true;
    if (slot.stopped) {
        slot.handle.destroy();
        slot.handle = {};
    }
}

void World::stopRoutine(RoutineHandle handle) {
    for (auto& slot : routines_)
        if (slot->id == handle.id && !slot->stopped) {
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
    for (auto& slot : routines_)
        if (!slot->stopped && slot->life->alive && &slot->owner->gameObject() == &o)
            stopRoutine({slot->id});
}

void World::runRoutines() {
    for (std::size_t i = 0; i < routines_.size(); ++i) {
        RoutineSlot* slot = routines_[i].get();
        if (slot->stopped) continue;
        if (!slot->life->alive) {
            stopRoutine({slot->id});
            continue;
        }
        const RoutineWait& w = slot->handle.promise().wait;
        if (frameCount_ <= w.fromFrame) continue;
        bool ready = true;
        if (w.kind == RoutineWait::Kind::ScaledTime)
            ready = time_ + kTimeEpsilon >= w.until;
        else if (w.kind == RoutineWait::Kind::RealTime)
            ready = realTime_ + kTimeEpsilon >= w.until;
        if (ready) resume(*slot);
    }
    std::erase_if(routines_,
                  [](const std::unique_ptr<RoutineSlot>& s) { return s->stopped && !s->running; });
}

// --- services -----------------------------------------------------------------------------

void World::log(LogLevel level, std::string text) {
    logLines_.push_back({level, std::move(text)});
    if (logSink) logSink(logLines_.back());
}

void World::setInput(std::unique_ptr<InputService> input) {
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
    buildLoaded_ = true;
    std::ifstream in(settings_.contentDir + "/build.json");
    if (!in) return buildScenes_;
    Json j = Json::parse(in, nullptr, false);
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
    auto& list = const_cast<World*>(this)->buildScenes();
    auto it = std::find(list.begin(), list.end(), activeScene_);
    return it == list.end() ? -1 : static_cast<int>(it - list.begin());
}

namespace {
const Json* readJsonFile(std::unordered_map<std::string, Json>& cache, const std::string& path,
                         std::string& error) {
    if (auto it = cache.find(path); it != cache.end()) return &it->second;
    std::ifstream in(path);
    if (!in) {
        error = "cannot read " + path;
        return nullptr;
    }
    std::stringstream text;
    text << in.rdbuf();
    try {
        return &cache.emplace(path, Json::parse(text.str())).first->second;
    } catch (const Json::exception& e) {  // syntax, or a number out of range
        error = path + ": " + e.what();
        return nullptr;
    }
}
}  // namespace

const Json* World::sceneJson(std::string_view name, std::string& error) {
    if (!validSceneName(name)) {
        error = "scene name '" + std::string(name) +
                "' refused: only letters, digits and '_' are allowed";
        return nullptr;
    }
    if (auto it = sceneOverrides.find(name); it != sceneOverrides.end()) return &it->second;
    return readJsonFile(fileCache_, settings_.contentDir + "/scenes/" + std::string(name) + ".json",
                        error);
}

const Json* World::templateJson(std::string_view name, std::string& error) {
    if (!validSceneName(name)) {
        error = "template name '" + std::string(name) +
                "' refused: only letters, digits and '_' are allowed";
        return nullptr;
    }
    return readJsonFile(fileCache_,
                        settings_.contentDir + "/templates/" + std::string(name) + ".json", error);
}

void World::requestLoad(std::string_view name) {
    std::string error;
    if (!sceneJson(name, error)) {
        log(LogLevel::Error, error);
        return;
    }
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
    if (!sceneJson(name, error)) {
        log(LogLevel::Error, error);
        state->done = true;
        return state;
    }
    asyncLoads_.push_back({state, std::string(name)});
    return state;
}

bool World::loadNow(std::string_view name) {
    std::string error;
    const Json* scene = sceneJson(name, error);
    if (!scene) {
        log(LogLevel::Error, error);
        return false;
    }
    const Json sceneCopy = *scene;  // the override map may change while objects are built
    for (auto& system : systems_) system->sceneUnloading();
    destroyRoots(false);
    activeScene_ = std::string(name);
    const bool inline_ = sceneOverrides.count(name) > 0;
    const std::string file = inline_ ? "scene " + activeScene_
                                     : settings_.contentDir + "/scenes/" + activeScene_ + ".json";
    const Json empty = Json::array();
    const Json& objects =
        sceneCopy.is_object() && sceneCopy.contains("objects") ? sceneCopy["objects"] : empty;
    BuildResult built = buildObjects(*this, objects, file, nullptr);
    for (auto& e : built.errors) log(LogLevel::Error, e);
    sceneIds_ = std::move(built.ids);
    return true;
}

unsigned long long App::runId() {
    World* w = World::currentOrNull();
    return w ? w->id() : 0;
}

}  // namespace rescue
