#pragma once
// The runtime's world: owns every object, runs the frame loop, the scheduler and the routines,
// and holds the state behind the platform's free functions (time, log) and the back ends of
// input, app services and audio.
#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "platform/behaviour.h"
#include "platform/log.h"
#include "platform/object.h"
#include "platform/scene.h"
#include "runtime/codec.h"
#include "runtime/json_input.h"

namespace rescue {

class InputService;
class AppService;
class AudioService;

// The change clock of every transform (Transform::changeStamp draws from it).
unsigned long long transformClock();

// A part of the runtime that takes part in the frame (physics, navigation, audio...). Systems are
// created with every world from factories registered at start-up.
class WorldSystem {
  public:
    virtual ~WorldSystem() = default;
    // One fixed step: after every fixedUpdate callback (simulation, then trigger and contact
    // callbacks).
    virtual void fixedStep(float) {}
    // After late-update callbacks, once a frame.
    virtual void frameEnd() {}
    // Before a scene load destroys the old objects.
    virtual void sceneUnloading() {}
};
using SystemFactory = std::function<std::unique_ptr<WorldSystem>(class World&)>;
bool registerSystem(SystemFactory factory);

struct LogLine {
    LogLevel level;
    std::string text;
};
// "[info] TEXT", "[warning] TEXT", "[error] TEXT".
std::string formatLogLine(const LogLine& line);

struct WorldSettings {
    double frameTime = 1.0 / 60.0;
    double fixedStep = 0.02;
    unsigned seed = 1;
    std::string platform = "android";
    std::string contentDir = "content";
    std::string dataDir;  // empty: "data" under the current folder
    // Objects one scene load or template instance may make, templates expanded; more is an error.
    std::size_t maxObjectsPerLoad = 1'000'000;
};

class World {
  public:
    explicit World(WorldSettings settings = {});
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // The world the platform's free functions act on: the newest live one.
    static World& current();
    static World* currentOrNull();

    WorldSettings& settings() { return settings_; }
    const WorldSettings& settings() const { return settings_; }
    // Unique among the worlds of this process: state kept "for the whole run" is kept per world.
    unsigned long long id() const { return id_; }

    // --- objects ---
    // A new object. Hooks of its components run when it is brought to life.
    GameObject& createObject(std::string name, Transform* parent = nullptr);
    // Room for `count` more objects, so a large load grows the object store once.
    void reserveObjects(std::size_t count);
    // Runs creation and enable hooks below `root` (for objects created with lifecycle held).
    void bringToLife(GameObject& root);
    // The same for the roots of one scene file or template: every object's active flag is
    // settled first, then the hooks run in object order, so each creation hook already sees the
    // whole batch active (a scene's objects find each other whatever their order in the file).
    void bringToLife(const std::vector<GameObject*>& roots);
    // Creates objects without running hooks until released; scene loading uses this.
    void holdLifecycle(bool hold) { holdLifecycle_ = hold; }
    bool lifecycleHeld() const { return holdLifecycle_; }
    void destroy(GameObject& object);
    void destroyLater(GameObject& object, float delay);
    void destroy(Component& component);
    void keep(GameObject& object);
    const std::vector<Transform*>& roots() const;
    GameObject* findBySerial(unsigned long long serial) const;
    // Every live object in object order (scene order, depth first).
    void visitObjects(bool includeInactive, const std::function<bool(GameObject&)>& visit) const;
    void orderChanged() { orderDirty_ = true; }
    // Rises each time the object order is rebuilt (systems cache positions in the order).
    unsigned long long orderVersion() const { return orderVersion_; }
    // Transforms whose pose, scale or parent changed since the last take, each once, for a
    // system that follows them (the physics); kept only once one asked. Transforms of destroyed
    // objects leave the list before their memory goes.
    void followTransforms() { followTransforms_ = true; }
    void transformTouched(Transform& t, unsigned long long previousStamp) {
        if (followTransforms_ && previousStamp <= touchMark_) touched_.push_back(&t);
    }
    // Swaps the list into `out` (cleared first), so that both buffers are reused.
    void takeTouched(std::vector<Transform*>& out);
    // Ids of the active scene's file, for scenario paths.
    std::unordered_map<std::string, Ref<GameObject>>& sceneIds() { return sceneIds_; }

