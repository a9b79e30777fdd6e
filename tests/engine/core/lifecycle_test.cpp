/*
 * Checks the order and timing of component callbacks, deferred destruction, object lookups,
 * templates, scene loading and event handlers in a World. Probe components append their callbacks
 * to a shared log, and the tests compare that log after stepping the world by hand. Much of what
 * is tested depends on when work happens: at the call itself, when a BuildScope closes, or at the
 * end of a frame. The log is global, so it is cleared before a test starts.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/core.h"
#include "tests/testkit/test_world.h"

namespace ronda {
namespace {

// Callback log in call order, written as "id.Callback". Tests read back() for the latest entry, so
// one extra callback can change their result.
std::vector<std::string> g_calls;

// Logs its lifecycle callbacks under the given id. Update is only counted, since logging it would
// bury the other entries and break the checks on the last one.
class Probe : public Component {
 public:
  explicit Probe(std::string id) : id_(std::move(id)) {}
  void Awake() override { g_calls.push_back(id_ + ".Awake"); }
  void OnEnable() override { g_calls.push_back(id_ + ".OnEnable"); }
  void Start() override { g_calls.push_back(id_ + ".Start"); }
  void Update() override { ++updates; }
  void OnDisable() override { g_calls.push_back(id_ + ".OnDisable"); }
  void OnDestroy() override { g_calls.push_back(id_ + ".OnDestroy"); }
  int updates = 0;

 private:
  std::string id_;
};

class LifecycleTest : public ::testing::Test {
 protected:
  void SetUp() override { g_calls.clear(); }
  TestWorld tw;
  World& w = tw.world;
};

TEST_F(LifecycleTest, AwakeEnableThenStartBeforeFirstUpdate) {
  GameObject* go = w.CreateGameObject("a");
  // Outside a BuildScope, Awake and OnEnable run inside AddComponent itself; Start waits for the
  // next step.
  Probe* p = go->AddComponent<Probe>("a");
  EXPECT_EQ(g_calls, (std::vector<std::string>{"a.Awake", "a.OnEnable"}));
  EXPECT_EQ(p->updates, 0);
  w.Step(1.0f / 30);
  EXPECT_EQ(g_calls.back(), "a.Start");
  EXPECT_EQ(p->updates, 1);
  w.StepFrames(3);
  // One update from the first step plus three from StepFrames makes 4, with Start still logged
  // once.
  EXPECT_EQ(p->updates, 4);
  EXPECT_EQ(std::count(g_calls.begin(), g_calls.end(), "a.Start"), 1);
}

TEST_F(LifecycleTest, BuildScopeDefersAwakeUntilTreeIsWired) {
  // Its Awake looks up a sibling that is created after it. Run straight from AddComponent, it
  // would find no "child" to read from.
  struct FindsSibling : Component {
    Probe* found = nullptr;
    void Awake() override {
      found = transform().parent()->Find("child")->gameObject().GetComponent<Probe>();
    }
  };
  FindsSibling* finder;
  {
    World::BuildScope scope(w);
    GameObject* root = w.CreateGameObject("root");
    GameObject* holder = w.CreateGameObject("holder", &root->transform());
    finder = holder->AddComponent<FindsSibling>();
    GameObject* child = w.CreateGameObject("child", &root->transform());
    child->AddComponent<Probe>("c");
    EXPECT_TRUE(g_calls.empty());
  }
  ASSERT_NE(finder->found, nullptr);
  EXPECT_EQ(g_calls, (std::vector<std::string>{"c.Awake", "c.OnEnable"}));
}

TEST_F(LifecycleTest, InactiveObjectAwakesOnFirstActivation) {
  GameObject* go = w.CreateGameObject("a");
  // Must come before AddComponent; on an active object the Probe would wake at once.
  go->SetActive(false);
  go->AddComponent<Probe>("a");
  EXPECT_TRUE(g_calls.empty());
  go->SetActive(true);
  EXPECT_EQ(g_calls, (std::vector<std::string>{"a.Awake", "a.OnEnable"}));
}

TEST_F(LifecycleTest, ActivationCascadesThroughChildren) {
  GameObject* root = w.CreateGameObject("root");
  GameObject* mid = w.CreateGameObject("mid", &root->transform());
  GameObject* leaf = w.CreateGameObject("leaf", &mid->transform());
  Probe* p = leaf->AddComponent<Probe>("leaf");
  // Gets Start out of the way, so that after the clear only activation callbacks are logged.
  w.Step(0.02f);
  g_calls.clear();

  root->SetActive(false);
  EXPECT_FALSE(leaf->activeInHierarchy());
  EXPECT_TRUE(leaf->activeSelf());
  EXPECT_EQ(g_calls, (std::vector<std::string>{"leaf.OnDisable"}));
  int before = p->updates;
  w.StepFrames(2);
  EXPECT_EQ(p->updates, before);  // no Update while inactive

  // Deactivating the leaf itself while its parent is off changes nothing visible...
  leaf->SetActive(false);
  // The leaf's own flag is still off, so turning the root on logs nothing and the count stays at
  // 1.
  root->SetActive(true);
  EXPECT_EQ(g_calls.size(), 1u);
  // ...and it comes back only with its own flag.
  leaf->SetActive(true);
  EXPECT_EQ(g_calls.back(), "leaf.OnEnable");
}

TEST_F(LifecycleTest, ComponentDisableCallsOnDisableOnly) {
  GameObject* go = w.CreateGameObject("a");
  Probe* p = go->AddComponent<Probe>("a");
  w.Step(0.02f);
  p->SetEnabled(false);
  EXPECT_EQ(g_calls.back(), "a.OnDisable");
  int before = p->updates;
  w.StepFrames(2);
  EXPECT_EQ(p->updates, before);
  // Enabling again logs OnEnable as the last entry, without a new Start in between being needed.
  p->SetEnabled(true);
  EXPECT_EQ(g_calls.back(), "a.OnEnable");
}

TEST_F(LifecycleTest, DestroyIsDeferredToFrameEndAndRefTurnsNull) {
  GameObject* go = w.CreateGameObject("a");
  GameObject* child = w.CreateGameObject("child", &go->transform());
  child->AddComponent<Probe>("child");
  Ref<GameObject> ref(go);
  // Points to a component on the child, to show that destroying the parent clears references
  // further down the tree too.
  Ref<Probe> pref(child->GetComponent<Probe>());

  // Destroys its target from within Update and records whether the reference still holds right
  // after. On later frames the reference is null and Update returns early.
  struct Destroyer : Component {
    Ref<GameObject> target;
    bool sawAlive = false;
    void Update() override {
      if (!target) return;
      Destroy(target.get());
      sawAlive = bool(target);  // still there until the frame ends
    }
  };
  auto* d = w.CreateGameObject("d")->AddComponent<Destroyer>();
  d->target = ref;
  w.Step(0.02f);
  EXPECT_TRUE(d->sawAlive);
  EXPECT_FALSE(ref);
  EXPECT_FALSE(pref);
  EXPECT_EQ(w.Find("child"), nullptr);
  EXPECT_NE(std::find(g_calls.begin(), g_calls.end(), "child.OnDisable"), g_calls.end());
  // OnDisable was found in the log and OnDestroy is the last entry, so disabling came first.
  EXPECT_EQ(g_calls.back(), "child.OnDestroy");
}

TEST_F(LifecycleTest, ObjectShownAndDestroyedInOneFrameNeverStarts) {
  GameObject* go = w.CreateGameObject("a");
  go->SetActive(false);
  go->AddComponent<Probe>("a");
  struct ShowAndDestroy : Component {
    Ref<GameObject> target;
    void Update() override {
      if (!target) return;
      target->SetActive(true);  // enabled now, started next frame...
      Destroy(target.get());    // ...but gone at the end of this one
    }
  };
  w.CreateGameObject("d")->AddComponent<ShowAndDestroy>()->target = go;
  w.Step(0.02f);
  // A second step is needed because Start would be due in this frame if the destroyed object were
  // still waiting for it.
  w.Step(0.02f);
  EXPECT_EQ(std::find(g_calls.begin(), g_calls.end(), "a.Start"), g_calls.end());
  EXPECT_EQ(g_calls.back(), "a.OnDestroy");
}

TEST_F(LifecycleTest, DelayedDestroyWaitsForItsTime) {
  GameObject* go = w.CreateGameObject("a");
  Ref<GameObject> ref(go);
  w.Destroy(go, 1.0f);
  w.RunFor(0.9f);
  EXPECT_TRUE(ref);
  // Total time is now 1.1 seconds, past the 1.0 second delay; at 0.9 the object was still there.
  w.RunFor(0.2f);
  EXPECT_FALSE(ref);
}

TEST_F(LifecycleTest, LookupsHonourInactiveFlag) {
  GameObject* root = w.CreateGameObject("root");
  GameObject* hidden = w.CreateGameObject("hidden", &root->transform());
  hidden->SetTag("Player");
  hidden->AddComponent<Probe>("h");
  hidden->SetActive(false);
  EXPECT_EQ(w.Find("hidden"), nullptr);
  // Passing true includes inactive objects, here and in the component lookups below.
  EXPECT_EQ(w.Find("hidden", true), hidden);
  EXPECT_EQ(w.FindWithTag("Player"), nullptr);
  EXPECT_EQ(root->GetComponentInChildren<Probe>(), nullptr);
  EXPECT_NE(root->GetComponentInChildren<Probe>(true), nullptr);
  EXPECT_EQ(w.FindObjectOfType<Probe>(), nullptr);
  EXPECT_EQ(w.FindObjectsOfType<Probe>(true).size(), 1u);
  hidden->SetActive(true);
  EXPECT_EQ(w.FindWithTag("Player"), hidden);
  // The search upwards begins at the object itself: the root has no Probe, so the match is its
  // own.
  EXPECT_EQ(hidden->GetComponentInParent<Probe>(), hidden->GetComponent<Probe>());
}

TEST_F(LifecycleTest, TemplatesAndSceneLoads) {
  w.RegisterTemplate("Car/Police", [](World& world) {
    GameObject* go = world.CreateGameObject("body");
    go->AddComponent<Probe>("car");
    return go;
  });
  GameObject* car = w.Instantiate("Car/Police", {1, 2, 3});
  ASSERT_NE(car, nullptr);
  // The clone is named after the last part of the template path, replacing the "body" given by the
  // builder.
  EXPECT_EQ(car->name(), "Police(Clone)");
  EXPECT_EQ(car->transform().position(), Vector3(1, 2, 3));

  w.RegisterScene("city", [](World& world) { world.CreateGameObject("city_root"); });
  GameObject* keeper = w.CreateGameObject("keeper");
  w.DontDestroyOnLoad(keeper);
  std::string loaded;
  // The handler writes to a local by reference, so no scene may finish loading after this test
  // body returns.
  w.sceneLoaded.Add(this, [&](Scene& s, LoadSceneMode) { loaded = s.name(); });
  Ref<GameObject> carRef(car);
  w.LoadScene("city");
  EXPECT_TRUE(carRef);  // happens at frame end
  w.Step(0.02f);
  EXPECT_EQ(loaded, "city");
  EXPECT_FALSE(carRef);
  EXPECT_NE(w.Find("keeper"), nullptr);
  EXPECT_NE(w.Find("city_root"), nullptr);
  EXPECT_EQ(w.activeScene().name(), "city");
}

TEST_F(LifecycleTest, AsyncLoadHoldsAtNinetyPercentUntilAllowed) {
  w.RegisterScene("garage", [](World& world) { world.CreateGameObject("garage_root"); });
  auto op = w.LoadSceneAsync("garage");
  op->allowSceneActivation = false;
  w.StepFrames(20);
  // With activation held back, progress stops at 0.9 and the scene's builder has not run, however
  // many frames pass. Once allowed, a single step finishes the load.
  EXPECT_FLOAT_EQ(op->progress, 0.9f);
  EXPECT_FALSE(op->isDone);
  EXPECT_EQ(w.Find("garage_root"), nullptr);
  op->allowSceneActivation = true;
  w.Step(0.02f);
  EXPECT_TRUE(op->isDone);
  EXPECT_NE(w.Find("garage_root"), nullptr);
}

TEST_F(LifecycleTest, EventRemovesByOwnerAndMethod) {
  struct Listener {
    int a = 0, b = 0;
    void A(int v) { a += v; }
    void B(int v) { b += v; }
  } l;
  Event<int> e;
  e.Add(&l, &Listener::A);
  e.Add(&l, &Listener::B);
  e.Invoke(1);
  // Removes one method of the owner and leaves the other: a stays at 1 while b reaches 2.
  // RemoveAll then drops what is left.
  e.Remove(&l, &Listener::A);
  e.Invoke(1);
  EXPECT_EQ(l.a, 1);
  EXPECT_EQ(l.b, 2);
  e.RemoveAll(&l);
  e.Invoke(1);
  EXPECT_EQ(l.b, 2);
}

TEST_F(LifecycleTest, EventChangesDuringARaise) {
  // A handler removed during a raise is not called later in it (its owner may
  // be gone); one added during a raise is first called at the next raise.
  Event<> e;
  int first = 0, second = 0, added = 0;
  // Only the addresses matter; they serve as distinct owner keys.
  int ownerA = 0, ownerB = 0, ownerC = 0;
  e.Add(&ownerA, [&] {
    ++first;
    e.RemoveAll(&ownerB);
    // Without this check the second raise would add the handler again.
    if (!e.Has(&ownerC)) e.Add(&ownerC, [&] { ++added; });
  });
  e.Add(&ownerB, [&] { ++second; });
  e.Invoke();
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 0);
  EXPECT_EQ(added, 0);
  // Now the first handler and the added one run, giving first 2 and added 1. After Clear a third
  // raise reaches nobody, so first stays at 2.
  e.Invoke();
  EXPECT_EQ(added, 1);
  e.Clear();
  e.Invoke();
  EXPECT_EQ(first, 2);
}

}  // namespace
}  // namespace ronda
