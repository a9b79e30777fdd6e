#pragma once
// Drives the officer's animator from the other officer components: blend
// values, jump, aim, crouch, the traffic gesture and the seated pose; reshapes
// the capsule for crouching; steers the aim rig (arms follow the camera while
// the pistol is out, head offset while crouching); and while he sits in a
// vehicle places hands and feet by IK: on a car the hands grip the wheel at
// points chosen by the steering input, on a motorbike hands and feet go to the
// bike's rider points.
#include <utility>

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace ronda {

class Animator;
class BikeControl;
class MultiAimConstraint;
class PlayerManager;
class RigBuilder;
class Transform;
class VehicleEvents;

/// The car-seat IK rig of the officer template. The hand targets and the
/// grip points sit under the rig's own steering wheel, which copies the
/// vehicle wheel's local rotation; the foot targets and their destinations
/// share a parent of their own. Targets move toward their destinations in
/// local coordinates.
struct IKCarClass {
  Transform* steeringWheel = nullptr;
  Transform* baseLeftHand = nullptr;
  Transform* baseRightHand = nullptr;
  Transform* baseLeftFoot = nullptr;
  Transform* baseRightFoot = nullptr;
  Transform* toLeftHand = nullptr;
  Transform* toRightHand = nullptr;
  Transform* toLeftFoot = nullptr;
  Transform* toRightFoot = nullptr;
  Transform *W1 = nullptr, *W2 = nullptr, *E1 = nullptr, *E2 = nullptr;
  Transform *N1 = nullptr, *N2 = nullptr, *N3 = nullptr, *N4 = nullptr;
  Transform *S1 = nullptr, *S2 = nullptr, *S3 = nullptr, *S4 = nullptr;

  /// Grip points by compass side of the wheel (W left, E right, N top, S bottom).
  enum class Grip { W1, W2, E1, E2, N1, N2, N3, N4, S1, S2, S3, S4 };
  Transform* Point(Grip g) const;
  /// (right hand, left hand) for a smoothed steering input h.
  static std::pair<Grip, Grip> HandGrips(float h);
};

class PlayerAnimations : public Component {
 public:
  float crouchY = 0.5f;      // capsule centre height crouching
  float notCrouchY = 0.85f;  // standing
  float crouchHY = 1.25f;    // capsule height crouching
  float notCrouchHY = 1.7f;  // standing
  Transform* lookAtIK = nullptr;
  RigBuilder* rigBuilder = nullptr;
  MultiAimConstraint* leftHandAim = nullptr;
  MultiAimConstraint* rightHandAim = nullptr;
  MultiAimConstraint* headAim = nullptr;
  IKCarClass iKCarClass;
  bool driving = false;
  bool resetWeightIK = false;
  Animator* animator = nullptr;
  PlayerManager* playerManager = nullptr;
  Transform* vehicleSteeringWheel = nullptr;
  bool isMotorbike = false;
  BikeControl* bikeControl = nullptr;

  /// Head aim offset while crouching, Euler degrees.
  static constexpr Vector3 kCrouchHeadOffset{25, -50, -10};
  /// Rate at which the hand and foot targets close on their destinations.
  static constexpr float kTargetRate = 8.0f;
  static constexpr const char* kRecoilState = "Pistol Shoot Mask_fb";

  void SetDrivePosition(VehicleEvents* vehicle, bool isDriving);
  /// Plays the pistol recoil on layer 1 from its start.
  void PlayShootAnimation();
  void SetHandIK(Transform* rightHand, Transform* leftHand);
  void SetupLookAt();

  void HandleAnimation();
  void HandleShootAnimation();
  void HandleDriveAnimation();
  void OnAnimatorIK(int layerIndex) override;

 private:
  void GroundFeet();

 protected:
  void Awake() override;
  void Start() override;
  void FixedUpdate() override;
};

}  // namespace ronda
