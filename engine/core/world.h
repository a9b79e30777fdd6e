#pragma once
// The world: scenes, objects, the frame loop, time, routines, and the services
// (physics, input, settings, audio, ...) that subsystems attach to it.
//
// Per frame: fixed steps at 0.02 s (FixedUpdate, then each system's FixedStep:
// physics and its trigger/contact callbacks) as many as the accumulated time
// needs; Update; routines; systems' AfterUpdate (animation); LateUpdate;
// Render; end-of-frame routines; deferred destroys; pending scene load.
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/game_object.h"
#include "engine/core/routine.h"
#include "engine/core/scene.h"

namespace ronda {

struct TimeState {
  double time = 0;  // scaled seconds since start
  double unscaledTime = 0;
  double realtimeSinceStartup = 0;
  double timeSinceLevelLoad = 0;
  double fixedTime = 0;
  float deltaTime = 0;  // scaled frame time (fixed step inside FixedUpdate)
  float unscaledDeltaTime = 0;
  float fixedDeltaTime = 0.02f;
  float maximumDeltaTime = 1.0f / 3.0f;
  float timeScale = 1.0f;
  int frameCount = 0;
  bool inFixedStep = false;
  int targetFrameRate = -1;  // asked by the game; the app's loop honours it
};

/// A service attached to a world. Override the hooks the service needs.
class WorldSystem {
 public:
  virtual ~WorldSystem() = default;
  virtual void BeginFrame() {}             // before the fixed steps (input polling)
  virtual void FixedStep(float /*dt*/) {}  // after FixedUpdate (physics, trigger callbacks)
  virtual void AfterUpdate() {}            // after Update and routines (animation)
  virtual void LateFrame() {}              // after LateUpdate
  virtual void Render() {}
  virtual void EndFrame() {}  // after destroys and scene loads
  virtual void OnSceneUnloading(Scene& /*scene*/) {}
};

class World {
 public:
  World();
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  /// The world game code reaches through globals (Time, Input, stored settings).
  static World& Current();
  static bool HasCurrent();
  void MakeCurrent();

  // --- frame loop -------------------------------------------------------------
  /// Runs one frame of `dt` seconds (real time; scaled by timeScale).
  void Step(float dt);
  /// Runs `frames` frames of `dt` each.
  void StepFrames(int frames, float dt = 1.0f / 30.0f);
  /// Runs frames of `dt` until `seconds` of game time have passed (never at a
  /// time scale of 0: step frames then).
  void RunFor(float seconds, float dt = 1.0f / 30.0f);
  TimeState& time() { return time_; }
  const TimeState& time() const { return time_; }
  /// Set when the game asks to quit; the app's loop ends.
  bool quitRequested() const { return quitRequested_; }
  void Quit() { quitRequested_ = true; }

  // --- objects ----------------------------------------------------------------
  GameObject* CreateGameObject(std::string name = "GameObject", Transform* parent = nullptr);
  /// Destroys at the end of this frame (or after `delay` seconds).
  void Destroy(GameObject* go, float delay = 0.0f);
  void Destroy(Component* c, float delay = 0.0f);
  /// Destroys at once (OnDisable and OnDestroy run now).
  void DestroyImmediate(GameObject* go);
  void DontDestroyOnLoad(GameObject* go);
  /// Builds a named template at a pose; the instance is named "<template>(Clone)".
  GameObject* Instantiate(const std::string& templateName, const Vector3& position = Vec3::zero,
                          const Quaternion& rotation = Quat::identity, Transform* parent = nullptr);
  bool HasTemplate(const std::string& name) const;
  void RegisterTemplate(const std::string& name, TemplateBuilder builder);

  /// Objects created inside a build scope get Awake/OnEnable only when the
  /// outermost scope closes, so builders can wire a whole tree first.
  class BuildScope {
   public:
    explicit BuildScope(World& w);
    ~BuildScope();

   private:
    World& world_;
  };

  GameObject* Find(const std::string& name, bool includeInactive = false) const;
  GameObject* FindWithTag(const std::string& tag) const;
  std::vector<GameObject*> FindGameObjectsWithTag(const std::string& tag) const;
  template <class T>
  T* FindObjectOfType(bool includeInactive = false) const {
    T* found = nullptr;
    ForEachComponent(includeInactive, [&](Component* c) {
      if (!found) found = dynamic_cast<T*>(c);
      return found == nullptr;
    });
    return found;
  }
  template <class T>
  std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
    std::vector<T*> out;
    ForEachComponent(includeInactive, [&](Component* c) {
      if (auto* p = dynamic_cast<T*>(c)) out.push_back(p);
      return true;
    });
    return out;
  }

