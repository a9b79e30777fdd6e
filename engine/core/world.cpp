/*
 * Runs a game world: it wakes, starts, updates and destroys components, resumes routines and swaps
 * scenes. Step() drives one frame in a fixed order, while destroy and load requests wait in queues
 * that it empties after rendering. User callbacks can add or destroy things in the middle of a
 * pass, so the main loops go by index, destroyed components leave null slots in the lists, and
 * those gaps are closed only at the end of the frame. Finished routines likewise stay as dead
 * slots until a sweep.
 */
#include "engine/core/world.h"

#include <algorithm>
#include <cmath>

#include "engine/core/assert.h"
#include "engine/core/log.h"

namespace ronda {
namespace {
World* g_current = nullptr;
// Slack for due-time tests, so that rounding in summed frame times does not push an event into the
// next frame.
constexpr double kTimeEpsilon = 1e-6;
}  // namespace

// Bookkeeping for one coroutine. Slots are held by unique_ptr, so a slot's address stays valid
// while routines_ grows during a resume. Setting `dead` only marks it; the coroutine frame is
// destroyed later by RunRoutines() or the world's destructor.
struct World::RoutineSlot {
  uint64_t id = 0;
  Routine::Handle handle;
  Component* owner = nullptr;
  uint64_t parentId = 0;  // a routine waiting for this one
  int suspendFrame = 0;   // frame of the last suspension
  int suspendFixed = 0;   // fixed-step count at the last suspension
  bool running = false;
  bool dead = false;
};

// A queued destroy request with either `go` or `component` set, due at game time `when`.
struct World::PendingDestroy {
  Ref<GameObject> go;
  Ref<Component> component;
  double when;
};

static int g_fixedSteps = 0;  // fixed steps since start, for WaitForFixedUpdate

// --- construction -------------------------------------------------------------

World::World()
    : persistent_(std::make_unique<Scene>("DontDestroyOnLoad")),
      active_(std::make_unique<Scene>("Untitled")) {
  persistent_->loaded_ = true;
  active_->loaded_ = true;
  // Worlds nest like a stack: the destructor restores this pointer, so they must be destroyed in
  // the reverse order of their creation.
  previous_ = g_current;
  g_current = this;
}

World::~World() {
  MakeCurrent();
  // Scenes go first because unloading still calls the systems, and OnDestroy() callbacks may start
  // or stop routines. Coroutine frames and then systems follow.
  UnloadScene(*active_);
  UnloadScene(*persistent_);
  for (auto& slot : routines_)
    if (slot->handle) slot->handle.destroy();
  routines_.clear();
  while (!systems_.empty()) systems_.pop_back();  // reverse order of creation
  g_current = previous_;
}

World& World::Current() {
  RONDA_ASSERT(g_current, "no current world");
  return *g_current;
}
bool World::HasCurrent() { return g_current != nullptr; }
void World::MakeCurrent() { g_current = this; }

// --- objects ------------------------------------------------------------------

GameObject* World::CreateGameObject(std::string name, Transform* parent) {
  // A child joins its parent's scene, so an object created under a persistent parent is persistent
  // too.
  Scene& scene = parent ? parent->gameObject().scene() : *active_;
  auto go = std::unique_ptr<GameObject>(new GameObject(*this, scene, std::move(name)));
  GameObject* raw = go.get();
  scene.objects_.push_back(std::move(go));
  if (parent) raw->transform().SetParent(parent, false);
  return raw;
}

// Enters a component in the world's list and wakes it now, or queues it while a BuildScope is
// open. On an inactive object it is only listed. worldIndex_ must match the slot, since Forget()
// clears the list through it.
void World::Register(Component* c) {
  c->worldIndex_ = components_.size();
  components_.push_back(c);
  if (buildDepth_ > 0) {
    c->pendingBuild_ = true;
    pendingBuild_.push_back(c);
    return;
  }
  if (c->gameObject().activeInHierarchy()) {
    Awaken(c);
    if (c->enabled_) CallEnable(c);
  }
}

void World::Awaken(Component* c) {
  if (c->awoken_) return;
  // Set before the call, so that an activation triggered inside Awake() cannot run it a second
  // time.
  c->awoken_ = true;
  c->Awake();
}

void World::CallEnable(Component* c) {
  if (c->enableCalled_ || !c->awoken_ || c->IsDestroying()) return;
  c->enableCalled_ = true;
  c->OnEnable();
  // Queued at each enable until Start() has run. A component toggled twice before then is listed
  // twice, and RunStartPass() skips the repeat through started_.
  if (!c->started_) pendingStart_.push_back(c);
}

void World::CallDisable(Component* c) {
  if (!c->enableCalled_) return;
  c->enableCalled_ = false;
  c->OnDisable();
}

World::BuildScope::BuildScope(World& w) : world_(w) { ++world_.buildDepth_; }

// Only the outermost scope flushes. Each component gets Awake() and then OnEnable() before the
// next one wakes, in registration order, so an Awake() can find the whole built tree but not rely
// on later components being awake.
World::BuildScope::~BuildScope() {
  if (--world_.buildDepth_ > 0) return;
  // Moved out first because an Awake() may open another scope, which would fill and flush the same
  // member list.
  auto pending = std::move(world_.pendingBuild_);
  world_.pendingBuild_.clear();
  std::vector<Ref<Component>> refs(pending.begin(), pending.end());
  for (auto& r : refs)
    if (r) r->pendingBuild_ = false;
  for (auto& r : refs) {
    Component* c = r.get();
    if (!c || !c->gameObject().activeInHierarchy()) continue;
    world_.Awaken(c);
    // Activity is tested again because Awake() may have switched its own object off.
    if (c->enabled_ && c->gameObject().activeInHierarchy()) world_.CallEnable(c);
  }
}

// Queues the object; even with no delay it lives until ProcessDestroys() in Step(). The delay
// counts scaled game time, so it does not run down while timeScale is 0.
void World::Destroy(GameObject* go, float delay) {
  if (!go) return;
  destroys_.push_back({Ref<GameObject>(go), {}, time_.time + delay});
}

void World::Destroy(Component* c, float delay) {
  if (!c) return;
  destroys_.push_back({{}, Ref<Component>(c), time_.time + delay});
}

void World::DestroyImmediate(GameObject* go) {
  if (go) DestroyNow(go);
}

void World::DontDestroyOnLoad(GameObject* go) {
  // Ownership moves for the whole tree from its root, even when `go` is a child, because a tree
  // must not be split between scenes.
  Transform* root = go->transform().root();
  GameObject* top = &root->gameObject();
  if (top->scene_ == persistent_.get()) return;
  // Move the whole tree's ownership to the persistent scene.
  std::vector<GameObject*> tree;
  std::vector<Transform*> stack{root};
  while (!stack.empty()) {
    Transform* t = stack.back();
    stack.pop_back();
    tree.push_back(&t->gameObject());
    for (Transform* c : t->children()) stack.push_back(c);
  }
  // Moving the unique_ptr leaves the object's address unchanged, so raw pointers to it and its
  // component registrations stay valid.
  for (GameObject* g : tree) {
    auto& from = g->scene_->objects_;
    auto it = std::find_if(from.begin(), from.end(), [&](auto& p) { return p.get() == g; });
    if (it == from.end()) continue;
    persistent_->objects_.push_back(std::move(*it));
    from.erase(it);
    g->scene_ = persistent_.get();
  }
}

void World::RegisterTemplate(const std::string& name, TemplateBuilder builder) {
  templates_[name] = std::move(builder);
}

bool World::HasTemplate(const std::string& name) const {
  return templates_.count(name) || Registry::FindTemplate(name);
}

GameObject* World::Instantiate(const std::string& templateName, const Vector3& position,
                               const Quaternion& rotation, Transform* parent) {
  const TemplateBuilder* builder = nullptr;
  if (auto it = templates_.find(templateName); it != templates_.end())
    builder = &it->second;
  else
    builder = Registry::FindTemplate(templateName);
  if (!builder) {
    Log::Warning("no template named " + templateName);
    return nullptr;
  }
  MakeCurrent();
  // Holds back Awake() until this function returns, so components wake with their final parent,
  // pose and name. Inside an outer scope they wait for that one to close.
  BuildScope scope(*this);
  GameObject* go = (*builder)(*this);
  if (!go) return nullptr;
  if (parent) go->transform().SetParent(parent, false);
  // The pose is in world space even with a parent, so it must be set after the parent is attached.
  go->transform().SetPositionAndRotation(position, rotation);
  // Keeps the part after the last slash: "enemies/Bat" becomes "Bat(Clone)". Without a slash,
  // rfind gives npos, and npos + 1 wraps to 0, which keeps the whole name.
  std::string base = templateName.substr(templateName.rfind('/') + 1);
  go->SetName(base + "(Clone)");
  return go;
}

// Visits the active scene and then the persistent one until `fn` returns false. `fn` must not add
// or remove objects or components, as that would invalidate the loops' iterators.
void World::ForEachComponent(bool includeInactive,
                             const std::function<bool(Component*)>& fn) const {
  for (const Scene* scene : {active_.get(), persistent_.get()}) {
    for (const auto& go : scene->objects_) {
      if (!includeInactive && !go->activeInHierarchy()) continue;
      for (const auto& c : go->components_)
        if (!fn(c.get())) return;
    }
  }
}

GameObject* World::Find(const std::string& name, bool includeInactive) const {
  for (const Scene* scene : {active_.get(), persistent_.get()})
    for (const auto& go : scene->objects_)
      if ((includeInactive || go->activeInHierarchy()) && go->name() == name) return go.get();
  return nullptr;
}

GameObject* World::FindWithTag(const std::string& tag) const {
  for (const Scene* scene : {active_.get(), persistent_.get()})
    for (const auto& go : scene->objects_)
      if (go->activeInHierarchy() && go->tag() == tag) return go.get();
  return nullptr;
}

std::vector<GameObject*> World::FindGameObjectsWithTag(const std::string& tag) const {
  std::vector<GameObject*> out;
  for (const Scene* scene : {active_.get(), persistent_.get()})
    for (const auto& go : scene->objects_)
      if (go->activeInHierarchy() && go->tag() == tag) out.push_back(go.get());
  return out;
}

// --- destruction ----------------------------------------------------------------

void World::ProcessDestroys() {
  if (destroys_.empty()) return;
  std::vector<PendingDestroy> due;
  std::vector<PendingDestroy> later;
  for (auto& d : destroys_) (d.when <= time_.time + kTimeEpsilon ? due : later).push_back(d);
  // The queue is replaced before any callback runs, so a Destroy() called from OnDestroy() lands
  // in the new list and waits for the next pass.
  destroys_ = std::move(later);
  for (auto& d : due) {
    if (GameObject* go = d.go.get()) DestroyNow(go);
    if (Component* c = d.component.get()) DestroyNow(c);
  }
}

void World::Forget(Component* c) {
  // Nulled rather than erased, so that a running Dispatch() keeps its indices and the worldIndex_
  // of other components stays right.
  components_[c->worldIndex_] = nullptr;
  listsDirty_ = true;
  // Enabled this frame and gone before its Start or build flush: those passes must not see it.
  std::replace(pendingStart_.begin(), pendingStart_.end(), c, static_cast<Component*>(nullptr));
  std::replace(pendingBuild_.begin(), pendingBuild_.end(), c, static_cast<Component*>(nullptr));
}

// Marking comes first, so a nested call for the same component returns at once. OnDestroy() runs
// only if Awake() did, and routines are stopped before the component is freed. `c` is dangling
// after the erase at the end.
void World::DestroyNow(Component* c) {
  if (c->IsDestroying()) return;
  c->MarkDestroying();
  CallDisable(c);
  if (c->awoken_) c->OnDestroy();
  StopRoutines(*c);
  Forget(c);
  auto& list = c->gameObject().components_;
  auto it = std::find_if(list.begin(), list.end(), [&](auto& p) { return p.get() == c; });
  if (it != list.end()) list.erase(it);
}

void World::DestroyNow(GameObject* go) {
  if (go->IsDestroying()) return;
  // Deactivate the tree first so every OnDisable runs before any OnDestroy.
  std::vector<GameObject*> tree;
  std::vector<Transform*> stack{&go->transform()};
  while (!stack.empty()) {
    Transform* t = stack.back();
    stack.pop_back();
    tree.push_back(&t->gameObject());
    for (Transform* c : t->children()) stack.push_back(c);
  }
  go->MarkDestroying();
  go->RefreshActive();
  for (GameObject* g : tree) {
    g->MarkDestroying();
    if (g->activeInHierarchy_) g->RefreshActive();
  }
  for (GameObject* g : tree) {
    for (auto& c : g->components_) {
      c->MarkDestroying();
      if (c->awoken_) c->OnDestroy();
      StopRoutines(*c);
    }
  }
  // Detaches the root so that its former parent keeps no pointer to a freed child.
  go->transform().SetParent(nullptr, true);
  FreeObjectTree(go);
}

void World::FreeObjectTree(GameObject* go) {
  // A copy, because each recursive call erases its transform from this object's child list.
  auto kids = go->transform().children();
  for (Transform* t : kids) FreeObjectTree(&t->gameObject());
  for (auto& c : go->components_) Forget(c.get());
  auto& objects = go->scene_->objects_;
  auto it = std::find_if(objects.begin(), objects.end(), [&](auto& p) { return p.get() == go; });
  if (it != objects.end()) {
    // Taken out of the scene list before it is freed, so destructors run when the list is
    // consistent again.
    std::unique_ptr<GameObject> owned = std::move(*it);
    objects.erase(it);
    if (Transform* p = owned->transform().parent()) std::erase(p->children_, &owned->transform());
    owned->transform_.parent_ = nullptr;
    owned->components_.clear();
  }
}

void World::UnloadScene(Scene& scene) {
  for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->OnSceneUnloading(scene);
  // A snapshot of the roots, since each DestroyNow() removes entries from the scene's list.
  auto roots = scene.GetRootGameObjects();
  for (GameObject* go : roots) DestroyNow(go);
  scene.objects_.clear();
  scene.loaded_ = false;
}

// --- scenes -------------------------------------------------------------------

void World::RegisterScene(const std::string& name, SceneBuilder builder) {
  scenes_[name] = std::move(builder);
}

const SceneBuilder* World::SceneBuilderFor(const std::string& name) const {
  if (auto it = scenes_.find(name); it != scenes_.end()) return &it->second;
  return Registry::FindScene(name);
}

bool World::HasScene(const std::string& name) const { return SceneBuilderFor(name) != nullptr; }

// Only notes the name; the load happens near the end of Step(). The last request made before that
// point wins.
void World::LoadScene(const std::string& name) { pendingLoad_ = name; }

std::shared_ptr<AsyncOperation> World::LoadSceneAsync(const std::string& name) {
  asyncOp_ = std::make_shared<AsyncOperation>();
  asyncScene_ = name;
  return asyncOp_;
}

// Simulates loading over asyncLoadFrames_ frames. With 2 frames, progress goes to 0.45 and then
// 0.9, and the third tick requests the scene if activation is allowed. Step() performs that load
// in the same frame.
void World::TickAsyncLoad() {
  if (!asyncOp_) return;
  AsyncOperation& op = *asyncOp_;
  if (op.progress < 0.9f) {
    op.progress = std::min(0.9f, op.progress + 0.9f / float(asyncLoadFrames_));
    return;
  }
  if (op.allowSceneActivation) pendingLoad_ = asyncScene_;
}

void World::PerformSceneLoad(const std::string& name) {
  const SceneBuilder* builder = SceneBuilderFor(name);
  if (!builder) {
    Log::Error("scene not found: " + name);
    // A failed load also ends the pending operation, so that code polling isDone does not wait
    // forever. The current scene stays loaded.
    if (asyncOp_) {
      asyncOp_->isDone = true;
      asyncOp_.reset();
    }
    return;
  }
  SceneBuilder build = *builder;  // the builder may register scenes itself
  UnloadScene(*active_);
  active_ = std::make_unique<Scene>(name);
  time_.timeSinceLevelLoad = 0;
  {
    // The inner block closes this scope before sceneLoaded fires, so listeners see components that
    // are already awake. Their Start() waits for the next start pass.
    BuildScope scope(*this);
    build(*this);
  }
  active_->loaded_ = true;
  if (asyncOp_ && asyncScene_ == name) {
    asyncOp_->progress = 1.0f;
    asyncOp_->isDone = true;
    asyncOp_.reset();
  }
  sceneLoaded.Invoke(*active_, LoadSceneMode::Single);
}

// --- routines -----------------------------------------------------------------

RoutineHandle World::StartRoutine(Component& owner, Routine routine) {
  if (!routine.valid()) return {};
  if (!owner.gameObject().activeInHierarchy() || owner.IsDestroying()) {
    Log::Warning("routine refused: object '" + owner.gameObject().name() + "' is inactive");
    return {};
  }
  auto slot = std::make_unique<RoutineSlot>();
  slot->id = nextRoutineId_++;
  slot->handle = routine.Release();
  slot->owner = &owner;
  RoutineSlot* raw = slot.get();
  routines_.push_back(std::move(slot));
  RoutineHandle h{raw->id};
  MakeCurrent();
  // The slot stays listed even if the routine finishes here; the returned handle then simply
  // reports as not running.
  ResumeSlot(*raw);  // runs to its first wait
  return h;
}

bool World::ResumeSlot(RoutineSlot& slot) {
  auto& promise = slot.handle.promise();
  // Reset so that a stale wait from the previous suspension is not read again; WaitOver() treats
  // None like a one-frame wait.
  promise.wait = Routine::WaitKind::None;
  slot.running = true;
  slot.handle.resume();
  slot.running = false;
  // `dead` may have been set during the resume, when a routine stops itself or destroys its owner.
  if (slot.dead || slot.handle.done()) {
    slot.dead = true;
    return false;
  }
  slot.suspendFrame = time_.frameCount;
  slot.suspendFixed = g_fixedSteps;
  if (promise.wait == Routine::WaitKind::Child && promise.child) {
    // Start the child as a routine of the same owner; this one waits for it.
    auto child = std::make_unique<RoutineSlot>();
    child->id = nextRoutineId_++;
    child->handle = std::exchange(promise.child, nullptr);
    child->owner = slot.owner;
    child->parentId = slot.id;
    promise.waitId = child->id;
    RoutineSlot* raw = child.get();
    routines_.push_back(std::move(child));
    // Runs the child to its first wait at once; the parent is looked at again in a later
    // WaitOver() check.
    ResumeSlot(*raw);
  }
  return true;
}

// Tells whether a routine may go on in this phase. Fixed-step and end-of-frame waits finish only
// in their own phases, the rest only in Update.
bool World::WaitOver(RoutineSlot& slot, RoutinePhase phase) {
  auto& p = slot.handle.promise();
  using K = Routine::WaitKind;
  switch (phase) {
    case RoutinePhase::FixedUpdate:
      return p.wait == K::FixedUpdate && g_fixedSteps > slot.suspendFixed;
    case RoutinePhase::EndOfFrame:
      return p.wait == K::EndOfFrame;
    case RoutinePhase::Update:
      break;
  }
  // A routine that suspended in frame 7 resumes in frame 8 at the earliest. Child waits are
  // exempt, so a parent can go on in the same frame if its child has already ended.
  if (time_.frameCount <= slot.suspendFrame && p.wait != K::Child) return false;
  switch (p.wait) {
    case K::None:
    case K::Frame:
      return true;
    case K::Seconds:
      return time_.time + kTimeEpsilon >= p.until;
    case K::Realtime:
      return time_.realtimeSinceStartup + kTimeEpsilon >= p.until;
    case K::Until:
      // With `negate` false this waits until the condition holds; with it true, it waits while the
      // condition holds.
      return p.condition && (p.condition() != p.negate);
    case K::Child:
      return !IsRoutineRunning({p.waitId});
    default:
      return false;
  }
}

void World::RunRoutines(RoutinePhase phase) {
  // The count is fixed up front, so routines started during the pass are not resumed again in it.
  size_t n = routines_.size();
  for (size_t i = 0; i < n && i < routines_.size(); ++i) {
    RoutineSlot* slot = routines_[i].get();
    if (slot->dead || slot->running) continue;
    if (!WaitOver(*slot, phase)) continue;
    ResumeSlot(*slot);
  }
  if (phase != RoutinePhase::Update) return;
  // Drop finished routines.
  auto it = std::remove_if(routines_.begin(), routines_.end(), [](auto& s) {
    // A running slot is still on the call stack, so its frame must not be destroyed even when it
    // is marked dead.
    if (!s->dead || s->running) return false;
    if (s->handle) s->handle.destroy();
    return true;
  });
  routines_.erase(it, routines_.end());
}

void World::StopRoutine(RoutineHandle h) {
  if (!h) return;
  for (auto& s : routines_) {
    if (s->id != h.id || s->dead) continue;
    s->dead = true;
    // A waiting child goes with its parent.
    auto& p = s->handle.promise();
    // Follows the chain of waits: if A waits for B and B for C, stopping A stops all three.
    if (p.wait == Routine::WaitKind::Child && p.waitId) StopRoutine({p.waitId});
  }
}

void World::StopRoutines(const Component& owner) {
  for (auto& s : routines_)
    if (s->owner == &owner) s->dead = true;
}

void World::StopRoutines(const GameObject& owner) {
  for (auto& s : routines_)
    if (!s->dead && &s->owner->gameObject() == &owner) s->dead = true;
}

bool World::IsRoutineRunning(RoutineHandle h) const {
  if (!h) return false;
  for (auto& s : routines_)
    if (s->id == h.id) return !s->dead;
  return false;
}

size_t World::RoutineCount() const {
  return size_t(
      std::count_if(routines_.begin(), routines_.end(), [](auto& s) { return !s->dead; }));
}

// --- frame loop -----------------------------------------------------------------

void World::RunStartPass() {
  // The size is read again each time, so components enabled by a Start() are started in this same
  // pass. Disabled ones are dropped from the queue and come back through CallEnable().
  for (size_t i = 0; i < pendingStart_.size(); ++i) {
    Component* c = pendingStart_[i];
    if (!c || c->IsDestroying() || c->started_ || !c->isActiveAndEnabled()) continue;
    c->started_ = true;
    c->Start();
  }
  pendingStart_.clear();
}

template <class F>
void World::Dispatch(F&& call) {
  // Components added during the pass lie beyond `n` and wait for a later one; those destroyed
  // during it show up as null.
  size_t n = components_.size();
  for (size_t i = 0; i < n; ++i) {
    Component* c = components_[i];
    if (c && c->started_ && c->enableCalled_ && c->gameObject_->activeInHierarchy_) call(c);
  }
}

// Closes the gaps and keeps the order: A, null, B becomes A, B, and B's worldIndex_ drops from 2
// to 1. It must not run during a Dispatch(), whose indices would shift.
void World::CompactLists() {
  if (!listsDirty_) return;
  listsDirty_ = false;
  size_t w = 0;
  for (size_t i = 0; i < components_.size(); ++i) {
    if (!components_[i]) continue;
    components_[i]->worldIndex_ = w;
    components_[w++] = components_[i];
  }
  components_.resize(w);
}

void World::Step(float dt) {
  MakeCurrent();
  if (dt < 0) dt = 0;
  TimeState& t = time_;
  t.unscaledDeltaTime = dt;
  // The cap applies before the scale: with a maximum of 0.1 and a scale of 2, a dt of 0.5 gives
  // 0.2, while unscaled time still advances by 0.5.
  t.deltaTime = std::min(dt, t.maximumDeltaTime) * t.timeScale;
  t.frameCount += 1;
  t.time += t.deltaTime;
  t.unscaledTime += dt;
  t.realtimeSinceStartup += dt;
  t.timeSinceLevelLoad += t.deltaTime;

  for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->BeginFrame();
  RunStartPass();

  fixedAccumulator_ += t.deltaTime;
  float step = t.fixedDeltaTime;
  // Runs as many fixed steps as fit and carries the rest over: at a step of 0.02, a first frame of
  // 0.05 runs two and leaves 0.01. A step of 0 or less skips the loop, which would otherwise never
  // end.
  while (step > 0 && fixedAccumulator_ + kTimeEpsilon >= step) {
    fixedAccumulator_ -= step;
    t.inFixedStep = true;
    t.fixedTime += step;
    Dispatch([](Component* c) { c->FixedUpdate(); });
    for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->FixedStep(step);
    // Counted before the routines run, so those already waiting see a newer step, while one that
    // suspends again here waits for the next.
    ++g_fixedSteps;
    RunRoutines(RoutinePhase::FixedUpdate);
    t.inFixedStep = false;
  }
  // The tolerance in the loop test can leave a tiny negative remainder.
  if (fixedAccumulator_ < 0) fixedAccumulator_ = 0;

  // A second pass, so that components created during fixed steps are started in time for this
  // frame's Update().
  RunStartPass();
  Dispatch([](Component* c) { c->Update(); });
  RunRoutines(RoutinePhase::Update);
  for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->AfterUpdate();
  Dispatch([](Component* c) { c->LateUpdate(); });
  for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->LateFrame();
  for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->Render();
  RunRoutines(RoutinePhase::EndOfFrame);
  TickAsyncLoad();
  ProcessDestroys();
  if (!pendingLoad_.empty()) {
    // Cleared before loading, so a LoadScene() called while the new scene is being built is kept
    // for the next frame.
    std::string name = std::exchange(pendingLoad_, {});
    PerformSceneLoad(name);
  }
  for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->EndFrame();
  CompactLists();
}

void World::StepFrames(int frames, float dt) {
  for (int i = 0; i < frames; ++i) Step(dt);
}

// Steps until the given game time has passed. `dt` must be positive or time never advances, and a
// time scale of 0 would loop forever in the same way.
void World::RunFor(float seconds, float dt) {
  RONDA_ASSERT(time_.timeScale > 0 || seconds <= 0, "no game time passes at a time scale of 0");
  double end = time_.time + seconds - kTimeEpsilon;
  while (time_.time < end) Step(dt);
}

}  // namespace ronda