    // --- lifecycle (called by GameObject and Component) ---
    void activeChanged(GameObject& object);
    void enabledChanged(Component& component);
    void componentAdded(Component& component);

    // --- the frame ---
    // Runs one frame; `beforeFrame` is phase 1 (scenario actions or window input).
    void frame();
    std::function<void()> beforeFrame;
    long long frameCount() const { return frameCount_; }
    double time() const { return time_; }
    double realTime() const { return realTime_; }
    float deltaTime() const { return inFixedStep_ ? float(settings_.fixedStep) : deltaTime_; }
    float timeScale() const { return timeScale_; }
    void setTimeScale(float scale) { timeScale_ = scale < 0 ? 0 : scale; }
    // Whole fixed steps in the accumulator after adding `scaledFrameTime`; consumes them.
    static int fixedStepsDue(double& accumulator, double scaledFrameTime, double fixedStep);

    // --- calls ---
    // Runs `f` inside the error guard: anything it throws is logged with the object, the
    // component and the callback, and the frame goes on.
    template <class F>
    void guard(const Component* component, const char* callback, F&& f) {
        try {
            f();
        } catch (const std::exception& e) {
            logGuardError(component, callback, e.what());
        } catch (...) {
            logGuardError(component, callback, "unknown error");
        }
    }
    void logGuardError(const Component* component, const char* callback, const char* what);
    void schedule(Component& owner, std::string_view method, double delay, double period);
    void cancelSchedules(const Component& owner);
    bool isScheduled(const Component& owner, std::string_view method) const;
    RoutineHandle startRoutine(Component& owner, Routine routine);
    void stopRoutine(RoutineHandle handle);
    void stopRoutines(const Component& owner);

    // --- services ---
    void log(LogLevel level, std::string text);
    std::vector<LogLine>& logLines() { return logLines_; }
    std::function<void(const LogLine&)> logSink;  // prints lines as they are written
    std::mt19937& random() { return random_; }

    // Back ends of the platform's input, app services and audio: the headless ones
    // (runtime/headless_services.h) until another is installed; installing nullptr puts the
    // headless one back. The window installs its own before the first frame.
    InputService& input() const { return *input_; }
    void setInput(std::unique_ptr<InputService> input);
    AppService& appServices() const { return *app_; }
    void setAppServices(std::unique_ptr<AppService> app);
    AudioService& audio() const { return *audio_; }
    void setAudio(std::unique_ptr<AudioService> audio);

    // --- scenes ---
    // Inline scenes that replace content files of the same name.
    std::map<std::string, Json, std::less<>> sceneOverrides;
    void requestLoad(std::string_view name);
    void requestLoad(int buildIndex);
    std::shared_ptr<const SceneLoad> requestLoadAsync(std::string_view name);
    const std::string& activeScene() const { return activeScene_; }
    int activeIndex() const;
    const std::vector<std::string>& buildScenes();
    // Loads now: destroys what is not kept, then builds the scene. False (with an error logged)
    // when the name is refused or the scene cannot be found.
    bool loadNow(std::string_view name);
    // The scene's document (inline or content/scenes/NAME.json), or nullptr with `error` set.
    // Files are read once per world; an inline scene is taken afresh each time.
    std::shared_ptr<const JsonDocument> sceneDocument(std::string_view name, std::string& error);
    const JsonDocument* templateDocument(std::string_view name, std::string& error);
    // The scene's file for messages: its content path, or "scene NAME" when inline.
    std::string sceneFileName(std::string_view name) const;

    // Every world makes its systems in the same order: the slot found last time is tried first.
    template <class S>
    S* system() const {
        static std::atomic<std::size_t> slot{0};
        const std::size_t hint = slot.load(std::memory_order_relaxed);
        if (hint < systems_.size())
            if (WorldSystem* s = systems_[hint].get(); s && typeid(*s) == typeid(S))
                return static_cast<S*>(s);
        for (std::size_t i = 0; i < systems_.size(); ++i)
            if (auto* t = dynamic_cast<S*>(systems_[i].get())) {
                slot.store(i, std::memory_order_relaxed);
                return t;
            }
        return nullptr;
    }

