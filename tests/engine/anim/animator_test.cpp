/*
 * Checks the animator from the outside: each test builds a controller in code, steps a small world
 * frame by frame and reads the resulting bone angles, state names or callbacks. Rig supplies the
 * world, a humanoid and an empty controller, which a test fills with parameters, layers and states
 * before it calls Start. The clips mostly hold one bone at a fixed angle, so the angle read back
 * tells which state plays and how strongly it is blended. Components on the same object record
 * events and IK passes or set IK goals. The 2D blend weights are also tested directly, without a
 * world.
 */
#include "engine/anim/animator.h"

#include <gtest/gtest.h>

#include "engine/anim/human_poses.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "tests/testkit/test_world.h"

namespace ronda {
namespace {

using B = HumanBodyBones;
using PT = AnimatorControllerParameterType;

// A clip that holds one bone at a fixed angle about X (easy to recognise).
AnimationClipPtr HoldClip(const std::string& name, B bone, float degrees, float length = 1.0f,
                          bool loop = true, std::vector<AnimationEvent> events = {}) {
  auto c = std::make_shared<AnimationClip>();
  c->name = name;
  c->length = length;
  c->loop = loop;
  c->events = std::move(events);
  // The time is ignored, so the pose is the same at every point of the clip and a test needn't
  // know the exact phase. Bone and angle are captured by value because the clip outlives this
  // call.
  c->sample = [bone, degrees](float) {
    HumanPose p;
    p.Set(bone, degrees, 0, 0);
    return p;
  };
  return c;
}

// Folds the Euler angle into -180 to 180, so that a bone bent by -30 degrees, which may read as
// 330, compares as -30.
float AngleX(Transform* t) {
  float x = t->localEulerAngles().x;
  return x > 180 ? x - 360 : x;
}

// Keeps the animation events and IK passes in the order they arrive, so tests can check both their
// number and their sequence.
struct Recorder : Component, IAnimationEventReceiver {
  std::vector<std::string> events;
  std::vector<int> ikLayers;
  void OnAnimationEvent(const std::string& name) override { events.push_back(name); }
  void OnAnimatorIK(int layer) override { ikLayers.push_back(layer); }
};

// The raw pointers refer to objects in the test world and are not freed here.
struct Rig {
  TestWorld tw;
  GameObject* go;
  HumanoidRig* rig;
  Animator* anim;
  Recorder* rec;
  std::shared_ptr<AnimatorController> ctl = std::make_shared<AnimatorController>();

