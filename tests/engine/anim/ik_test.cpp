/*
 * Checks two-bone limb solving, the aim constraint and the humanoid skeleton by reading bone
 * transforms back after each operation. The solver tests work on a bare three-joint arm, while the
 * constraint and pose tests build a whole rig on a game object. Expected values come from plain
 * geometry: segment lengths, angles between directions, and bone heights. Order matters within a
 * test, because solving, evaluating and applying a pose change the same transforms that later
 * checks read.
 */
#include "engine/anim/ik.h"

#include <gtest/gtest.h>

#include "engine/anim/human_poses.h"
#include "engine/anim/rig.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "tests/testkit/test_world.h"

namespace ronda {
namespace {

using B = HumanBodyBones;

// A right arm hanging from the shoulder at (0.2, 1.4, 0): 0.3 upper, 0.26 lower.
struct Arm {
  TestWorld tw;
  Transform *upper, *lower, *end;
  Arm() {
    upper = &tw.world.CreateGameObject("Upper")->transform();
    upper->SetPosition({0.2f, 1.4f, 0});
    lower = &tw.world.CreateGameObject("Lower", upper)->transform();
    // Local offsets chain below the shoulder, so the elbow starts at y 1.1 and the hand at 0.84;
    // the straight arm spans 0.56.
    lower->SetLocalPosition({0, -0.3f, 0});
    end = &tw.world.CreateGameObject("Hand", lower)->transform();
    end->SetLocalPosition({0, -0.26f, 0});
  }
  // To the right of, below and behind the shoulder. The shoulder itself is not moved by a solve,
  // so calling this again afterwards gives the same point.
  Vector3 elbowHint() const { return upper->position() + Vector3(0.3f, -0.2f, -0.5f); }
};

TEST(TwoBoneIK, ReachesTargetsWithinReachWithTheElbowTowardTheHint) {
  // These lie about 0.34 to 0.54 from the shoulder, inside the 0.04 (0.3 - 0.26) to 0.56 (0.3 +
  // 0.26) that the two segments can span.
  const Vector3 targets[] = {
      {0.2f, 1.2f, 0.35f}, {0.0f, 1.0f, 0.3f}, {0.45f, 1.5f, 0.2f}, {0.2f, 1.4f, 0.5f}};
  for (Vector3 t : targets) {
    Arm a;
    SolveTwoBoneIK(*a.upper, *a.lower, *a.end, t, a.elbowHint(), 1);
    EXPECT_LT(Vec3::Distance(a.end->position(), t), 1e-3f) << t.x << "," << t.y << "," << t.z;
    // Segment lengths are kept (only rotations change).
    EXPECT_NEAR(Vec3::Distance(a.upper->position(), a.lower->position()), 0.3f, 1e-4f);
    EXPECT_NEAR(Vec3::Distance(a.lower->position(), a.end->position()), 0.26f, 1e-4f);
    // The elbow lies on the hint's side of the shoulder-target line.
    Vector3 axis = Vec3::Normalized(t - a.upper->position());
    // Removing the part along the axis leaves the directions in which elbow and hint stick out
    // sideways; a positive dot product puts them on the same side.
    Vector3 elbow = Vec3::ProjectOnPlane(a.lower->position() - a.upper->position(), axis);
    Vector3 hint = Vec3::ProjectOnPlane(a.elbowHint() - a.upper->position(), axis);
    EXPECT_GT(glm::dot(elbow, hint), 0);
  }
}

TEST(TwoBoneIK, OutOfReachStretchesTowardTheTargetAndWeightZeroChangesNothing) {
  Arm a;
  // 3.0 straight ahead of the shoulder, far beyond the arm's 0.56.
  Vector3 far = {0.2f, 1.4f, 3.0f};
  SolveTwoBoneIK(*a.upper, *a.lower, *a.end, far, a.elbowHint(), 1);
  Vector3 reach = a.end->position() - a.upper->position();
  EXPECT_LT(Vec3::Angle(reach, far - a.upper->position()), 0.5f);
  // Just under the full 0.56, so the arm has to be almost straight.
  EXPECT_GT(Vec3::Magnitude(reach), 0.55f);

  Arm b;
  Vector3 before = b.end->position();
  SolveTwoBoneIK(*b.upper, *b.lower, *b.end, {0, 1, 0.3f}, b.elbowHint(), 0);
  // Compared exactly: weight 0 must not even leave rounding errors behind.
  EXPECT_EQ(b.end->position(), before);
}

TEST(MultiAimConstraint, PointsTheAxisAtTheSourceThenAddsTheOffset) {
  TestWorld tw;
  GameObject* go = tw.world.CreateGameObject("Officer");
  HumanoidRig* rig = HumanoidRig::Build(*go);
  auto* builder = go->AddComponent<RigBuilder>();
  auto* aim = go->AddComponent<MultiAimConstraint>();
  Transform* source = &tw.world.CreateGameObject("Look")->transform();
  source->SetPosition({3, 1.6f, 20});
  aim->data.constrainedObject = rig->bone(B::Head);
  aim->data.sourceObject = source;
  builder->constraints.push_back(aim);

  Transform* head = rig->bone(B::Head);
  builder->Evaluate();
  EXPECT_LT(Vec3::Angle(head->forward(), source->position() - head->position()), 0.1f);

  Quaternion aimed = head->rotation();
  // Puts the head back to its unaimed pose, so the offset is measured from the same start as the
  // first evaluation.
  rig->ApplyPose(HumanPose());
  aim->data.offset = {25, -50, -10};
  builder->Evaluate();
  // The offset is multiplied on the right, so it turns about the axes of the already aimed head
  // and not about the world's.
  EXPECT_LT(Quat::Angle(head->rotation(), aimed * Quat::Euler(25, -50, -10)), 0.1f);

  rig->ApplyPose(HumanPose());
  aim->weight = 0;
  builder->Evaluate();
  EXPECT_LT(Quat::Angle(head->rotation(), go->transform().rotation()), 1e-3f);
}

TEST(HumanoidRig, BuildsAStandingSkeletonAndAppliesPoses) {
  TestWorld tw;
  GameObject* go = tw.world.CreateGameObject("Officer");
  HumanoidRig* rig = HumanoidRig::Build(*go);
  for (int i = 0; i < kHumanBoneCount; ++i) {
    Transform* t = rig->bone(B(i));
    ASSERT_NE(t, nullptr) << i;
    EXPECT_EQ(t->gameObject().name(), HumanBoneName(B(i)));
  }
  EXPECT_EQ(rig->bone(B::LeftHand)->parent(), rig->bone(B::LeftLowerArm));
  EXPECT_NEAR(rig->bone(B::Head)->position().y, 1.57f, 0.01f);
  EXPECT_LT(rig->bone(B::LeftUpperArm)->position().x, 0);  // left is -X
  EXPECT_NEAR(rig->bone(B::LeftFoot)->position().y, 0.07f, 0.01f);

  // The seated pose puts the hips at the cushion; feet go below it.
  rig->ApplyPose(HumanPoses::SeatedCar());
  EXPECT_NEAR(rig->bone(B::Hips)->position().y, HumanPoses::kSeatHipsHeight, 1e-4f);
  EXPECT_GT(rig->bone(B::LeftLowerLeg)->position().z, 0.3f);  // thighs forward
  HumanPose back = rig->CapturePose();
  // Reading the pose back from the bones must give the rotation that was applied.
  EXPECT_LT(Quat::Angle(back[B::LeftUpperLeg], HumanPoses::SeatedCar()[B::LeftUpperLeg]), 1e-3f);

  // Crouching lowers the hips; a forward stride swings the legs apart.
  rig->ApplyPose(HumanPoses::Crouch(0, {0, 0}));
  EXPECT_LT(rig->bone(B::Hips)->position().y, 0.7f);
  rig->ApplyPose(HumanPoses::Run(0.25f));
  float lz = rig->bone(B::LeftFoot)->position().z, rz = rig->bone(B::RightFoot)->position().z;
  EXPECT_GT(lz - rz, 0.3f);
}

}  // namespace
}  // namespace ronda