  // --- scenes -----------------------------------------------------------------
  Scene& activeScene() { return *active_; }
  const Scene& activeScene() const { return *active_; }
  Scene& persistentScene() { return *persistent_; }
  /// Replaces the active scene at the end of this frame.
  void LoadScene(const std::string& name);
  /// Loads over several frames; see AsyncOperation.
  std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name);
  void RegisterScene(const std::string& name, SceneBuilder builder);
  bool HasScene(const std::string& name) const;
  /// Frames an asynchronous load takes to reach 0.9.
  void SetAsyncLoadFrames(int frames) { asyncLoadFrames_ = frames < 1 ? 1 : frames; }
  Event<Scene&, LoadSceneMode> sceneLoaded;

  // --- routines ---------------------------------------------------------------
  RoutineHandle StartRoutine(Component& owner, Routine routine);
  void StopRoutine(RoutineHandle h);
  void StopRoutines(const Component& owner);
  void StopRoutines(const GameObject& owner);
  bool IsRoutineRunning(RoutineHandle h) const;
  size_t RoutineCount() const;

  // --- services ---------------------------------------------------------------
  /// The service of type T, made with T(World&) on first use.
  template <class T>
  T& Get() {
    if (T* s = Find<T>()) return *s;
    return Provide<T>(std::make_unique<T>(*this));
  }
  template <class T>
  T* Find() const {
    auto it = services_.find(std::type_index(typeid(T)));
    return it == services_.end() ? nullptr : static_cast<T*>(it->second);
  }
  /// Installs a service (replacing none: call before the first Get<T>()).
  template <class T>
  T& Provide(std::unique_ptr<T> service) {
    T* raw = service.get();
    services_[std::type_index(typeid(T))] = raw;
    systems_.push_back(std::unique_ptr<WorldSystem>(service.release()));
    return *raw;
  }

 private:
  friend class GameObject;
  friend class Component;
  struct RoutineSlot;
  struct PendingDestroy;
  enum class RoutinePhase { Update, EndOfFrame, FixedUpdate };

  void Register(Component* c);
  void Awaken(Component* c);
  void CallEnable(Component* c);
  void CallDisable(Component* c);
  void RunStartPass();
  template <class F>
  void Dispatch(F&& call);
  void RunRoutines(RoutinePhase phase);
  bool ResumeSlot(RoutineSlot& slot);
  bool WaitOver(RoutineSlot& slot, RoutinePhase phase);
  void ProcessDestroys();
  void DestroyNow(GameObject* go);
  void DestroyNow(Component* c);
  void Forget(Component* c);  // drops a dying component from every list
  void FreeObjectTree(GameObject* go);
  void UnloadScene(Scene& scene);
  void PerformSceneLoad(const std::string& name);
  void TickAsyncLoad();
  void CompactLists();
  void ForEachComponent(bool includeInactive, const std::function<bool(Component*)>& fn) const;
  const SceneBuilder* SceneBuilderFor(const std::string& name) const;

  TimeState time_;
  double fixedAccumulator_ = 0;
  bool quitRequested_ = false;
  std::unique_ptr<Scene> persistent_;
  std::unique_ptr<Scene> active_;
  std::vector<Component*> components_;  // dispatch list; null slots compacted at frame end
  std::vector<Component*> pendingStart_;
  std::vector<Component*> pendingBuild_;
  int buildDepth_ = 0;
  std::vector<std::unique_ptr<RoutineSlot>> routines_;
  uint64_t nextRoutineId_ = 1;
  std::vector<PendingDestroy> destroys_;
  std::string pendingLoad_;
  std::shared_ptr<AsyncOperation> asyncOp_;
  std::string asyncScene_;
  int asyncLoadFrames_ = 5;
  bool listsDirty_ = false;
  std::unordered_map<std::string, SceneBuilder> scenes_;
  std::unordered_map<std::string, TemplateBuilder> templates_;
  std::unordered_map<std::type_index, void*> services_;
  std::vector<std::unique_ptr<WorldSystem>> systems_;
  World* previous_ = nullptr;
};

/// Game-time reads of the current world, named as game code expects.
struct Time {
  static float deltaTime() {
    const TimeState& t = World::Current().time();
    return t.inFixedStep ? t.fixedDeltaTime * t.timeScale : t.deltaTime;
  }
  static float unscaledDeltaTime() { return World::Current().time().unscaledDeltaTime; }
  static float fixedDeltaTime() { return World::Current().time().fixedDeltaTime; }
  static float time() { return float(World::Current().time().time); }
  static float unscaledTime() { return float(World::Current().time().unscaledTime); }
  static float timeSinceLevelLoad() { return float(World::Current().time().timeSinceLevelLoad); }
  static float realtimeSinceStartup() {
    return float(World::Current().time().realtimeSinceStartup);
  }
  static int frameCount() { return World::Current().time().frameCount; }
  static float timeScale() { return World::Current().time().timeScale; }
  static void SetTimeScale(float s) { World::Current().time().timeScale = s; }
};

/// Scene loading through the current world.
struct SceneManager {
  static void LoadScene(const std::string& name) { World::Current().LoadScene(name); }
  static std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name) {
    return World::Current().LoadSceneAsync(name);
  }
  static Scene& GetActiveScene() { return World::Current().activeScene(); }
};

inline void Destroy(GameObject* go, float delay = 0.0f) {
  if (go) go->world().Destroy(go, delay);
}
inline void Destroy(Component* c, float delay = 0.0f) {
  if (c) c->world().Destroy(c, delay);
}
inline void DontDestroyOnLoad(GameObject* go) {
  if (go) go->world().DontDestroyOnLoad(go);
}

}  // namespace ronda