  Rig() {
    World::BuildScope scope(tw.world);
    go = tw.world.CreateGameObject("Officer");
    rig = HumanoidRig::Build(*go);
    anim = go->AddComponent<Animator>();
    rec = go->AddComponent<Recorder>();
  }
  // Hands over the controller. Call it after the layers and states are added and before the first
  // frame.
  void Start() { anim->SetController(ctl); }
  float Bone(B b) const { return AngleX(rig->bone(b)); }
  void Frames(int n) { tw.Frames(n); }
};

TEST(Animator, ParametersKeepTheirTypeAndIgnoreUnknownNames) {
  Rig r;
  // AddParameter returns the new parameter, so its default can be set in place. The defaults must
  // show up once the controller is set.
  r.ctl->AddParameter("speed", PT::Float).defaultFloat = 0.5f;
  r.ctl->AddParameter("gear", PT::Int);
  r.ctl->AddParameter("isAiming", PT::Bool).defaultBool = true;
  r.ctl->AddParameter("fire", PT::Trigger);
  r.ctl->AddLayer("Base").AddState("Idle");
  r.Start();
  EXPECT_FLOAT_EQ(r.anim->GetFloat("speed"), 0.5f);
  EXPECT_TRUE(r.anim->GetBool("isAiming"));
  r.anim->SetFloat("speed", 2);
  r.anim->SetInteger("gear", 3);
  r.anim->SetBool("isAiming", false);
  r.anim->SetTrigger("fire");
  r.anim->SetFloat("nope", 9);
  EXPECT_FLOAT_EQ(r.anim->GetFloat("speed"), 2);
  EXPECT_EQ(r.anim->GetInteger("gear"), 3);
  EXPECT_FALSE(r.anim->GetBool("isAiming"));
  // A trigger that is set reads as true through GetBool until it is consumed or reset.
  EXPECT_TRUE(r.anim->GetBool("fire"));
  EXPECT_FALSE(r.anim->HasParameter("nope"));
  EXPECT_FLOAT_EQ(r.anim->GetFloat("nope"), 0);
  r.anim->ResetTrigger("fire");
  EXPECT_FALSE(r.anim->GetBool("fire"));
}

// Any-state transitions are tried in the order they were added, and the first whose conditions
// hold wins. With both flags set Drive beats Jump, because it was added first.
TEST(Animator, AnyStateTransitionsActAsAPriorityList) {
  Rig r;
  r.ctl->AddParameter("isEnterCar", PT::Bool);
  r.ctl->AddParameter("isJumping", PT::Bool);
  auto& base = r.ctl->AddLayer("Base");
  base.AddState("Locomotion", Motion::Clip(HoldClip("loco", B::Spine, 0)));
  base.AddState("Drive", Motion::Clip(HoldClip("drive", B::Spine, 30)));
  base.AddState("Jump", Motion::Clip(HoldClip("jump", B::Spine, -30)));
  base.AddAnyStateTransition("Drive").If("isEnterCar").Duration(0);
  base.AddAnyStateTransition("Jump").If("isJumping").Duration(0);
  // Without a condition this one always qualifies, so it must come last, as the fallback when
  // neither flag is set.
  base.AddAnyStateTransition("Locomotion").Duration(0);
  r.Start();

  struct Case {
    bool car, jump;
    const char* state;
    float spine;
  };
  // The last case repeats the first, to show that the way back from Drive works as well.
  for (Case c : {Case{false, false, "Locomotion", 0}, Case{false, true, "Jump", -30},
                 Case{true, true, "Drive", 30}, Case{true, false, "Drive", 30},
                 Case{false, false, "Locomotion", 0}}) {
    r.anim->SetBool("isEnterCar", c.car);
    r.anim->SetBool("isJumping", c.jump);
    r.Frames(2);
    EXPECT_EQ(r.anim->GetCurrentAnimatorStateInfo(0).name, c.state) << c.car << c.jump;
    EXPECT_NEAR(r.Bone(B::Spine), c.spine, 0.01f) << c.state;
  }
}

TEST(Animator, CrossFadeBlendsOverItsDurationAndTriggersAreConsumed) {
  Rig r;
  r.ctl->AddParameter("go", PT::Trigger);
  auto& base = r.ctl->AddLayer("Base");
  base.AddState("A", Motion::Clip(HoldClip("a", B::Spine, 0)));
  base.AddState("B", Motion::Clip(HoldClip("b", B::Spine, 40)));
  // states[0] is A, the first state added and the one the layer starts in.
  base.states[0].AddTransition("B").If("go").Duration(0.3f);
  r.Start();
  r.Frames(1);
  r.anim->SetTrigger("go");
  r.Frames(1);  // the fade starts
  EXPECT_TRUE(r.anim->IsInTransition(0));
  // Starting the fade uses up the trigger, so it can't fire a second transition.
  EXPECT_FALSE(r.anim->GetBool("go"));
  EXPECT_EQ(r.anim->GetNextAnimatorStateInfo(0).name, "B");
  r.Frames(4);  // 4/30 s into a 0.3 s fade
  float mid = r.Bone(B::Spine);
  // An even fade would be at about 0.44 of 40 degrees here, roughly 18. The wide bounds only ask
  // for a real mixture of both clips and leave the shape of the curve open.
  EXPECT_GT(mid, 5);
  EXPECT_LT(mid, 35);
  // Ten frames after the start make 0.33 s, just past the 0.3 s fade.
  r.Frames(6);
  EXPECT_FALSE(r.anim->IsInTransition(0));
  EXPECT_EQ(r.anim->GetCurrentAnimatorStateInfo(0).name, "B");
  EXPECT_NEAR(r.Bone(B::Spine), 40, 0.01f);
}

TEST(Animator, ExitTimeWaitsForTheClipToEnd) {
  Rig r;
  auto& base = r.ctl->AddLayer("Base");
  base.AddState("Shot", Motion::Clip(HoldClip("shot", B::Spine, 10, 0.5f, false)));
  base.AddState("Rest", Motion::Clip(HoldClip("rest", B::Spine, 0)));
  // Exit time counts in clip lengths: 1.0 of a 0.5 s clip is 0.5 s. The checks at 0.4 s and 0.6 s
  // lie on either side of it, and no condition is needed.
  base.states[0].AddTransition("Rest").ExitTime(1.0f).Duration(0);
  r.Start();
  r.tw.Run(0.4f);
  EXPECT_EQ(r.anim->GetCurrentAnimatorStateInfo(0).name, "Shot");
  r.tw.Run(0.2f);
  EXPECT_EQ(r.anim->GetCurrentAnimatorStateInfo(0).name, "Rest");
}

TEST(Animator, OverrideLayerDrivesOnlyItsMaskByItsWeight) {
  Rig r;
  auto& base = r.ctl->AddLayer("Base");
  // Built by hand because HoldClip can set only one bone, and this test needs one inside the upper
  // layer's mask and one outside it.
  base.AddState("Base", Motion::Clip(std::make_shared<AnimationClip>(AnimationClip{
                            "base",
                            1,
                            true,
                            [](float) {
                              HumanPose p;
                              p.Set(B::Spine, 20, 0, 0).Set(B::RightUpperArm, 20, 0, 0);
                              return p;
                            },
                            {}})));
  auto& upper = r.ctl->AddLayer("Upper");
  upper.mask = AvatarMask::None().Set(B::RightUpperArm);
  upper.AddState("Empty");
  upper.AddState("Recoil", Motion::Clip(HoldClip("recoil", B::RightUpperArm, -60, 0.25f, false)));
  r.Start();
  r.Frames(1);
  EXPECT_NEAR(r.Bone(B::RightUpperArm), 20, 0.01f);  // an empty state leaves the layer out

  // Play jumps straight to the state on layer 1, at normalized time 0 and without a fade. The new
  // state is reported at once, before another frame runs.
  r.anim->Play("Recoil", 1, 0);
  EXPECT_EQ(r.anim->GetCurrentAnimatorStateInfo(1).name, "Recoil");
  r.Frames(1);
  EXPECT_NEAR(r.Bone(B::RightUpperArm), -60, 0.01f);
  EXPECT_NEAR(r.Bone(B::Spine), 20, 0.01f);  // outside the mask
  // One frame of 1/30 s in a 0.25 s clip is about 0.133 of its length.
  EXPECT_NEAR(r.anim->GetCurrentAnimatorStateInfo(1).normalizedTime, (1 / 30.0f) / 0.25f, 1e-4f);

  r.anim->SetLayerWeight(1, 0.5f);
  r.Frames(1);
  // Half of the base's 20 degrees plus half of the recoil's -60 gives -20.
  EXPECT_NEAR(r.Bone(B::RightUpperArm), -20, 0.5f);
  r.anim->SetLayerWeight(0, 0.0f);  // the base layer always counts fully
  EXPECT_FLOAT_EQ(r.anim->GetLayerWeight(0), 1.0f);
}

// Only "vertical" is moved; "horizontal" stays at 0, on the line through the three samples. A
// value of 0.5 lies halfway between idle at 0 and forward at 30, hence 15 degrees.
TEST(Animator, BlendTreeFollowsItsParameters) {
  Rig r;
  r.ctl->AddParameter("horizontal", PT::Float);
  r.ctl->AddParameter("vertical", PT::Float);
  auto& base = r.ctl->AddLayer("Base");
  base.AddState("Move",
                Motion::BlendTree2D("horizontal", "vertical",
                                    {{{0, 0}, Motion::Clip(HoldClip("idle", B::Spine, 0))},
                                     {{0, 1}, Motion::Clip(HoldClip("fwd", B::Spine, 30))},
                                     {{0, -1}, Motion::Clip(HoldClip("back", B::Spine, -30))}}));
  r.Start();
  for (auto [v, spine] : {std::pair{0.0f, 0.0f}, {1.0f, 30.0f}, {-1.0f, -30.0f}, {0.5f, 15.0f}}) {
    r.anim->SetFloat("vertical", v);
    r.Frames(1);
    EXPECT_NEAR(r.Bone(B::Spine), spine, 0.2f) << v;
  }
}

TEST(BlendWeights2D, SumToOneAndHitSamplePointsExactly) {
  std::vector<Vector2> pts = {{0, 0}, {0, 1}, {1, 0}, {0, -1}, {-1, 0}};
  // Besides a sample point and two points between samples, this tries (2, 2), far outside them,
  // where the weights must still be non-negative and sum to one.
  for (Vector2 p : {Vector2(0, 0), Vector2(0.7f, 0.7f), Vector2(-0.3f, 0.1f), Vector2(2, 2)}) {
    auto w = BlendWeights2D(pts, p);
    float sum = 0;
    for (float x : w) {
      EXPECT_GE(x, 0);
      sum += x;
    }
    EXPECT_NEAR(sum, 1, 1e-5f);
  }
  for (size_t i = 0; i < pts.size(); ++i) {
    auto w = BlendWeights2D(pts, pts[i]);
    // The weights sum to one and none is negative, so a weight near 1 here leaves almost nothing
    // for the other samples.
    EXPECT_NEAR(w[i], 1, 1e-5f) << i;
  }
  auto half = BlendWeights2D({{0, 0}, {0, 1}}, {0, 0.5f});
  EXPECT_NEAR(half[0], 0.5f, 1e-5f);
  EXPECT_NEAR(half[1], 0.5f, 1e-5f);
}

TEST(Animator, ClipEventsFireOncePerCycleIncludingAtTheStart) {
  Rig r;
  auto& base = r.ctl->AddLayer("Base");
  // Event times are fractions of the clip: 0.5 of a 0.5 s clip is 0.25 s.
  base.AddState("Run", Motion::Clip(HoldClip("run", B::Spine, 0, 0.5f, true,
                                             {{0.0f, "Step"}, {0.5f, "Step"}})));
  r.Start();
  // 29 frames are 0.97 s. One more would reach 1.0 s, where the third cycle starts and a fifth
  // step would be due.
  r.Frames(29);  // just short of two cycles: steps at 0, 0.25, 0.5, 0.75 s
  EXPECT_EQ(r.rec->events.size(), 4u);
  for (const auto& e : r.rec->events) EXPECT_EQ(e, "Step");
}

TEST(Animator, IKPassRunsForLayersThatAskForIt) {
  Rig r;
  auto& base = r.ctl->AddLayer("Base");
  base.iKPass = true;
  base.AddState("Idle");
  auto& top = r.ctl->AddLayer("Top");
  top.AddState("Idle");
  auto& third = r.ctl->AddLayer("Third");
  third.iKPass = true;
  third.AddState("Idle");
  r.Start();
  r.Frames(2);
  // Two frames give two rounds, each in layer order. Layer 1 did not ask for a pass and is
  // skipped.
  EXPECT_EQ(r.rec->ikLayers, (std::vector<int>{0, 2, 0, 2}));
  r.anim->SetEnabled(false);
  // A disabled animator runs no IK pass, so the count stays at 4.
  r.Frames(2);
  EXPECT_EQ(r.rec->ikLayers.size(), 4u);
}

// An IK pass that puts both hands on fixed points.
struct HandsOn : Component {
  // Targets in world space; the test compares them with the bones' world positions.
  Vector3 left, right;
  float weight = 1;
  void OnAnimatorIK(int) override {
    // The goals go to the animator on the same object. Only the right hand gets a rotation, so the
    // left keeps its turn free of any goal.
    auto* a = GetComponent<Animator>();
    a->SetIKPositionWeight(AvatarIKGoal::LeftHand, weight);
    a->SetIKPositionWeight(AvatarIKGoal::RightHand, weight);
    a->SetIKRotationWeight(AvatarIKGoal::RightHand, weight);
    a->SetIKPosition(AvatarIKGoal::LeftHand, left);
    a->SetIKPosition(AvatarIKGoal::RightHand, right);
    a->SetIKRotation(AvatarIKGoal::RightHand, Quat::Euler(-90, 0, 0));
  }
};

TEST(Animator, IKGoalsPutTheHandsOnTheirTargetsAndKeepTheirWeights) {
  Rig r;
  auto* hands = r.go->AddComponent<HandsOn>();
  // With weight 0 the first frame shows the plain seated pose. The targets are then measured from
  // the shoulders in that pose, which keeps them within reach.
  hands->weight = 0;
  auto& base = r.ctl->AddLayer("Base");
  // Without this flag the layer gets no IK pass and HandsOn is never called.
  base.iKPass = true;
  base.AddState("Seated",
                Motion::Clip(std::make_shared<AnimationClip>(AnimationClip{
                    "seat", 1, true, [](float) { return HumanPoses::SeatedCar(); }, {}})));
  r.Start();
  r.Frames(1);
  // Points in front of the seated shoulders, within reach.
  hands->left = r.rig->bone(B::LeftUpperArm)->position() + Vector3(0.1f, 0.05f, 0.4f);
  hands->right = r.rig->bone(B::RightUpperArm)->position() + Vector3(-0.05f, -0.1f, 0.35f);
  hands->weight = 1;
  r.Frames(1);
  Transform* lh = r.rig->bone(B::LeftHand);
  Transform* rh = r.rig->bone(B::RightHand);
  EXPECT_LT(Vec3::Distance(lh->position(), hands->left), 1e-3f);
  EXPECT_LT(Vec3::Distance(rh->position(), hands->right), 1e-3f);
  EXPECT_LT(Quat::Angle(rh->rotation(), Quat::Euler(-90, 0, 0)), 0.1f);

  // Weights stay as last set: a pass that sets nothing keeps the hands placed.
  hands->SetEnabled(false);
  r.Frames(1);
  EXPECT_LT(Vec3::Distance(lh->position(), hands->left), 1e-3f);
  EXPECT_FLOAT_EQ(r.anim->GetIKPositionWeight(AvatarIKGoal::LeftHand), 1);
  // HandsOn is disabled by now, so nothing sets the weight back to 1 and the hand must return to
  // the clip's pose, away from the target.
  r.anim->SetIKPositionWeight(AvatarIKGoal::LeftHand, 0);
  r.Frames(1);
  EXPECT_GT(Vec3::Distance(lh->position(), hands->left), 0.05f);
}

TEST(Animator, LookAtTurnsTheHeadWithinItsClamp) {
  Rig r;
  r.ctl->AddLayer("Base").AddState("Idle");
  r.Start();
  // The offset lies 45 degrees to the side and about 10 degrees up, so the head has to both turn
  // and tilt.
  Vector3 target = r.rig->bone(B::Head)->position() + Vector3(2, 0.5f, 2);
  r.anim->SetLookAtPosition(target);
  // The last argument is the clamp; at 0 it does not hold the head back from this target.
  r.anim->SetLookAtWeight(1, 0, 1, 0, 0);
  r.Frames(1);
  Transform* head = r.rig->bone(B::Head);
  EXPECT_LT(Vec3::Angle(head->forward(), target - head->position()), 0.5f);
  // Behind him: a clamp of 0.5 allows at most 90 degrees.
  r.anim->SetLookAtPosition(head->position() + Vector3(0, 0, -5));
  r.anim->SetLookAtWeight(1, 0, 1, 0, 0.5f);
  r.Frames(1);
  // The target is 180 degrees from world forward, the way the figure faces, so the head must stop
  // at the clamp's limit of 90.
  EXPECT_NEAR(Vec3::Angle(head->forward(), Vec3::forward), 90, 0.5f);
}

TEST(AnimationSystem, EvaluatesOnlyActiveAnimators) {
  Rig r;
  r.ctl->AddLayer("Base").AddState("Lean", Motion::Clip(HoldClip("lean", B::Spine, 25)));
  r.Start();
  EXPECT_EQ(r.tw.world.Get<AnimationSystem>().count(), 1u);
  // Switched off before the first frame, so the clip has never been applied and the spine must
  // still be at 0.
  r.go->SetActive(false);
  r.Frames(1);
  EXPECT_NEAR(r.Bone(B::Spine), 0, 1e-3f);
  EXPECT_EQ(r.tw.world.Get<AnimationSystem>().count(), 0u);
  // Activating the object registers its animator again, and a single frame is enough to reach the
  // full 25 degrees.
  r.go->SetActive(true);
  r.Frames(1);
  EXPECT_NEAR(r.Bone(B::Spine), 25, 0.01f);
}

}  // namespace
}  // namespace ronda
