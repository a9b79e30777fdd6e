/*
 * Drops ragdolls from templates into a small physics world and checks how they fall, take a push,
 * get removed and get dressed. The tests share one fixture that spawns a body and reads its
 * fastest bone. Time moves only when a test steps the world, so a value read between two calls
 * without a step is untouched by gravity.
 */
#include "game/player/ragdoll.h"

#include <gtest/gtest.h>

#include "engine/anim/human_poses.h"
#include "engine/anim/humanoid.h"
#include "engine/core/transform.h"
#include "engine/physics/body_joint.h"
#include "engine/physics/rigidbody.h"
#include "game/player/player_ragdoll.h"
#include "game/scenes/ragdoll_template.h"
#include "tests/game/player/combat_fixture.h"

namespace ronda::officer_test {
namespace {

struct RagdollWorld : CombatWorld {
  RagdollWorld() : CombatWorld(false) {}
  // Null both when the template yields no object and when that object carries no Ragdoll.
  Ragdoll* Spawn(const std::string& templ, Vector3 at) {
    GameObject* go = world.Instantiate(templ, at);
    return go ? go->GetComponent<Ragdoll>() : nullptr;
  }
  // Takes the fastest bone rather than an average, so a push that moves a single limb still shows.
  static float Speed(const Ragdoll& r) {
    float top = 0;
    for (Rigidbody* rb : r.ragdollBodies) top = std::max(top, Vec3::Magnitude(rb->velocity()));
    return top;
  }
};

TEST(Ragdoll, ElevenJointedBonesThatHoldTogetherAsTheyFall) {
  RagdollWorld rw;
  Ragdoll* r = rw.Spawn(kCriminalRagdollTemplate, {20, 0, 0});
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->ragdollBodies.size(), 11u);
  // One joint fewer than bodies: each bone but the root hangs from one other.
  EXPECT_EQ(r->GetComponentsInChildren<BodyJoint>().size(), 10u);
  rw.Frames(1);
  for (BodyJoint* j : r->GetComponentsInChildren<BodyJoint>()) EXPECT_TRUE(j->IsConnected());
  rw.Run(1.5f);
  // Collapsed on the floor, the head still by the chest.
  auto bone = [&](const char* name) { return r->transform().Find(name); };
  ASSERT_NE(bone("Head"), nullptr);
  EXPECT_LT(bone("Head")->position().y, 1.0f);
  EXPECT_LT(Vec3::Distance(bone("Head")->position(), bone("Chest")->position()), 0.6f);
  EXPECT_LT(Vec3::Distance(bone("LeftLowerLeg")->position(), bone("LeftUpperLeg")->position()),
            0.6f);
}

// A body that dies crouched falls from the crouch, not from standing up.
TEST(Ragdoll, FallsFromThePoseItDiedIn) {
  RagdollWorld rw;
  GameObject* dying = rw.world.CreateGameObject("Dying");
  dying->transform().SetPosition({4, 0, 40});
  HumanoidRig* rig = HumanoidRig::Build(*dying);
  rig->ApplyPose(HumanPoses::Crouch(0, {0, 0}));
  // Copied by value before the spawn, so later poses of the rig cannot shift the reference.
  const Vector3 head = rig->bone(HumanBodyBones::Head)->position();
  GameObject* rd = SpawnRagdoll(*dying, kCriminalRagdollTemplate, Vec3::zero, 5.0f);
  ASSERT_NE(rd, nullptr);
  Transform* ragHead = rd->GetComponent<HumanoidRig>()->bone(HumanBodyBones::Head);
  EXPECT_LT(Vec3::Distance(ragHead->position(), head), 0.01f);
  // Re-posing the dead body must leave the ragdoll behind, which shows that it holds its own copy
  // of the pose. The gap also proves that the crouch differs from standing.
  rig->ApplyPose(HumanPoses::Idle(0));
  EXPECT_GT(Vec3::Distance(ragHead->position(), rig->bone(HumanBodyBones::Head)->position()), 0.2f);
  // no template, no ragdoll
  EXPECT_EQ(SpawnRagdoll(*dying, "Enemy/NoSuchRagdoll", Vec3::zero, 5.0f), nullptr);
}

// The push of AddForce reaches 5 units; a ragdoll 10 units away just falls.
TEST(Ragdoll, TheExplosionPushReachesFiveUnits) {
  struct Case {
    float distance;
    bool pushed;
  };
  for (Case c : {Case{10, false}, Case{1.5f, true}}) {
    SCOPED_TRACE(c.distance);
    RagdollWorld rw;
    Ragdoll* r = rw.Spawn(kCriminalRagdollTemplate, {c.distance, 0, 30});
    ASSERT_NE(r, nullptr);
    rw.Frames(1);
    // The body is already falling after one frame, so the push is judged by the gain in speed.
    float before = RagdollWorld::Speed(*r);
    r->AddForce({0, 1, 30}, 500);
    // One short physics step: ordinary gravity adds about 0.2 in 0.02 s, well under the 0.5
    // allowed to the unpushed body.
    rw.world.Get<PhysicsWorld>().Simulate(0.02f);
    float after = RagdollWorld::Speed(*r);
    if (c.pushed) {
      EXPECT_GT(after, before + 2.0f);
    } else {
      EXPECT_LT(after, before + 0.5f);
    }
  }
}

TEST(Ragdoll, RemovesItselfTwoSecondsAfterThePush) {
  RagdollWorld rw;
  Ragdoll* r = rw.Spawn(kCriminalRagdollTemplate, {0, 0, 10});
  // Held as a Ref because it turns false once the object is destroyed, when the raw pointer could
  // no longer be used.
  Ref<GameObject> go = &r->gameObject();
  rw.Run(3.0f);
  EXPECT_TRUE(go);  // not pushed: stays
  r->AddForce(Vec3::zero, 5);
  // 1.8 s, then 2.2 s in total, brackets the two-second removal.
  rw.Run(1.8f);
  EXPECT_TRUE(go);
  rw.Run(0.4f);
  EXPECT_FALSE(go);
}

TEST(PlayerRagdoll, TheOfficersBodyWearsTheUniformOnce) {
  RagdollWorld rw;
  GameObject* body = rw.world.Instantiate(kOfficerRagdollTemplate, {0, 0, 10});
  ASSERT_NE(body, nullptr);
  rw.Frames(2);
  auto* dress = body->GetComponent<PlayerRagdoll>();
  ASSERT_NE(dress, nullptr);
  std::vector<std::string> worn;
  for (Transform* t : dress->equipBase->children()) worn.push_back(t->gameObject().name());
  // Comparing the whole list also fixes the order and fails on a piece worn twice.
  EXPECT_EQ(worn, (std::vector<std::string>{"EQ-POLANTAS-HAT(Clone)", "EQ-POLANTAS-BELT(Clone)",
                                            "EQ-POLANTAS-VEST(Clone)"}));
}

}  // namespace
}  // namespace ronda::officer_test
