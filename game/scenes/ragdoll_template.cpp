#include "game/scenes/ragdoll_template.h"

#include "engine/anim/human_poses.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/physics/body_joint.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "game/player/ragdoll.h"

namespace ronda {

namespace {

using B = HumanBodyBones;

struct BonePart {
  B bone;
  B parent;  // the body it hangs on (LastBone: none)
  float radius;
  float mass;
  float swing, twist;
};

// Masses roughly as a 75 kg adult's.
constexpr BonePart kParts[] = {
    {B::Hips, B::LastBone, 0.12f, 12, 0, 0},
    {B::Chest, B::Hips, 0.14f, 16, 25, 20},
    {B::Head, B::Chest, 0.12f, 5, 40, 45},
    {B::LeftUpperArm, B::Chest, 0.055f, 2.5f, 80, 30},
    {B::LeftLowerArm, B::LeftUpperArm, 0.045f, 1.8f, 70, 10},
    {B::RightUpperArm, B::Chest, 0.055f, 2.5f, 80, 30},
    {B::RightLowerArm, B::RightUpperArm, 0.045f, 1.8f, 70, 10},
    {B::LeftUpperLeg, B::Hips, 0.075f, 8, 55, 15},
    {B::LeftLowerLeg, B::LeftUpperLeg, 0.06f, 4, 60, 5},
    {B::RightUpperLeg, B::Hips, 0.075f, 8, 55, 15},
    {B::RightLowerLeg, B::RightUpperLeg, 0.06f, 4, 60, 5},
};

bool IsLimb(B b) { return b != B::Hips && b != B::Chest && b != B::Head; }

}  // namespace

GameObject* BuildHumanRagdoll(World& world, const std::string& name,
                              const std::function<void(HumanoidRig&)>& dress, float height) {
  World::BuildScope scope(world);
  GameObject* root = world.CreateGameObject(name);
  HumanoidProportions p;
  p.height = height;
  HumanoidRig* rig = HumanoidRig::Build(*root, p);
  if (dress) dress(*rig);
  rig->ApplyPose(HumanPoses::Idle(0));
  const float scale = height / 1.8f;

  // Every jointed bone hangs straight under the root, so no body moves
  // another through the hierarchy; the bones without bodies (spine, neck,
  // hands, feet) stay with their parents.
  Rigidbody* bodies[kHumanBoneCount] = {};
  for (const BonePart& part : kParts) {
    Transform* t = rig->bone(part.bone);
    GameObject& go = t->gameObject();
    go.SetLayer(2);
    float len = rig->SegmentLength(part.bone);
    if (part.bone == B::Hips) {
      auto* box = go.AddComponent<BoxCollider>();
      box->SetSize(Vector3(0.32f, 0.2f, 0.2f) * scale);
      box->SetCenter(Vector3(0, 0.02f, 0) * scale);
    } else if (part.bone == B::Chest) {
      auto* box = go.AddComponent<BoxCollider>();
      box->SetSize(Vector3(0.36f, 0.34f, 0.22f) * scale);
      box->SetCenter(Vector3(0, 0.1f, 0) * scale);
    } else if (part.bone == B::Head) {
      auto* sphere = go.AddComponent<SphereCollider>();
      sphere->SetRadius(part.radius * scale);
      sphere->SetCenter(Vector3(0, 0.1f, 0) * scale);
    } else {
      // Lower limbs reach on over the hand or foot.
      bool lower = part.bone == B::LeftLowerArm || part.bone == B::RightLowerArm ||
                   part.bone == B::LeftLowerLeg || part.bone == B::RightLowerLeg;
      float reach = len + (lower ? 0.12f * scale : 0.0f);
      auto* cap = go.AddComponent<CapsuleCollider>();
      cap->SetRadius(part.radius * scale);
      cap->SetHeight(reach + part.radius * scale);
      cap->SetCenter({0, -reach * 0.5f, 0});
    }
    auto* rb = go.AddComponent<Rigidbody>();
    rb->SetMass(part.mass * scale);
    rb->SetDrag(0.05f);
    rb->SetAngularDrag(0.5f);
    bodies[int(part.bone)] = rb;
  }
  for (const BonePart& part : kParts) {
    Transform* t = rig->bone(part.bone);
    if (part.parent == B::LastBone) {
      t->SetParent(&root->transform(), true);
      continue;
    }
    // The joint sits where the bone meets its skeleton parent (for the chest
    // the bottom of the spine, for the head the bottom of the neck).
    Vector3 pivot = t->position();
    if (part.bone == B::Chest) pivot = rig->bone(B::Spine)->position();
    if (part.bone == B::Head) pivot = rig->bone(B::Neck)->position();
    t->SetParent(&root->transform(), true);
    auto* joint = t->gameObject().AddComponent<BodyJoint>();
    joint->SetConnectedBody(bodies[int(part.parent)]);
    joint->anchor = t->InverseTransformPoint(pivot);
    joint->axis = IsLimb(part.bone) ? Vec3::down : Vec3::up;
    joint->swingLimit = part.swing;
    joint->twistLimit = part.twist;
  }
  // A slight backward sway, so the body folds instead of balancing on its legs.
  bodies[int(B::Chest)]->SetVelocity({0, 0, -1.2f});
  bodies[int(B::Head)]->SetVelocity({0, 0, -1.6f});
  root->AddComponent<Ragdoll>();
  return root;
}

}  // namespace ronda
