#include "engine/anim/human_poses.h"

#include <cmath>

namespace ronda::HumanPoses {

namespace {

using B = HumanBodyBones;
constexpr float kTau = 6.2831853f;

// Rotations are rest-relative Euler degrees. For a bone hanging down, -x
// swings it forward and +x back; for the left limbs -z swings outward, for
// the right ones +z. For bones pointing up, +x leans forward.

void Arms(HumanPose& p, float lx, float lz, float lElbow, float rx, float rz, float rElbow) {
  p.Set(B::LeftUpperArm, lx, 0, lz).Set(B::LeftLowerArm, lElbow, 0, 0);
  p.Set(B::RightUpperArm, rx, 0, rz).Set(B::RightLowerArm, rElbow, 0, 0);
}

// Arms holding the pistol out in front, the left hand under the right.
void PistolArms(HumanPose& p) {
  p.Set(B::RightUpperArm, -84, -14, 0).Set(B::RightLowerArm, -6, 0, 0).Set(B::RightHand, 0, 0, 0);
  p.Set(B::LeftUpperArm, -76, 38, 0).Set(B::LeftLowerArm, -28, 0, 0).Set(B::LeftHand, 0, 0, 0);
  p.Set(B::Chest, 0, 8, 0);
}

}  // namespace

HumanPose Idle(float phase) {
  float s = std::sin(kTau * phase);
  HumanPose p;
  p.Set(B::Spine, 1.2f * s, 0, 0).Set(B::Chest, 0.8f * s, 0, 0);
  p.Set(B::Head, -0.6f * s, 3.0f * std::sin(kTau * phase * 0.5f), 0);
  Arms(p, 2, -7, -10, 2, 7, -10);
  p.hipsOffset = {0, -0.005f * (0.5f + 0.5f * s), 0};
  return p;
}

HumanPose Stride(float phase, Vector2 dir, float pace) {
  pace = Mathf::Clamp01(pace);
  float len = std::sqrt(dir.x * dir.x + dir.y * dir.y);
  float f = len > 1e-4f ? dir.y / len : 0;
  float r = len > 1e-4f ? dir.x / len : 0;
  if (len <= 1e-4f) pace = 0;
  float s = std::sin(kTau * phase), c = std::cos(kTau * phase);
  float swing = 50.0f * pace;
  float knee = pace > 0 ? 30.0f + 60.0f * pace : 5.0f;  // deepest knee bend of the swing
  HumanPose p;
  // Legs: forward swing (x) and side steps (z) alternate between the legs.
  p.Set(B::LeftUpperLeg, -swing * s * f, 0, 0.6f * swing * s * r);
  p.Set(B::RightUpperLeg, swing * s * f, 0, -0.6f * swing * s * r);
  float lk = 5.0f + (knee - 5.0f) * std::max(0.0f, c);
  float rk = 5.0f + (knee - 5.0f) * std::max(0.0f, -c);
  p.Set(B::LeftLowerLeg, lk, 0, 0).Set(B::RightLowerLeg, rk, 0, 0);
  p.Set(B::LeftFoot, -0.3f * lk, 0, 0).Set(B::RightFoot, -0.3f * rk, 0, 0);
  // Arms swing against the legs.
  float arm = 0.8f * swing * (std::fabs(f) + 0.3f * std::fabs(r));
  float elbow = -(15.0f + 60.0f * pace);
  Arms(p, arm * s * (f >= 0 ? 1.0f : -1.0f), -6, elbow, -arm * s * (f >= 0 ? 1.0f : -1.0f), 6,
       elbow);
  p.Set(B::Spine, 12.0f * pace * f, 6.0f * pace * s * f, 0);
  p.Set(B::Chest, 2.0f * pace, -8.0f * pace * s, 0);
  p.Set(B::Hips, 0, 6.0f * pace * s * f, 0);
  p.hipsOffset = {0, -0.04f * pace * (0.5f + 0.5f * std::cos(2.0f * kTau * phase)), 0};
  return p;
}

HumanPose Crouch(float phase, Vector2 dir) {
  HumanPose p;
  p.Set(B::LeftUpperLeg, -75, 0, -6).Set(B::RightUpperLeg, -75, 0, 6);
  p.Set(B::LeftLowerLeg, 115, 0, 0).Set(B::RightLowerLeg, 115, 0, 0);
  p.Set(B::LeftFoot, -40, 0, 0).Set(B::RightFoot, -40, 0, 0);
  p.Set(B::Spine, 25, 0, 0).Set(B::Head, -15, 0, 0);
  Arms(p, -25, -10, -45, -25, 10, -45);
  p.hipsOffset = {0, -0.41f, 0};
  float len = std::sqrt(dir.x * dir.x + dir.y * dir.y);
  if (len > 1e-4f) {
    HumanPose step = Stride(phase, dir, 0.35f);
    step.hipsOffset.y *= 0.5f;
    AvatarMask legs = AvatarMask::None();
    for (B b : {B::LeftUpperLeg, B::RightUpperLeg, B::LeftLowerLeg, B::RightLowerLeg, B::Hips})
      legs.Set(b);
    legs.hips = true;
    AddPose(p, step, 1.0f, legs);
  }
  return p;
}

HumanPose Jump(float phase) {
  float s = std::sin(kTau * phase);
  HumanPose p;
  p.Set(B::LeftUpperLeg, -35 - 5 * s, 0, -4).Set(B::RightUpperLeg, -50 + 5 * s, 0, 4);
  p.Set(B::LeftLowerLeg, 60, 0, 0).Set(B::RightLowerLeg, 80, 0, 0);
  p.Set(B::LeftFoot, -15, 0, 0).Set(B::RightFoot, -20, 0, 0);
  // Arms forward and a little out for balance, elbows bent: raised straight
  // out to the sides they read as the rig's rest pose.
  Arms(p, -38 - 4 * s, -22, -55, -38 + 4 * s, 22, -55);
  p.Set(B::Spine, 8, 0, 0).Set(B::Head, -4, 0, 0);
  return p;
}

HumanPose Aim(float phase, Vector2 dir, bool crouched) {
  float len = std::sqrt(dir.x * dir.x + dir.y * dir.y);
  HumanPose p =
      crouched ? Crouch(phase, dir) : (len > 1e-4f ? Stride(phase, dir, 1.0f) : Idle(phase));
  PistolArms(p);
  p.Set(B::Head, 4, 0, 0);
  return p;
}

HumanPose PistolRecoil(float phase) {
  phase = Mathf::Clamp01(phase);
  float kick = phase < 0.2f ? phase / 0.2f : 1.0f - (phase - 0.2f) / 0.8f;
  HumanPose p = Aim(0);
  p.Add(B::RightUpperArm, -12 * kick, 0, 0).Add(B::RightLowerArm, -18 * kick, 0, 0);
  p.Add(B::LeftUpperArm, -10 * kick, 0, 0).Add(B::LeftLowerArm, -14 * kick, 0, 0);
  p.Add(B::Chest, -4 * kick, 0, 0).Add(B::Head, -3 * kick, 0, 0);
  return p;
}

HumanPose TrafficDirecting(float phase) {
  float wave = 0.5f + 0.5f * std::sin(kTau * phase);
  HumanPose p = Idle(phase);
  // Left: upper arm forward, forearm up, palm out.
  p.Set(B::LeftUpperArm, -88, 0, -6).Set(B::LeftLowerArm, -80, 0, 0).Set(B::LeftHand, -70, 0, 0);
  // Right: raised to the side and swept forward and back.
  p.Set(B::RightUpperArm, 0, -60 * wave, 85).Set(B::RightLowerArm, -40 * wave, 0, 0);
  p.Set(B::Head, 0, 10 + 20 * wave, 0).Set(B::Chest, 0, 8 * wave, 0);
  return p;
}

HumanPose SeatedCar(float restHipsHeight) {
  HumanPose p;
  p.hipsOffset = {0, kSeatHipsHeight - restHipsHeight, 0};
  p.Set(B::LeftUpperLeg, -88, 0, -4).Set(B::RightUpperLeg, -88, 0, 4);
  p.Set(B::LeftLowerLeg, 75, 0, 0).Set(B::RightLowerLeg, 75, 0, 0);
  p.Set(B::LeftFoot, -20, 0, 0).Set(B::RightFoot, -20, 0, 0);
  p.Set(B::Spine, 10, 0, 0).Set(B::Chest, 4, 0, 0).Set(B::Head, -10, 0, 0);  // leaning to the wheel
  Arms(p, -45, -8, -45, -45, 8, -45);
  return p;
}

HumanPose SeatedBike(float restHipsHeight) {
  HumanPose p;
  p.hipsOffset = {0, kSeatHipsHeight - restHipsHeight, 0};
  p.Set(B::LeftUpperLeg, -55, 0, -18).Set(B::RightUpperLeg, -55, 0, 18);
  p.Set(B::LeftLowerLeg, 85, 0, 0).Set(B::RightLowerLeg, 85, 0, 0);
  p.Set(B::LeftFoot, -20, 0, 0).Set(B::RightFoot, -20, 0, 0);
  p.Set(B::Spine, 28, 0, 0).Set(B::Chest, 8, 0, 0).Set(B::Head, -25, 0, 0);
  Arms(p, -65, -10, -20, -65, 10, -20);
  return p;
}

}  // namespace ronda::HumanPoses
