#pragma once
// A procedural humanoid skeleton: bones are child Transforms of the character,
// built from a few proportions. In the rest pose every bone's local rotation is
// identity; the character faces +Z, its left is -X, limbs hang straight down
// and the spine points up. A HumanPose holds local rotations relative to that
// rest pose plus an offset of the hips, so poses are plain data that blend.
//
//   HumanoidRig* rig = HumanoidRig::Build(*officer);
//   rig->ApplyPose(HumanPoses::Idle(0.25f));
#include <array>
#include <bitset>

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace ronda {

class GameObject;
class Transform;

enum class HumanBodyBones : int {
  Hips,
  Spine,
  Chest,
  Neck,
  Head,
  LeftShoulder,
  LeftUpperArm,
  LeftLowerArm,
  LeftHand,
  RightShoulder,
  RightUpperArm,
  RightLowerArm,
  RightHand,
  LeftUpperLeg,
  LeftLowerLeg,
  LeftFoot,
  LeftToes,
  RightUpperLeg,
  RightLowerLeg,
  RightFoot,
  RightToes,
  LastBone,
};
inline constexpr int kHumanBoneCount = int(HumanBodyBones::LastBone);

/// Bone name as used for the child objects ("Hips", "LeftUpperArm", ...).
const char* HumanBoneName(HumanBodyBones bone);
/// The bone's parent in the skeleton, or LastBone for the hips.
HumanBodyBones HumanBoneParent(HumanBodyBones bone);

/// Local rotations relative to the rest pose (identity = rest) and an offset
/// added to the hips' rest position (character space).
struct HumanPose {
  std::array<Quaternion, kHumanBoneCount> rotations;
  Vector3 hipsOffset{0, 0, 0};

  HumanPose() { rotations.fill(Quat::identity); }
  Quaternion& operator[](HumanBodyBones b) { return rotations[size_t(b)]; }
  const Quaternion& operator[](HumanBodyBones b) const { return rotations[size_t(b)]; }
  /// Sets a bone to Euler degrees (rest-relative).
  HumanPose& Set(HumanBodyBones b, float x, float y, float z);
  /// Turns a bone further by Euler degrees (applied after what it has).
  HumanPose& Add(HumanBodyBones b, float x, float y, float z);
};

/// Which bones a layer drives.
struct AvatarMask {
  std::bitset<kHumanBoneCount> bones;
  bool hips = true;  // the hips offset
  static AvatarMask All();
  static AvatarMask None();
  /// Chest, neck, head, shoulders, arms and hands.
  static AvatarMask UpperBody();
  bool Has(HumanBodyBones b) const { return bones.test(size_t(b)); }
  AvatarMask& Set(HumanBodyBones b, bool on = true);
};

/// Blends `from` toward `to` by t (0..1) for the bones in `mask`.
void BlendPose(HumanPose& from, const HumanPose& to, float t, const AvatarMask& mask);
/// Adds `delta` (a pose relative to rest) on top of `base`, scaled by `weight`.
void AddPose(HumanPose& base, const HumanPose& delta, float weight, const AvatarMask& mask);

struct HumanoidProportions {
  float height = 1.8f;
  float shoulderWidth = 0.40f;  // between the shoulder joints
  float hipWidth = 0.20f;       // between the hip joints
};

class HumanoidRig : public Component {
 public:
  /// Builds the skeleton under `owner` and adds the rig component to it.
  static HumanoidRig* Build(GameObject& owner, const HumanoidProportions& p = {});

  Transform* bone(HumanBodyBones b) const { return bones_[size_t(b)]; }
  /// Rest local position of a bone (relative to its parent; the hips' to the owner).
  const Vector3& restPosition(HumanBodyBones b) const { return rest_[size_t(b)]; }
  const HumanoidProportions& proportions() const { return proportions_; }
  /// Length of a limb segment: from this bone's joint to its child's joint.
  float SegmentLength(HumanBodyBones b) const;

  /// Added to the hips after every pose: moves the whole body against the
  /// owner's origin, e.g. down onto the floor of a capsule that was reshaped.
  Vector3 bodyOffset{0, 0, 0};

  /// Writes a pose into the bones' local rotations and the hips' position.
  void ApplyPose(const HumanPose& pose);
  /// The pose the bones hold now.
  HumanPose CapturePose() const;

 private:
  std::array<Transform*, kHumanBoneCount> bones_{};
  std::array<Vector3, kHumanBoneCount> rest_{};
  HumanoidProportions proportions_;
};

}  // namespace ronda
