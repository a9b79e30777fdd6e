/*
 * Turns a few body proportions into a tree of bone objects and moves pose data in and out of it.
 * One table of names and parents serves both the lookup functions and the rig. Poses are composed
 * as plain data through setting, blending and adding, and no object moves until ApplyPose writes
 * the result. CapturePose reads the same state back, so a pose can go through the rig and return.
 */
#include "engine/anim/humanoid.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"

namespace ronda {

namespace {

using B = HumanBodyBones;

struct BoneDef {
  const char* name;
  B parent;
};

// Indexed by HumanBodyBones, so rows must keep the enum's order. Each parent must also stand above
// its children, because Build looks up the parent's Transform while creating the child.
constexpr BoneDef kBones[kHumanBoneCount] = {
    {"Hips", B::LastBone},
    {"Spine", B::Hips},
    {"Chest", B::Spine},
    {"Neck", B::Chest},
    {"Head", B::Neck},
    {"LeftShoulder", B::Chest},
    {"LeftUpperArm", B::LeftShoulder},
    {"LeftLowerArm", B::LeftUpperArm},
    {"LeftHand", B::LeftLowerArm},
    {"RightShoulder", B::Chest},
    {"RightUpperArm", B::RightShoulder},
    {"RightLowerArm", B::RightUpperArm},
    {"RightHand", B::RightLowerArm},
    {"LeftUpperLeg", B::Hips},
    {"LeftLowerLeg", B::LeftUpperLeg},
    {"LeftFoot", B::LeftLowerLeg},
    {"LeftToes", B::LeftFoot},
    {"RightUpperLeg", B::Hips},
    {"RightLowerLeg", B::RightUpperLeg},
    {"RightFoot", B::RightLowerLeg},
    {"RightToes", B::RightFoot},
};

// q and -q are the same rotation, so b is negated when the dot product is negative to take the
// shorter way round. Normalizing restores the unit length that the linear mix loses.
Quaternion Nlerp(const Quaternion& a, const Quaternion& b, float t) {
  Quaternion bb = glm::dot(a, b) < 0 ? -b : b;
  return glm::normalize(Quaternion(a.w + (bb.w - a.w) * t, a.x + (bb.x - a.x) * t,
                                   a.y + (bb.y - a.y) * t, a.z + (bb.z - a.z) * t));
}

}  // namespace

const char* HumanBoneName(HumanBodyBones bone) {
  int i = int(bone);
  return i >= 0 && i < kHumanBoneCount ? kBones[i].name : "";
}

HumanBodyBones HumanBoneParent(HumanBodyBones bone) {
  int i = int(bone);
  return i >= 0 && i < kHumanBoneCount ? kBones[i].parent : B::LastBone;
}

HumanPose& HumanPose::Set(HumanBodyBones b, float x, float y, float z) {
  (*this)[b] = Quat::Euler(x, y, z);
  return *this;
}

// Multiplying on the right turns the bone about its own, already rotated axes. Normalizing keeps
// rounding errors from building up over repeated calls.
HumanPose& HumanPose::Add(HumanBodyBones b, float x, float y, float z) {
  (*this)[b] = glm::normalize((*this)[b] * Quat::Euler(x, y, z));
  return *this;
}

AvatarMask AvatarMask::All() {
  AvatarMask m;
  m.bones.set();
  return m;
}

AvatarMask AvatarMask::None() {
  AvatarMask m;
  // The hips flag defaults to true, so clearing the bones alone would still let the offset
  // through.
  m.hips = false;
  return m;
}

AvatarMask AvatarMask::UpperBody() {
  AvatarMask m = None();
  for (B b : {B::Chest, B::Neck, B::Head, B::LeftShoulder, B::LeftUpperArm, B::LeftLowerArm,
              B::LeftHand, B::RightShoulder, B::RightUpperArm, B::RightLowerArm, B::RightHand})
    m.Set(b);
  return m;
}

AvatarMask& AvatarMask::Set(HumanBodyBones b, bool on) {
  bones.set(size_t(b), on);
  return *this;
}

// Changes `from` in place; bones outside the mask keep their rotation. A hips offset of y 0
// blended toward -0.4 with t 0.25 ends at -0.1.
void BlendPose(HumanPose& from, const HumanPose& to, float t, const AvatarMask& mask) {
  t = Mathf::Clamp01(t);
  if (t <= 0) return;
  for (int i = 0; i < kHumanBoneCount; ++i)
    if (mask.bones.test(size_t(i)))
      from.rotations[i] = Nlerp(from.rotations[i], to.rotations[i], t);
  if (mask.hips) from.hipsOffset += (to.hipsOffset - from.hipsOffset) * t;
}

void AddPose(HumanPose& base, const HumanPose& delta, float weight, const AvatarMask& mask) {
  weight = Mathf::Clamp01(weight);
  if (weight <= 0) return;
  for (int i = 0; i < kHumanBoneCount; ++i) {
    if (!mask.bones.test(size_t(i))) continue;
    // Weight scales the delta by blending it from identity, so half of a 30 degree turn is 15
    // degrees. It is then applied in the bone's own posed frame.
    Quaternion d = Nlerp(Quat::identity, delta.rotations[i], weight);
    base.rotations[i] = glm::normalize(base.rotations[i] * d);
  }
  if (mask.hips) base.hipsOffset += delta.hipsOffset * weight;
}

HumanoidRig* HumanoidRig::Build(GameObject& owner, const HumanoidProportions& p) {
  World& world = owner.world();
  auto* rig = owner.AddComponent<HumanoidRig>();
  rig->proportions_ = p;
  // The offsets below are for a height of 1.8 and scale with s. The height must be above zero,
  // since the widths are divided by s.
  float s = p.height / 1.8f;
  float arm = p.shoulderWidth * 0.5f;
  float leg = p.hipWidth * 0.5f;
  auto at = [&](B b, float x, float y, float z) { rig->rest_[size_t(b)] = Vector3(x, y, z) * s; };
  at(B::Hips, 0, 0.95f, 0);
  at(B::Spine, 0, 0.10f, 0);
  at(B::Chest, 0, 0.20f, 0);
  at(B::Neck, 0, 0.22f, 0);
  at(B::Head, 0, 0.10f, 0);
  for (int side = 0; side < 2; ++side) {
    float sx = side == 0 ? -1.0f : 1.0f;  // left is -X
    B shoulder = side == 0 ? B::LeftShoulder : B::RightShoulder;
    at(shoulder, 0.04f * sx, 0.18f, 0);
    // Dividing by s cancels the scaling in `at`, so the shoulder width stays as given. With height
    // 0.9 and width 0.4, s is 0.5: the shoulder lies at 0.02 and the upper arm 0.18 further,
    // together 0.2. The +1 to +3 steps rely on the enum listing each limb from the body outward.
    at(B(int(shoulder) + 1), (arm / s - 0.04f) * sx, 0, 0);  // upper arm
    at(B(int(shoulder) + 2), 0, -0.30f, 0);                  // lower arm
    at(B(int(shoulder) + 3), 0, -0.26f, 0);                  // hand
    B upperLeg = side == 0 ? B::LeftUpperLeg : B::RightUpperLeg;
    at(upperLeg, leg / s * sx, -0.06f, 0);
    at(B(int(upperLeg) + 1), 0, -0.42f, 0);      // lower leg
    at(B(int(upperLeg) + 2), 0, -0.40f, 0);      // foot
    at(B(int(upperLeg) + 3), 0, -0.05f, 0.13f);  // toes
  }
  for (int i = 0; i < kHumanBoneCount; ++i) {
    B parent = kBones[i].parent;
    Transform* parentT = parent == B::LastBone ? &owner.transform() : rig->bones_[size_t(parent)];
    GameObject* go = world.CreateGameObject(kBones[i].name, parentT);
    go->transform().SetLocalPosition(rig->rest_[i]);
    rig->bones_[i] = &go->transform();
  }
  return rig;
}

// Takes the first child in table order, so the chest measures to the neck and not to a shoulder.
// Bones without a child, such as hands and toes, give 0.
float HumanoidRig::SegmentLength(HumanBodyBones b) const {
  for (int i = 0; i < kHumanBoneCount; ++i)
    if (kBones[i].parent == b) return Vec3::Magnitude(rest_[i]);
  return 0;
}

void HumanoidRig::ApplyPose(const HumanPose& pose) {
  for (int i = 0; i < kHumanBoneCount; ++i) {
    if (!bones_[i]) continue;
    bones_[i]->SetLocalRotation(pose.rotations[i]);
  }
  // Only the hips are repositioned; the other bones keep the rest offsets from Build, so limb
  // lengths never change here.
  if (Transform* hips = bones_[size_t(B::Hips)])
    hips->SetLocalPosition(rest_[size_t(B::Hips)] + pose.hipsOffset + bodyOffset);
}

HumanPose HumanoidRig::CapturePose() const {
  HumanPose pose;
  for (int i = 0; i < kHumanBoneCount; ++i)
    if (bones_[i]) pose.rotations[i] = bones_[i]->localRotation();
  // Takes off what ApplyPose added, so applying a captured pose again does not shift the body,
  // provided bodyOffset is unchanged in between.
  if (Transform* hips = bones_[size_t(B::Hips)])
    pose.hipsOffset = hips->localPosition() - rest_[size_t(B::Hips)] - bodyOffset;
  return pose;
}

}  // namespace ronda
