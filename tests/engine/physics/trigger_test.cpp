/*
 * Drives small physics worlds step by step and checks what trigger and collision callbacks report.
 * Recorder components count the callbacks and keep the last one, so most tests set up objects, run
 * a fixed number of steps, then compare the counters on both sides of a pair. Crossing is the
 * shared rig for most of the trigger tests: a kinematic body whose child collider is pushed
 * through a static volume. The collision tests let a box land on a floor, and the layer tests show
 * that ignoring a layer pair, or changing an object's layer, decides whether a contact exists at
 * all.
 */
#include "tests/engine/physics/physics_fixture.h"

namespace ronda::physics_test {
namespace {

/// A static trigger box 2 units wide at the origin and a kinematic ball that
/// a test drives through it along x.
struct Crossing {
  TestWorld tw;
  GameObject* volume;
  Recorder* volumeLog;
  GameObject* car;     // body object
  GameObject* bumper;  // child collider of the body
  Recorder* carLog;
  Recorder* bumperLog;
  Rigidbody* rb;

  Crossing() {
    volume = StaticBox(tw.world, "Volume", {0, 0, 0}, {2, 2, 2});
    volume->GetComponent<BoxCollider>()->SetIsTrigger(true);
    volumeLog = volume->AddComponent<Recorder>();
    car = tw.world.CreateGameObject("Car");
    car->transform().SetPosition({-3, 0, 0});
    rb = car->AddComponent<Rigidbody>();
    // Kinematic, so gravity does not pull the body off the x axis and only Drive moves it.
    rb->SetIsKinematic(true);
    carLog = car->AddComponent<Recorder>();
    bumper = tw.world.CreateGameObject("Bumper", &car->transform());
    bumper->AddComponent<SphereCollider>()->SetRadius(0.25f);
    bumperLog = bumper->AddComponent<Recorder>();
  }
  // Moves 0.1 per step; the ball overlaps the volume while |x| < 1.25.
  void Drive(int steps) {
    for (int i = 0; i < steps; ++i) {
      // One physics step follows each small move, so every position along the way is tested for
      // overlap. A single long jump could pass over the volume.
      rb->MovePosition(rb->position() + Vector3(0.1f, 0, 0));
      Steps(tw, 1);
    }
  }
};

TEST(Trigger, EnterStayExitOncePerStepOnBothSides) {
  Crossing c;
  c.Drive(60);  // from x = -3 to x = 3
  // The volume, the body object and the child that holds the collider must all hear of the same
  // crossing, with equal counts.
  for (Recorder* r : {c.volumeLog, c.carLog, c.bumperLog}) {
    EXPECT_EQ(r->triggerEnter, 1);
    EXPECT_EQ(r->triggerExit, 1);
    // Inside for x in (-1.25, 1.25): 25 positions, the first of them the enter step.
    EXPECT_NEAR(r->triggerStay, 24, 1);
    EXPECT_EQ(r->collisionEnter, 0);
    ASSERT_FALSE(r->log.empty());
    // rfind with position 0 can match only at the start, so this is a prefix test.
    EXPECT_EQ(r->log.front().rfind("enter", 0), 0u);
    EXPECT_EQ(r->log.back().rfind("exit", 0), 0u);
  }
  // The volume is told of the collider's own object, the child, and not of the body that carries
  // it.
  EXPECT_EQ(c.volumeLog->log.front(), "enter Bumper");
  EXPECT_EQ(c.carLog->log.front(), "enter Volume");
  EXPECT_EQ(c.bumperLog->lastOther, c.volume->GetComponent<Collider>());
}

TEST(Trigger, OverlapIsExactNotByBoundingBox) {
  TestWorld tw;
  GameObject* volume = StaticBox(tw.world, "Volume", {0, 0, 0}, {2, 2, 2});
  volume->GetComponent<BoxCollider>()->SetIsTrigger(true);
  auto* log = volume->AddComponent<Recorder>();
  // A ball past the corner: its bounds overlap the box's, the ball does not.
  GameObject* ball = tw.world.CreateGameObject("Ball");
  // The ball's bounds start at 1.6 - 0.8 = 0.8, inside the box's 1.0. The corner at (1, 1) is 0.6
  // * sqrt(2) = 0.85 from the centre, beyond the radius of 0.8.
  ball->transform().SetPosition({1.6f, 1.6f, 0});
  ball->AddComponent<SphereCollider>()->SetRadius(0.8f);
  ball->AddComponent<Rigidbody>()->SetIsKinematic(true);
  Steps(tw, 5);
  EXPECT_EQ(log->triggerEnter, 0);
  // Now the corner is 0.4 * sqrt(2) = 0.57 away, within the radius.
  ball->transform().SetPosition({1.4f, 1.4f, 0});
  Steps(tw, 2);
  EXPECT_EQ(log->triggerEnter, 1);
}

TEST(Trigger, DisablingAColliderEndsItsPairsWithoutExit) {
  Crossing c;
  // 25 steps end at x = -0.5, well inside, and the later 5 steps reach only x = 0. No exit can
  // come from the ball leaving.
  c.Drive(25);
  ASSERT_EQ(c.volumeLog->triggerEnter, 1);
  c.bumper->GetComponent<Collider>()->SetEnabled(false);
  int stays = c.volumeLog->triggerStay;
  c.Drive(5);
  EXPECT_EQ(c.volumeLog->triggerStay, stays);
  EXPECT_EQ(c.volumeLog->triggerExit, 0);
  // Switched on again inside the volume: a fresh enter.
  c.bumper->GetComponent<Collider>()->SetEnabled(true);
  c.Drive(1);
  EXPECT_EQ(c.volumeLog->triggerEnter, 2);
}

TEST(Trigger, DestroyingAnObjectInACallbackIsSafe) {
  struct Destroyer : Component {
    // Destroys the object that owns the other collider while the enter is still being reported.
    // That is the bumper, so the car and its body live on and Drive can keep using rb.
    void OnTriggerEnter(Collider& other) override { world().DestroyImmediate(&other.gameObject()); }
  };
  Crossing c;
  c.volume->AddComponent<Destroyer>();
  // The enter comes at about x = -1.2, after 18 steps, so some 12 more run with the bumper gone.
  c.Drive(30);
  EXPECT_EQ(c.volumeLog->triggerExit, 0);
  // Looked up by name, because c.bumper no longer points to a live object.
  EXPECT_EQ(c.tw.world.Find("Bumper"), nullptr);
  EXPECT_NE(c.tw.world.Find("Car"), nullptr);
}

TEST(Collision, ContactsReportPointsNormalsAndImpulse) {
  TestWorld tw;
  GameObject* floor = Floor(tw.world);
  auto* floorLog = floor->AddComponent<Recorder>();
  Rigidbody* crate = DynamicBox(tw.world, "Crate", {0, 1, 0});
  auto* crateLog = crate->gameObject().AddComponent<Recorder>();
  Steps(tw, 60);
  EXPECT_EQ(crateLog->collisionEnter, 1);
  EXPECT_EQ(floorLog->collisionEnter, 1);
  // The fall of 0.5 takes about 0.32 s, or 16 steps of 0.02 s, which leaves over 40 steps of
  // resting contact.
  EXPECT_GT(crateLog->collisionStay, 30);
  EXPECT_EQ(crateLog->collisionExit, 0);
  // A reference into the recorder, so it shows whatever the latest callback stored. The resting
  // values have to be read before the crate is moved below.
  const Collision& seen = crateLog->lastCollision;
  EXPECT_EQ(seen.gameObject, floor);
  EXPECT_EQ(seen.rigidbody, nullptr);
  ASSERT_GE(seen.contactCount(), 1);
  for (const ContactPoint& p : seen.contacts) {
    EXPECT_NEAR(p.normal.y, 1.0f, 1e-3f);  // from the floor towards the crate
    EXPECT_NEAR(p.point.y, 0.0f, 0.02f);
    EXPECT_EQ(p.thisCollider, crate->gameObject().GetComponent<Collider>());
  }
  // Resting: the floor carries the crate's weight each step.
  EXPECT_NEAR(seen.impulse.y, 9.81f * kStep, 0.05f);
  // Each side gets the impulse that acts on itself, so the floor's points down.
  EXPECT_LT(floorLog->lastCollision.impulse.y, 0.0f);
  EXPECT_EQ(floorLog->lastCollision.rigidbody, crate);

  // Lifts the crate clear of the floor at once. Two steps of falling move it only about a
  // centimetre, so the contact cannot start again.
  crate->SetPosition({0, 5, 0});
  Steps(tw, 2);
  EXPECT_EQ(crateLog->collisionExit, 1);
  EXPECT_EQ(floorLog->collisionExit, 1);
  EXPECT_EQ(crateLog->lastCollision.contactCount(), 0);
}

TEST(Collision, ImpactReportsRelativeVelocity) {
  TestWorld tw;
  Floor(tw.world);
  Rigidbody* crate = DynamicBox(tw.world, "Crate", {0, 0.55f, 0});
  auto* log = crate->gameObject().AddComponent<Recorder>();
  crate->SetVelocity({0, -5, 0});
  // The gap under the crate is 0.05 and it covers 0.1 per step, so it lands within these two
  // steps.
  Steps(tw, 2);
  ASSERT_EQ(log->collisionEnter, 1);
  EXPECT_NEAR(log->log.front().size(), std::string("hit Floor").size(), 0);
  // The floor approaches the crate from below at the crate's speed.
  EXPECT_GT(log->lastCollision.relativeVelocity.y, 4.5f);
}

TEST(LayerMatrix, IgnoredLayersNeitherTouchNorTrigger) {
  TestWorld tw;
  Floor(tw.world, 8);
  Rigidbody* ghost = DynamicBox(tw.world, "Ghost", {0, 1, 0}, {1, 1, 1}, 1, 9);
  Rigidbody* crate = DynamicBox(tw.world, "Crate", {3, 1, 0}, {1, 1, 1}, 1, 0);
  // Spans y from -4 to -2 and x from -2 to 2, right under the ghost, while the crate at x = 3
  // stays clear of it.
  GameObject* volume = StaticBox(tw.world, "Volume", {0, -3, 0}, {4, 2, 4}, 10);
  volume->GetComponent<BoxCollider>()->SetIsTrigger(true);
  auto* volumeLog = volume->AddComponent<Recorder>();
  Physics::IgnoreLayerCollision(8, 9);
  Physics::IgnoreLayerCollision(9, 10);
  // Set as (8, 9) and asked as (9, 8): the order of the layers does not matter.
  EXPECT_TRUE(Physics::GetIgnoreLayerCollision(9, 8));
  EXPECT_FALSE(Physics::GetIgnoreLayerCollision(8, 0));
  Steps(tw, 60);
  // 1.2 s of free fall covers about 7 units, from y = 1 to about -6.
  EXPECT_LT(ghost->transform().position().y, -5.0f);  // fell through floor and volume
  EXPECT_NEAR(crate->transform().position().y, 0.5f, 0.03f);
  EXPECT_EQ(volumeLog->triggerEnter, 0);

  // Allowing the pair again takes effect for objects already touching.
  Rigidbody* second = DynamicBox(tw.world, "Second", {6, 0.5f, 0}, {1, 1, 1}, 1, 9);
  Steps(tw, 1);
  Physics::IgnoreLayerCollision(8, 9, false);
  // Starts 0.1 deep in the floor, so reaching 0.5 again takes a working contact that pushes it
  // out.
  second->transform().SetPosition({6, 0.4f, 0});
  Steps(tw, 30);
  EXPECT_NEAR(second->transform().position().y, 0.5f, 0.05f);
}

TEST(LayerMatrix, ChangingAnObjectsLayerRefilters) {
  TestWorld tw;
  Floor(tw.world, 8);
  Physics::IgnoreLayerCollision(8, 9);
  Rigidbody* crate = DynamicBox(tw.world, "Crate", {0, 0.6f, 0});
  Steps(tw, 20);
  EXPECT_NEAR(crate->transform().position().y, 0.5f, 0.03f);
  // The crate is already resting on the floor, so the existing contact has to be dropped, not just
  // new ones refused. It then falls about 0.8 in 0.4 s.
  crate->gameObject().SetLayer(9);
  Steps(tw, 20);
  EXPECT_LT(crate->transform().position().y, 0.0f);
}

}  // namespace
}  // namespace ronda::physics_test
