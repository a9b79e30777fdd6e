// The traffic kit's walkers: the network's choices, the AI's controls, the
// walk along links and crossings, and the crowd kept around a centre.
#include <gtest/gtest.h>

#include <random>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/kits/traffic/pedestrian_ai.h"
#include "engine/kits/traffic/pedestrian_navigation.h"
#include "engine/kits/traffic/pedestrian_network.h"
#include "engine/kits/traffic/pedestrian_spawner.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "tests/testkit/test_world.h"

namespace ronda {
namespace {

// The tests climb from the bare graph through a single walker to a crowd. The network picks the
// next link at a node, navigation keeps a walker's current link and tells when a closed crossing
// makes it wait, and the AI turns the point ahead and the hold into steering, brake and throttle.
// The spawner keeps a set of such walkers and places them again around a centre. Distances are
// metres and times are simulated seconds, so the expected positions follow from a walking pace of
// 1.5 m/s.
TEST(PedestrianNetwork, NeverTurnsBackUnlessAtADeadEnd) {
  PedestrianNetwork net;
  int a = net.AddNode({0, 0, 0}), b = net.AddNode({10, 0, 0}), c = net.AddNode({20, 0, 0}),
      d = net.AddNode({10, 0, 10});
  int ab = net.AddLink(a, b), bc = net.AddLink(b, c), bd = net.AddLink(b, d);
  // A link from a node to itself, or to a node that was never added, is refused with -1.
  EXPECT_EQ(net.AddLink(a, a), -1);
  EXPECT_EQ(net.AddLink(a, 9), -1);
  // A fixed seed repeats the same choices on each run. With two ways on from b, 50 draws are ample
  // to see both.
  std::mt19937 rng(3);
  bool sawC = false, sawD = false;
  for (int i = 0; i < 50; ++i) {
    int next = net.NextLink(b, ab, rng);
    EXPECT_NE(next, ab);
    sawC |= next == bc;
    sawD |= next == bd;
  }
  EXPECT_TRUE(sawC && sawD);
  EXPECT_EQ(net.NextLink(c, bc, rng), bc);  // dead end: back the way it came
  // A node without links has nowhere to go, not even back, so the answer is -1.
  EXPECT_EQ(net.NextLink(net.AddNode({50, 0, 50}), -1, rng), -1);
}

TEST(PedestrianAI, ControlsFollowThePointAndTheHold) {
  TestWorld tw;
  auto* ai = tw.world.CreateGameObject("w")->AddComponent<PedestrianAI>();
  struct Case {
    const char* what;
    // The target in the walker's own space, with x to the right and z ahead.
    Vector3 local;
    float speed;
    bool hold;
    // The expected steering fits the angle to the target divided by 45 degrees and capped at 1.
    // For (-1, 0, 10) the angle is 5.7 degrees to the left, and 5.7 / 45 = 0.127; a target behind
    // is far past the cap.
    float steer, brake, throttle;
  };
  // The last two rows differ only in speed: a hold brakes a walker that is moving, but one already
  // standing needs no brake.
  const Case cases[] = {
      {"straight ahead", {0, 0, 10}, 1.5f, false, 0, 0, 1},
      {"half right", {1, 0, 1}, 1.0f, false, 1, 0, 1},
      {"a little left", {-1, 0, 10}, 1.5f, false, -0.127f, 0, 1},
      {"behind, turning on the spot", {0.1f, 0, -5}, 0, false, 1, 0, 0.25f},
      {"held while walking", {0, 0, 10}, 1.5f, true, 0, 1, 0},
      {"held while standing", {0, 0, 10}, 0, true, 0, 0, 0},
  };
  for (const Case& c : cases) {
    auto out = ai->Decide(c.local, c.speed, c.hold);
    EXPECT_NEAR(out.steer, c.steer, 0.01f) << c.what;
    EXPECT_NEAR(out.brake, c.brake, 0.01f) << c.what;
    EXPECT_NEAR(out.throttle, c.throttle, 0.01f) << c.what;
  }
}

// Plain pointers to objects the world owns, good for as long as the walker exists there.
struct Walker {
  GameObject* go;
  PedestrianNavigation* nav;
  PedestrianAI* ai;
};

Walker MakeWalker(World& w, const PedestrianNetwork* net) {
  GameObject* go = w.CreateGameObject("Walker");
  auto* body = go->AddComponent<Rigidbody>();
  // The tests with walkers have no ground to stand on, so with gravity on they would fall.
  // Rotation is frozen so that contacts cannot tip a walker over.
  body->SetUseGravity(false);
  body->SetConstraints(RigidbodyConstraints::FreezeRotation);
  auto* nav = go->AddComponent<PedestrianNavigation>();
  // Null in the spawner test, where the spawner is given the network instead.
  nav->network = net;
  auto* ai = go->AddComponent<PedestrianAI>();
  return {go, nav, ai};
}

TEST(PedestrianNavigation, WalksTheLinksAndWaitsAtAClosedCrossing) {
  TestWorld tw;
  PedestrianNetwork net;
  // The first two nodes lie on a kerb at 0.16 and the other two at 0.02, so the walker also has to
  // come down in height on the crossing.
  int a = net.AddNode({0, 0.16f, 0}), b = net.AddNode({10, 0.16f, 0}),
      c = net.AddNode({10, 0.02f, 8}), d = net.AddNode({10, 0.02f, 40});
  int ab = net.AddLink(a, b);
  int bc = net.AddLink(b, c, /*crossing=*/0);
  net.AddLink(c, d);
  bool open = false;
  // Captures the flag by reference, so setting it later opens the crossing at once.
  net.crossingOpen = [&](int id) { return id == 0 && open; };
  Walker w = MakeWalker(tw.world, &net);
  // Takes the link, the node to walk towards and the distance already covered. Heading for b with
  // 0 covered puts the walker at a.
  w.nav->PlaceOn(ab, b, 0.0f);
  EXPECT_EQ(w.go->transform().position(), Vector3(0, 0.16f, 0));

  // Ten metres take about 7 s including the start, which leaves some 2 s of standing at the kerb.
  tw.Run(9.0f);
  // At the kerb, facing the closed crossing: standing, held by the brake.
  EXPECT_TRUE(w.nav->MustWait());
  EXPECT_NEAR(w.go->transform().position().x, 10.0f, 0.7f);
  EXPECT_LT(w.ai->pace(), 0.05f);
  // The walker waits on the link before the crossing and moves to the next link only once it
  // opens.
  EXPECT_EQ(w.nav->currentLink(), ab);

  open = true;
  tw.Run(1.0f);
  EXPECT_FALSE(w.nav->MustWait());
  EXPECT_EQ(w.nav->currentLink(), bc);
  tw.Run(8.0f);
  // Over the crossing and down onto the surface on the far side.
  EXPECT_GT(w.go->transform().position().z, 8.5f);
  EXPECT_NEAR(w.go->transform().position().y, 0.02f, 0.03f);
}

TEST(PedestrianNavigation, AWalkerOnACrossingWalksOnWhenItCloses) {
  TestWorld tw;
  PedestrianNetwork net;
  int a = net.AddNode({0, 0, 0}), b = net.AddNode({4, 0, 0}), c = net.AddNode({8, 0, 0}),
      d = net.AddNode({20, 0, 0});
  // Both halves of the crossing carry id 1 and meet at b, so the walker changes links in the
  // middle of the crossing.
  int ab = net.AddLink(a, b, 1);
  net.AddLink(b, c, 1);
  net.AddLink(c, d);
  bool open = true;
  net.crossingOpen = [&](int) { return open; };
  Walker w = MakeWalker(tw.world, &net);
  w.nav->PlaceOn(ab, b, 0.2f);
  // Gets the walker roughly 1.3 m along, so it still has to pass b and enter the second half while
  // the crossing is closed.
  tw.Run(1.0f);
  open = false;  // the lights change with the walker half way over
  tw.Run(6.0f);
  EXPECT_GT(w.go->transform().position().x, 8.5f);
}

TEST(PedestrianAI, WalksAtTheReportedControlsAndAsksForItsVelocity) {
  TestWorld tw;
  PedestrianNetwork net;
  int a = net.AddNode({0, 0, 0}), b = net.AddNode({0, 0, 100});
  int ab = net.AddLink(a, b);
  Walker w = MakeWalker(tw.world, &net);
  w.nav->PlaceOn(ab, b, 0);
  int updates = 0, queries = 0;
  float lastThrottle = 0;
  w.ai->onUpdate = [&](float, float, float throttle, bool upsideDown) {
    ++updates;
    lastThrottle = throttle;
    EXPECT_FALSE(upsideDown);
  };
  w.ai->velocityQuery = [&] {
    ++queries;
    // The link runs along z, so the walker's velocity is its pace in that direction.
    return Vector3(0, 0, w.ai->pace());
  };
  tw.Run(3.0f);
  EXPECT_GT(updates, 100);
  // Each update asks for the velocity exactly once.
  EXPECT_EQ(updates, queries);
  EXPECT_FLOAT_EQ(lastThrottle, 1.0f);
  // Speeding up evenly for 0.5 s covers half the ground of full pace, so 3 s count as 2.75 s in
  // the distance below: 1.5 * 2.75 = 4.1 m.
  EXPECT_NEAR(w.ai->pace(), 1.5f, 1e-3f);
  // 0.5 s to reach the pace, then 1.5 m/s.
  EXPECT_NEAR(w.go->transform().position().z, 1.5f * 2.75f, 0.2f);
}

TEST(PedestrianAI, WaitsForAVehicleStandingInTheWayButPassesOtherWalkers) {
  TestWorld tw;
  PedestrianNetwork net;
  int a = net.AddNode({0, 0, 0}), b = net.AddNode({0, 0, 40});
  int ab = net.AddLink(a, b);
  Walker w = MakeWalker(tw.world, &net);
  w.nav->PlaceOn(ab, b, 0);
  // A car across the pavement 6 m ahead.
  GameObject* car = tw.world.CreateGameObject("Car");
  car->transform().SetPosition({0, 0.8f, 6});
  // Two metres deep and centred at z = 6, so its near side is at z = 5 and the walker has to stop
  // short of that.
  car->AddComponent<BoxCollider>()->SetSize({4, 1.4f, 2});
  auto* carBody = car->AddComponent<Rigidbody>();
  carBody->SetIsKinematic(true);
  // Another walker standing in the way is no obstacle.
  Walker other = MakeWalker(tw.world, &net);
  other.go->transform().SetPosition({0, 0, 2.5f});
  // Without its AI the other walker stays where it was put, at z = 2.5 on the same line.
  other.ai->SetEnabled(false);
  other.go->AddComponent<CapsuleCollider>()->SetCenter({0, 0.9f, 0});
  w.go->AddComponent<CapsuleCollider>()->SetCenter({0, 0.9f, 0});
  tw.Run(6.0f);
  EXPECT_TRUE(w.ai->blocked());
  EXPECT_LT(w.ai->pace(), 0.05f);
  float z = w.go->transform().position().z;
  EXPECT_GT(z, 2.0f);
  EXPECT_LT(z, 5.0f);
  car->SetActive(false);  // the car drives off
  tw.Run(3.0f);
  EXPECT_FALSE(w.ai->blocked());
  // Reaching 7 m means having passed both the standing walker and the place where the car stood.
  EXPECT_GT(w.go->transform().position().z, 7.0f);
}

TEST(PedestrianSpawner, KeepsTheCrowdAroundTheCentre) {
  TestWorld tw;
  auto net = std::make_shared<PedestrianNetwork>();
  // A long straight pavement with a crossing in the middle.
  int prev = net->AddNode({-200, 0, 0});
  for (int i = 1; i <= 40; ++i) {
    int n = net->AddNode({-200.0f + 10.0f * i, 0, 0});
    // Nodes are 10 m apart. The link added at i = 20 is the twentieth, numbered 19 when counting
    // from 0, and runs from x = -10 to 0, right beside the player. The check for link 19 below
    // relies on this.
    net->AddLink(prev, n, i == 20 ? 5 : -1);
    prev = n;
  }
  GameObject* player = tw.world.CreateGameObject("Player");
  auto* spawner = tw.world.CreateGameObject("Crowd")->AddComponent<PedestrianSpawner>();
  spawner->network = net;
  spawner->center = player;
  spawner->amount = 8;
  spawner->respawnDelay = 1.0f;
  spawner->create = [&](int) { return MakeWalker(tw.world, nullptr).go; };
  tw.Frames(2);
  ASSERT_EQ(spawner->walkers().size(), 8u);
  EXPECT_EQ(spawner->ActiveCount(), 8);
  for (const auto& w : spawner->walkers()) {
    EXPECT_LE(std::fabs(w->transform().position().x), spawner->spawnRadius + 0.1f);
    // Nobody starts on the crossing.
    EXPECT_NE(w->GetComponent<PedestrianNavigation>()->currentLink(), 19);
  }

  // The player moves off: walkers left behind come back around him, not too
  // close, where he would see them appear.
  auto positions = [&] {
    // Entries keep the order of the spawner's walkers, so the same index before and after means
    // the same walker.
    std::vector<float> xs;
    for (const auto& w : spawner->walkers()) xs.push_back(w->transform().position().x);
    return xs;
  };
  std::vector<float> before = positions();
  player->transform().SetPosition({150, 0, 0});
  tw.Run(1.5f);
  std::vector<float> after = positions();
  for (size_t i = 0; i < after.size(); ++i) {
    float d = std::fabs(after[i] - 150.0f);
    EXPECT_LE(d, spawner->maxDistance);
    // On foot a walker covers at most 1.5 * 1.5 = 2.25 m in this time, so a change of more than 5
    // m means it was placed anew.
    if (std::fabs(after[i] - before[i]) > 5.0f) {
      // The 3 m of slack allows for walking towards the player after being placed.
      EXPECT_GE(d, spawner->minSpawnDistance - 3.0f);
    }
  }

  // One switched off (a pedestrian that died) is placed again after the delay.
  GameObject* gone = spawner->walkers()[0].get();
  gone->SetActive(false);
  // Still inside the 1 s respawn delay. The next run brings the total to 2.1 s, well past it.
  tw.Run(0.6f);
  EXPECT_FALSE(gone->activeSelf());
  tw.Run(1.5f);
  EXPECT_TRUE(gone->activeSelf());
  EXPECT_EQ(spawner->ActiveCount(), 8);

  // Nothing is placed, or taken away, where the camera would see it.
  spawner->isVisible = [](const Vector3& p) { return p.x > 150.0f; };
  before = positions();
  // Walkers near x = 150 are now far from the player and would normally be brought back, which
  // sets the distance rule against the visibility rule.
  player->transform().SetPosition({0, 0, 0});
  tw.Run(1.5f);
  after = positions();
  for (size_t i = 0; i < after.size(); ++i) {
    bool moved = std::fabs(after[i] - before[i]) > 5.0f;
    if (moved) {
      EXPECT_LE(after[i], 150.0f);
    }
    // A walker that began in view may only have walked, however far off the player is.
    if (before[i] > 150.5f) {
      EXPECT_FALSE(moved) << "walker " << i << " vanished in view";
    }
  }
}

}  // namespace
}  // namespace ronda
