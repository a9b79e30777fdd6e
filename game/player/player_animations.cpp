/*
 * Carries the officer's state into his animation. Each fixed step copies movement, input and
 * equipment into the animator parameters, fits the capsule to crouching or standing, and sets the
 * aim weights and the steering wheel. SetDrivePosition switches between foot and vehicle, and
 * OnAnimatorIK follows that switch: on foot it only keeps the feet out of the floor, on a
 * motorbike it pins hands and feet to the bike's points, and in a car it eases them toward moving
 * grips.
 */
#include "game/player/player_animations.h"

#include <algorithm>

#include "engine/anim/animator.h"
#include "engine/anim/humanoid.h"
#include "engine/anim/rig.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/physics/character_controller.h"
#include "engine/render/camera.h"
#include "game/core/game_types.h"
#include "game/player/player_equipments.h"
#include "game/player/player_inputs.h"
#include "game/player/player_manager.h"
#include "game/player/player_movements.h"
#include "game/vehicles/bike_control.h"
#include "game/vehicles/vehicle_events.h"
#include "game/vehicles/vehicle_visual_effects.h"

namespace ronda {

using Grip = IKCarClass::Grip;

Transform* IKCarClass::Point(Grip g) const {
  switch (g) {
    case Grip::W1:
      return W1;
    case Grip::W2:
      return W2;
    case Grip::E1:
      return E1;
    case Grip::E2:
      return E2;
    case Grip::N1:
      return N1;
    case Grip::N2:
      return N2;
    case Grip::N3:
      return N3;
    case Grip::N4:
      return N4;
    case Grip::S1:
      return S1;
    case Grip::S2:
      return S2;
    case Grip::S3:
      return S3;
    case Grip::S4:
      return S4;
  }
  return nullptr;
}

// The first grip is for the right hand, the second for the left. As h grows the hands go through
// four pairs: 0.1 gives E1 and W1, 0.3 gives N1 and S1, 0.5 gives W2 and E2, 0.7 gives S2 and N2.
// At -0.3 it is S3 and N3 instead, while -0.5 shares W2 and E2 with the positive side.
std::pair<Grip, Grip> IKCarClass::HandGrips(float h) {
  // Positive bands include their lower bound, negative ones the bound nearer
  // zero; from 0.8 either way the hands are back at rest.
  if (h >= 0) {
    if (h < 0.2f) return {Grip::E1, Grip::W1};
    if (h < 0.4f) return {Grip::N1, Grip::S1};
    if (h < 0.6f) return {Grip::W2, Grip::E2};
    if (h < 0.8f) return {Grip::S2, Grip::N2};
    return {Grip::E1, Grip::W1};
  }
  if (h > -0.2f) return {Grip::E1, Grip::W1};
  if (h > -0.4f) return {Grip::S3, Grip::N3};
  if (h > -0.6f) return {Grip::W2, Grip::E2};
  if (h > -0.8f) return {Grip::N4, Grip::S4};
  return {Grip::E1, Grip::W1};
}

void PlayerAnimations::Awake() {
  animator = GetComponent<Animator>();
  playerManager = GetComponent<PlayerManager>();
}

void PlayerAnimations::Start() { SetupLookAt(); }

void PlayerAnimations::SetupLookAt() {
  if (OnlineState::IsOnline()) return;
  Camera* cam = playerManager ? playerManager->MainCamera() : nullptr;
  if (lookAtIK && cam) {
    // As a child of the camera, 25 units along its z axis, the look target follows the view
    // without any work per frame.
    lookAtIK->SetParent(&cam->transform(), false);
    lookAtIK->SetLocalPosition({0, 0, 25});
    lookAtIK->SetLocalRotation(Quat::identity);
  }
  if (rigBuilder) rigBuilder->SetEnabled(true);
}

void PlayerAnimations::FixedUpdate() {
  HandleAnimation();
  HandleShootAnimation();
  HandleDriveAnimation();
}

void PlayerAnimations::HandleAnimation() {
  if (!playerManager) return;
  PlayerMovements* move = playerManager->Movements();
  PlayerInputs* in = playerManager->Inputs();
  PlayerEquipments* equip = playerManager->Equipments();
  bool crouching = in && in->Crouching();
  if (animator) {
    Vector2 dir = move ? move->Direction() : Vector2(0, 0);
    animator->SetFloat("horizontal", dir.x);
    animator->SetFloat("vertical", dir.y);
    animator->SetBool("isJumping", move && move->Grounded());
    animator->SetBool("isAiming", equip && equip->EquipPistolHS9());
    animator->SetBool("isEnterCar", move && move->InsideCar());
    animator->SetBool("isCrouching", crouching);
    animator->SetBool("isControlTraffic", in && in->TrafficControl());
    // Not one of the seven: picks the astride pose over the car seat.
    animator->SetBool("isMotorbike", isMotorbike);
  }
  CharacterController* cc = playerManager->PlayerController();
  if (!cc) return;
  // Taken before the reshaping below, to measure how far the capsule's lower end moves. For
  // example, centre 1 and height 2 put it at 0; centre 0.5 and height 1.4 would put it at -0.2, so
  // he is raised by 0.2 and the body offset becomes -0.2.
  const float bottomBefore = cc->center().y - cc->height() * 0.5f;
  if (crouching) {
    cc->SetCenter({0, crouchY, 0});
    cc->SetHeight(crouchHY);
  } else {
    // Only undo a crouch: a capsule that never crouched keeps its own values.
    if (cc->center() == Vector3(0, crouchY, 0)) cc->SetCenter({0, notCrouchY, 0});
    if (cc->height() == crouchHY) cc->SetHeight(notCrouchHY);
  }
  // A reshaped capsule keeps its bottom where it was, on the floor: he neither
  // rises out of it crouching nor falls back (his jump pose) standing up.
  const float bottomAfter = cc->center().y - cc->height() * 0.5f;
  if (bottomAfter != bottomBefore && cc->enabled() && !(move && move->InsideCar()))
    transform().SetPosition(transform().position() + Vector3(0, bottomBefore - bottomAfter, 0));
  // The crouched capsule reaches below the origin and holds him above the
  // floor by that much: his body goes down to where the capsule ends.
  if (HumanoidRig* rig = animator ? animator->avatar() : nullptr) {
    // Outside a vehicle the offset can only lower the body: a capsule ending above the origin
    // gives 0. Seated, or with the controller off, it is reset to 0.
    bool onFoot = !(move && move->InsideCar()) && cc->enabled();
    rig->bodyOffset.y = onFoot ? std::min(0.0f, bottomAfter) : 0.0f;
  }
}

void PlayerAnimations::HandleShootAnimation() {
  PlayerEquipments* equip = playerManager ? playerManager->Equipments() : nullptr;
  bool pistol = equip && equip->EquipPistolHS9();
  // The left-hand weight stands for both.
  if (leftHandAim) {
    if (pistol && leftHandAim->weight != 1) {
      leftHandAim->weight = 1;
      if (rightHandAim) rightHandAim->weight = 1;
    } else if (!pistol && leftHandAim->weight != 0) {
      leftHandAim->weight = 0;
      if (rightHandAim) rightHandAim->weight = 0;
    }
  }
  if (headAim) {
    PlayerInputs* in = playerManager ? playerManager->Inputs() : nullptr;
    Vector3 offset = in && in->Crouching() ? kCrouchHeadOffset : Vec3::zero;
    if (headAim->data.offset != offset) headAim->data.offset = offset;
  }
}

void PlayerAnimations::HandleDriveAnimation() {
  if (driving && vehicleSteeringWheel && iKCarClass.steeringWheel)
    iKCarClass.steeringWheel->SetLocalEulerAngles(vehicleSteeringWheel->localEulerAngles());
}

// Stopping clears the wheel and bike pointers, so none is kept to a vehicle he has left. The aim
// rig is off while he drives, when OnAnimatorIK places his limbs instead.
void PlayerAnimations::SetDrivePosition(VehicleEvents* vehicle, bool isDriving) {
  VehicleVisualEffects* vfx = vehicle ? vehicle->VehicleEffects() : nullptr;
  vehicleSteeringWheel = isDriving && vfx ? vfx->steeringWheel : nullptr;
  bikeControl = isDriving && vfx ? vfx->bikeControl : nullptr;
  isMotorbike = vfx && vfx->isMotorbike;
  if (rigBuilder) rigBuilder->SetEnabled(!isDriving);
  driving = isDriving;
}

void PlayerAnimations::PlayShootAnimation() {
  // The explicit start time of 0 makes a shot during the previous recoil begin the motion anew.
  if (animator) animator->Play(kRecoilState, 1, 0.0f);
}

// Only chooses targets; the hands get there gradually, through Approach and Turn in the IK pass.
void PlayerAnimations::SetHandIK(Transform* rightHand, Transform* leftHand) {
  iKCarClass.toRightHand = rightHand;
  iKCarClass.toLeftHand = leftHand;
}

namespace {

constexpr AvatarIKGoal kGoalOrder[4] = {AvatarIKGoal::LeftHand, AvatarIKGoal::RightHand,
                                        AvatarIKGoal::LeftFoot, AvatarIKGoal::RightFoot};

void SetAllWeights(Animator& a, float w) {
  for (AvatarIKGoal g : kGoalOrder) {
    a.SetIKPositionWeight(g, w);
    a.SetIKRotationWeight(g, w);
  }
}

void GoalTo(Animator& a, AvatarIKGoal g, const Transform* t) {
  if (!t) return;
  a.SetIKPosition(g, t->position());
  a.SetIKRotation(g, t->rotation());
}

// Blends local positions, so both transforms need the same parent frame to end up in the same
// place.
void Approach(Transform* from, const Transform* to, float t) {
  if (from && to) from->SetLocalPosition(Vec3::Lerp(from->localPosition(), to->localPosition(), t));
}

void Turn(Transform* from, const Transform* to, float t) {
  if (!from || !to) return;
  Quaternion a = from->localRotation(), b = to->localRotation();
  // b and -b are the same rotation; taking the one nearer to a makes the turn go the short way,
  // and keeps the blend from cancelling to zero length before it is normalized.
  if (glm::dot(a, b) < 0) b = -b;
  // A long frame can push t above 1, which would overshoot: 1.5 becomes 1 and lands on the target.
  t = Mathf::Clamp01(t);
  from->SetLocalRotation(glm::normalize(a * (1 - t) + b * t));
}

}  // namespace

// On foot a blend between poses (into a crouch, say) can push a foot into
// the floor: such a foot is lifted back onto it.
void PlayerAnimations::GroundFeet() {
  // The animator is used unchecked here; OnAnimatorIK has tested it before calling.
  HumanoidRig* rig = animator->avatar();
  if (!rig) return;
  const float scale = rig->proportions().height / 1.8f;
  const float ankle = 0.07f * scale;  // the ankle above the sole, standing
  // The body offset is part of the floor height because HandleAnimation lowers the body to the
  // capsule's end when he crouches.
  const float floor = transform().position().y + rig->bodyOffset.y;
  for (auto [goal, bone] : {std::pair{AvatarIKGoal::LeftFoot, HumanBodyBones::LeftFoot},
                            std::pair{AvatarIKGoal::RightFoot, HumanBodyBones::RightFoot}}) {
    Transform* foot = rig->bone(bone);
    if (!foot) continue;
    Vector3 p = foot->position();
    // The 0.01 margin ignores tiny dips. At height 1.8 the ankle belongs 0.07 above the floor: a
    // foot at 0.065 is left alone, one at 0.05 is lifted to 0.07.
    bool sunk = p.y < floor + ankle - 0.01f;
    // Written on every pass for both feet, since a foot that has come free needs its weight back
    // at 0 to follow the animation again.
    animator->SetIKPositionWeight(goal, sunk ? 1.0f : 0.0f);
    if (sunk) animator->SetIKPosition(goal, {p.x, floor + ankle, p.z});
  }
}

void PlayerAnimations::OnAnimatorIK(int) {
  if (!animator) return;
  if (!driving) {
    // Runs once after driving. It also clears the hand and rotation weights, which GroundFeet
    // never touches.
    if (resetWeightIK) {
      SetAllWeights(*animator, 0);
      resetWeightIK = false;
    }
    GroundFeet();
    return;
  }
  resetWeightIK = true;
  PlayerInputs* in = playerManager ? playerManager->Inputs() : nullptr;
  float h = in ? in->Horizontal() : 0.0f;

  if (isMotorbike) {
    // On a motorbike the goals are the bike's own points, taken directly with no easing.
    SetAllWeights(*animator, 1);
    if (!bikeControl) return;
    const BikeControl::BikePosition& bp = bikeControl->bikePosition;
    GoalTo(*animator, AvatarIKGoal::LeftHand, bp.leftHand);
    GoalTo(*animator, AvatarIKGoal::RightHand, bp.rightHand);
    GoalTo(*animator, AvatarIKGoal::LeftFoot, bp.leftFoot);
    GoalTo(*animator, AvatarIKGoal::RightFoot, bp.rightFoot);
    return;
  }

  IKCarClass& ik = iKCarClass;
  auto [right, left] = IKCarClass::HandGrips(h);
  // Steering picks new targets for the hands only; the foot targets are not changed in this
  // method.
  SetHandIK(ik.Point(right), ik.Point(left));
  SetAllWeights(*animator, 1);
  GoalTo(*animator, AvatarIKGoal::LeftHand, ik.baseLeftHand);
  GoalTo(*animator, AvatarIKGoal::RightHand, ik.baseRightHand);
  GoalTo(*animator, AvatarIKGoal::LeftFoot, ik.baseLeftFoot);
  GoalTo(*animator, AvatarIKGoal::RightFoot, ik.baseRightFoot);

  // The goals above used the targets as they were: a new grip shows from the
  // next pass on and closes the gap by t in every pass.
  float t = kTargetRate * Time::deltaTime();
  Approach(ik.baseRightFoot, ik.toRightFoot, t);
  Approach(ik.baseLeftFoot, ik.toLeftFoot, t);
  Approach(ik.baseRightHand, ik.toRightHand, t);
  Approach(ik.baseLeftHand, ik.toLeftHand, t);
  Turn(ik.baseRightFoot, ik.toRightFoot, t);
  Turn(ik.baseLeftFoot, ik.toLeftFoot, t);
  Turn(ik.baseRightHand, ik.toRightHand, t);
  Turn(ik.baseLeftHand, ik.toLeftHand, t);
}

}  // namespace ronda
