// Particle systems simulate headless: emission, lifetime, the alive query that
// pooled effects poll, and restarting when an object is switched on again.
#include <gtest/gtest.h>

#include "engine/core/core.h"
#include "engine/render/particle_system.h"
#include "tests/testkit/test_world.h"

namespace ronda {
namespace {

// Steps worlds holding particle systems and checks their counts, alive state and positions, with a
// Gradient sampled on its own at the end. Burst builds the one-shot effect that two of the tests
// share: everything emitted at time 0, nothing over time, no looping. A burst is emitted as the
// world steps, so a test must run at least one frame before it reads the count.
ParticleSystem* Burst(World& world, const char* name, int count, float lifetime,
                      Transform* parent = nullptr) {
  GameObject* go = world.CreateGameObject(name, parent);
  auto* ps = go->AddComponent<ParticleSystem>();
  ps->main().looping = false;
  ps->main().duration = 0.1f;
  ps->main().startLifetime = lifetime;
  ps->emission().rateOverTime = 0;
  ps->emission().bursts = {{0.0f, count}};
  return ps;
}

TEST(ParticleTest, BurstLivesItsLifetimeThenTheSystemIsNoLongerAlive) {
  TestWorld tw;
  ParticleSystem* ps = Burst(tw.world, "impact", 12, 0.5f);
  tw.Frames(1);
  EXPECT_EQ(ps->particleCount(), 12);
  EXPECT_TRUE(ps->IsAlive());
  // Together with the first frame this stays short of the 0.5 s lifetime; the next 0.2 s go past
  // it.
  tw.Run(0.4f);
  EXPECT_EQ(ps->particleCount(), 12);
  tw.Run(0.2f);
  EXPECT_EQ(ps->particleCount(), 0);
  EXPECT_FALSE(ps->IsAlive());
  EXPECT_TRUE(ps->isStopped());
}

TEST(ParticleTest, RateEmitsPerSecondAndStopLetsParticlesFinish) {
  TestWorld tw;
  auto* ps = tw.world.CreateGameObject("rain")->AddComponent<ParticleSystem>();
  ps->main().startLifetime = 10.0f;
  ps->main().maxParticles = 1000;
  ps->emission().rateOverTime = 30;
  tw.Run(2.0f);
  // 30 per second for 2 s, with none expired because each lives 10 s. The slack of 2 allows for
  // where frames fall.
  EXPECT_NEAR(ps->particleCount(), 60, 2);
  ps->Stop();
  int before = ps->particleCount();
  tw.Run(1.0f);
  EXPECT_EQ(ps->particleCount(), before);  // no new ones, old ones still falling
  EXPECT_TRUE(ps->IsAlive());
  ps->Clear();
  EXPECT_FALSE(ps->IsAlive());
  // The cap holds.
  ps->main().maxParticles = 5;
  // Emit works on a stopped system too, and 50 requested particles are cut to the cap of 5.
  ps->Emit(50);
  EXPECT_EQ(ps->particleCount(), 5);
}

TEST(ParticleTest, AliveWithChildrenAndRestartOnReenable) {
  TestWorld tw;
  ParticleSystem* root = Burst(tw.world, "effect", 2, 0.2f);
  ParticleSystem* child = Burst(tw.world, "sparks", 3, 1.0f, &root->transform());
  tw.Frames(1);
  tw.Run(0.5f);
  // About 0.5 s in, the root's 0.2 s particles are gone while the child's last 1 s. Passing false
  // leaves the children out of the answer.
  EXPECT_FALSE(root->IsAlive(false));
  EXPECT_TRUE(root->IsAlive(true));  // the child's sparks are still up
  tw.Run(1.0f);
  EXPECT_FALSE(root->IsAlive());
  // A pooled effect switched on again plays again.
  root->gameObject().SetActive(false);
  // Switching the root switches its child as well, so both bursts are expected again.
  root->gameObject().SetActive(true);
  tw.Frames(1);
  EXPECT_EQ(root->particleCount(), 2);
  EXPECT_EQ(child->particleCount(), 3);
}

TEST(ParticleTest, GravityPullsDownAndWorldSpaceParticlesStayBehind) {
  TestWorld tw;
  GameObject* go = tw.world.CreateGameObject("smoke");
  auto* ps = go->AddComponent<ParticleSystem>();
  ps->main().startSpeed = 0.0f;
  ps->shape().shape = ParticleShape::Point;
  ps->main().gravityModifier = 1.0f;
  ps->main().startLifetime = 5.0f;
  ps->main().simulationSpace = SimulationSpace::World;
  ps->emission().rateOverTime = 0;
  // Emitted before the move on the next line. In world space the particle keeps its place instead
  // of following the object to x = 10.
  ps->Emit(1);
  go->transform().SetPosition({10, 0, 0});
  tw.Run(1.0f);
  ASSERT_EQ(ps->particleCount(), 1);
  const Particle& p = ps->particles()[0];
  EXPECT_NEAR(p.position.x, 0, 1e-4f);  // emitted at the origin, left there
  EXPECT_LT(p.position.y, -4.0f);       // about g/2 after a second
  EXPECT_GT(p.position.y, -5.5f);
}

TEST(ParticleTest, SameSeedSameParticles) {
  auto run = [] {
    TestWorld tw;
    auto* ps = tw.world.CreateGameObject("p")->AddComponent<ParticleSystem>();
    // The seed is set before the first step. The speed range of 1 to 5 gives the random numbers
    // something to vary, and each run has its own world.
    ps->SetRandomSeed(1234);
    ps->main().startSpeed = {1, 5};
    ps->emission().rateOverTime = 20;
    tw.Run(1.0f);
    std::vector<Vector3> out;
    for (const Particle& p : ps->particles()) out.push_back(p.position);
    return out;
  };
  EXPECT_EQ(run(), run());
}

TEST(GradientTest, InterpolatesBetweenKeysAndHoldsTheEnds) {
  Gradient g({{0.0f, Color(1, 0, 0, 0)}, {0.5f, Color(0, 1, 0, 1)}, {1.0f, Color(0, 0, 1, 0)}});
  EXPECT_EQ(g.Evaluate(-1), Color(1, 0, 0, 0));
  // Halfway between the keys at 0 and 0.5, so red, green and alpha each come to 0.5; alpha is
  // blended like the colours.
  EXPECT_EQ(g.Evaluate(0.25f), Color(0.5f, 0.5f, 0, 0.5f));
  EXPECT_EQ(g.Evaluate(0.5f), Color(0, 1, 0, 1));
  EXPECT_EQ(g.Evaluate(2), Color(0, 0, 1, 0));
  // A gradient without keys evaluates to white.
  EXPECT_EQ(Gradient().Evaluate(0.3f), Color::White());
}

}  // namespace
}  // namespace ronda