  private:
    friend class GameObject;
    friend class Transform;
    void rebuildOrder();
    void awakeAndEnable(Component& c);
    void disableComponent(Component& c);
    void refreshActive(GameObject& o, bool parentActive);
    // Destroys the trees below `tops`; roots among them leave the root list when `detachTops`.
    void destroyTrees(const std::vector<GameObject*>& tops, bool detachTops);
    void runStarts();
    void runSchedules();
    void runRoutines();
    void endOfFrame();
    void detach(GameObject& o);
    void destroyRoots(bool keptToo);
    void stopRoutinesOf(const GameObject& o);

    WorldSettings settings_;
    unsigned long long id_ = 0;
    World* previous_ = nullptr;
    bool holdLifecycle_ = false;

    std::vector<std::unique_ptr<GameObject>> objects_;  // storage, unordered
    std::vector<std::unique_ptr<GameObject>> graveyard_;
    std::unordered_map<unsigned long long, GameObject*> bySerial_;
    // Destroyed roots leave the list at its next read or at the end of the frame, so that
    // destroying many roots one by one stays linear.
    mutable std::vector<Transform*> roots_;
    mutable bool rootsStale_ = false;
    unsigned long long nextSerial_ = 1;

    bool orderDirty_ = true;
    unsigned long long orderVersion_ = 0;
    bool followTransforms_ = false;
    unsigned long long touchMark_ = 0;  // change clock at the last take
    std::vector<Transform*> touched_;
    // Frame-hook lists in object order, cut into runs of one type each.
    struct HookList {
        struct Run {
            HookRun call;
            std::size_t begin, end;
        };
        std::vector<Component*> components;
        std::vector<Run> runs;
        void clear();
        void add(Component* c, HookRun call);
        void callAll() const;
    };
    HookList updates_, fixedUpdates_, lateUpdates_;
    std::vector<Component*> startQueue_;
    std::vector<Component*> removedComponents_;
    struct DelayedDestroy {
        Ref<GameObject> object;
        double due;
    };
    std::vector<DelayedDestroy> delayedDestroys_;

    struct Scheduled {
        Component* owner;
        std::shared_ptr<const Life> life;
        const MethodInfo* method;
        double due;
        double period;
        unsigned long long seq;
    };
    std::vector<Scheduled> schedules_, dueBuffer_;
    unsigned long long nextSeq_ = 1;

    struct RoutineSlot {
        Routine::Handle handle;
        Component* owner;
        std::shared_ptr<const Life> life;
        unsigned long long id;
        bool stopped = false;
        bool running = false;
    };
    std::vector<std::unique_ptr<RoutineSlot>> routines_;
    void resume(RoutineSlot& slot);
    unsigned long long nextRoutine_ = 1;

    long long frameCount_ = -1;
    double time_ = 0, realTime_ = 0, accumulator_ = 0;
    double realBase_ = 0, countedFrameTime_ = -1;
    long long realBaseFrame_ = 0;
    float deltaTime_ = 0;
    float timeScale_ = 1;
    bool inFixedStep_ = false;

    std::vector<LogLine> logLines_;
    std::mt19937 random_;
    std::unique_ptr<InputService> input_;
    std::unique_ptr<AppService> app_;
    std::unique_ptr<AudioService> audio_;

    std::string activeScene_;
    std::string pendingLoad_;
    bool loadPending_ = false;
    struct AsyncLoad {
        std::shared_ptr<SceneLoad> state;
        std::string name;
        int frames = 0;        // frames it has advanced
        int framesLoaded = 0;  // frames it has waited at SceneLoad::kLoaded
    };
    std::vector<AsyncLoad> asyncLoads_;
    std::vector<std::string> buildScenes_;
    bool buildLoaded_ = false;
    std::unordered_map<std::string, std::shared_ptr<const JsonDocument>> fileCache_;
    std::unordered_map<std::string, Ref<GameObject>> sceneIds_;

    std::vector<std::unique_ptr<WorldSystem>> systems_;
};

// Builds the objects of a scene or template JSON under `parent` (nullptr: roots); the scene
// loader. Fills `ids` with the file's ids. Errors go to `errors` as "FILE: object 'ID': field
// 'F': message".
struct BuildResult {
    std::vector<GameObject*> roots;
    std::unordered_map<std::string, Ref<GameObject>> ids;
    std::vector<std::string> errors;
};
BuildResult buildObjects(World& world, const JsonView& objects, const std::string& file,
                         Transform* parent);
// The same from a parsed value (tests, checks): taken as a document first.
BuildResult buildObjects(World& world, const Json& objects, const std::string& file,
                         Transform* parent);

}  // namespace rescue
