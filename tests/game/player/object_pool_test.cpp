/*
 * Checks the two effect pools with small particle effects that hand themselves back. The templates
 * and the pool's lists are set first, the first frame fills the pool, and only then do the tests
 * draw and return objects. Most of the cases are about the edges: an empty pool, unknown names,
 * copies made beyond the buffer and an object returned twice.
 */
#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/core/transform.h"
#include "engine/render/particle_system.h"
#include "game/player/object_pooling.h"
#include "game/player/object_poolings.h"
#include "game/player/pool_particle.h"
#include "tests/testkit/test_world.h"

namespace ronda {
namespace {

// An effect whose particles live `seconds`, returning itself when done.
GameObject* Effect(World& w, const char* name, float seconds) {
  GameObject* go = w.CreateGameObject(name);
  auto* ps = go->AddComponent<ParticleSystem>();
  // One burst of three particles at time 0 and no steady emission mean the effect lasts just as
  // long as those particles, so `seconds` alone decides when it is done.
  ps->main().duration = 0.05f;
  ps->main().looping = false;
  ps->main().startLifetime = seconds;
  ps->emission().rateOverTime = 0;
  ps->emission().bursts = {{0.0f, 3}};
  go->AddComponent<PoolParticle>()->effect = ps;
  return go;
}

// The templates are registered before the pool exists because the pool creates its copies from
// them by name. The amounts may be shorter than the names.
struct PoolWorld {
  TestWorld tw;
  World& world = tw.world;
  ObjectPoolings* pool = nullptr;
  PoolWorld(std::vector<std::string> names, std::vector<int> amounts) {
    Registry::RegisterTemplate("PoolTestShort", [](World& w) { return Effect(w, "Short", 0.3f); });
    Registry::RegisterTemplate("PoolTestLong", [](World& w) { return Effect(w, "Long", 3.0f); });
    World::BuildScope scope(world);
    pool = world.CreateGameObject("Pool")->AddComponent<ObjectPoolings>();
    pool->objectLists = std::move(names);
    pool->amountToBuffer = std::move(amounts);
  }
};

TEST(ObjectPoolings, BuffersByIndexAndThreeBeyondTheList) {
  // There are two names but one amount, so the second template falls back to a buffer of three.
  PoolWorld pw({"PoolTestShort", "PoolTestLong"}, {5});
  pw.tw.Frames(1);
  EXPECT_EQ(pw.pool->FreeCount("PoolTestShort"), 5);
  EXPECT_EQ(pw.pool->FreeCount("PoolTestLong"), 3);
  EXPECT_EQ(pw.pool->FreeCount("Unknown"), -1);
  // Every free copy carries its template's name, inactive under the pool.
  for (auto& r : pw.pool->pooledObjects[1]) {
    // The template itself names its object "Long", so this name was given by the pool.
    EXPECT_EQ(r->name(), "PoolTestLong");
    EXPECT_FALSE(r->activeSelf());
    EXPECT_EQ(r->transform().parent(), &pw.pool->transform());
  }
}

TEST(ObjectPoolings, AnExhaustedPoolGivesNoneUntilAnEffectFinishesAndComesBack) {
  PoolWorld pw({"PoolTestShort"}, {});
  pw.tw.Frames(1);
  std::vector<GameObject*> taken;
  // Passing true accepts pooled objects only, so the fourth request gets null and no new copy.
  for (int i = 0; i < 4; ++i) taken.push_back(pw.pool->GetObjectFromPool("PoolTestShort", true));
  for (int i = 0; i < 3; ++i) {
    ASSERT_NE(taken[size_t(i)], nullptr);
    EXPECT_TRUE(taken[size_t(i)]->activeSelf());
    EXPECT_EQ(taken[size_t(i)]->transform().parent(), nullptr);
  }
  EXPECT_EQ(taken[3], nullptr);
  // An unknown name gives null even with false, which for a known template would create a copy.
  EXPECT_EQ(pw.pool->GetObjectFromPool("Unknown", false), nullptr);

  // Particles of 0.3 s, checked every half second: back within a second.
  pw.tw.Run(0.2f);
  // At 0.2 s the 0.3 s particles are still alive, so nothing has come back yet.
  EXPECT_EQ(pw.pool->GetObjectFromPool("PoolTestShort", true), nullptr);
  pw.tw.Run(0.9f);
  EXPECT_EQ(pw.pool->FreeCount("PoolTestShort"), 3);
  for (GameObject* go : {taken[0], taken[1], taken[2]}) {
    EXPECT_FALSE(go->activeSelf());
    EXPECT_EQ(go->transform().parent(), &pw.pool->transform());
  }
  EXPECT_NE(pw.pool->GetObjectFromPool("PoolTestShort", true), nullptr);
}

TEST(ObjectPoolings, AnExtraCopyNeverJoinsThePoolAndNothingIsFreeTwice) {
  PoolWorld pw({"PoolTestLong"}, {1});
  pw.tw.Frames(1);
  GameObject* pooled = pw.pool->GetObjectFromPool("PoolTestLong", false);
  // The single buffered copy is already out, and false lets the pool create another in its place.
  GameObject* extra = pw.pool->GetObjectFromPool("PoolTestLong", false);
  ASSERT_NE(pooled, nullptr);
  ASSERT_NE(extra, nullptr);
  EXPECT_NE(extra->name(), "PoolTestLong");
  pw.pool->ReturnObjectToPool(extra);
  // Handing back the extra copy neither hides it nor adds it to the free list.
  EXPECT_TRUE(extra->activeSelf());
  EXPECT_EQ(pw.pool->FreeCount("PoolTestLong"), 0);

  pw.pool->ReturnObjectToPool(pooled);
  // The second return must be ignored. If the object were listed twice, two later requests would
  // receive the same one.
  pw.pool->ReturnObjectToPool(pooled);
  EXPECT_EQ(pw.pool->FreeCount("PoolTestLong"), 1);
  EXPECT_EQ(pw.pool->GetObjectFromPool("PoolTestLong", true), pooled);
  // Null here confirms that the list held a single entry.
  EXPECT_EQ(pw.pool->GetObjectFromPool("PoolTestLong", true), nullptr);
}

TEST(ObjectPooling, KeepsItsFreeObjectsInItsContainerAndOnlyOneLives) {
  TestWorld tw;
  // PoolWorld is not used here, so the template has to be registered again.
  Registry::RegisterTemplate("PoolTestLong", [](World& w) { return Effect(w, "Long", 3.0f); });
  ObjectPooling* pool = nullptr;
  {
    World::BuildScope scope(tw.world);
    pool = tw.world.CreateGameObject("Pool")->AddComponent<ObjectPooling>();
    pool->objectLists = {"PoolTestLong"};
    // A second pool in the same scene must give way: after the first frame its object is gone and
    // Instance still points to the first.
    tw.world.CreateGameObject("Second")->AddComponent<ObjectPooling>();
  }
  tw.Frames(1);
  EXPECT_EQ(ObjectPooling::Instance, pool);
  EXPECT_EQ(tw.world.Find("Second"), nullptr);
  ASSERT_EQ(pool->pooledObjects.size(), 1u);
  // No amount was set, so three copies are buffered here too.
  EXPECT_EQ(pool->pooledObjects[0].size(), 3u);
  GameObject* go = pool->GetObjectFromPool("PoolTestLong", true);
  ASSERT_NE(go, nullptr);
  pool->ReturnObjectToPool(go);
  EXPECT_FALSE(go->activeSelf());
  // Free objects go under a separate container, whereas ObjectPoolings keeps them under its own
  // transform.
  EXPECT_EQ(go->transform().parent(), &pool->containerObject->transform());
}

}  // namespace
}  // namespace ronda
