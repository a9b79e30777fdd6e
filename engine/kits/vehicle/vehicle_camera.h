#pragma once
// The follow camera of the vehicle kit and the view settings each target
// carries.
//
// The camera follows `target`. Whenever the target changes, the target's
// VehicleViewConfig (on the target or its parents) is copied in. Views:
//   Orbit (mode 1): yaw and pitch from the look axes, distance from pinches;
//     around the officer (a view config with isPlayerView) it is an
//     over-the-shoulder camera that turns the officer with it and has an aim
//     mode flipped by the "Aim" button.
//   SmoothFollow (0): behind the car, following its heading.
//   Attach (2): at the target's driver view point (the helmet view).
// The target's cameraIndex (0..3) picks the view; NextCameraView() steps it
// (key C or the "ChangeCamera" button).
#include <string>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "engine/core/object.h"

namespace ronda {

class Transform;

/// Per-target view settings (on every vehicle and on the officer).
class VehicleViewConfig : public Component {
 public:
  float viewDistance = 8.0f;
  float viewHeightOffset = 1.5f;
  float viewMinHeight = -10.0f;  // pitch limits, degrees
  float viewMaxHeight = 60.0f;
  float viewMinDistance = 4.0f;
  float viewMaxDistance = 20.0f;
  float viewDamping = 4.0f;  // orbit damping
  /// Offset of the look point from the target's origin, world axes.
  Vector3 targetOffset{0, 0, 0};
  /// The target is the officer on foot.
  bool isPlayerView = false;
  /// Where the driver's eyes are (the helmet view); may be null.
  Transform* driverView = nullptr;
  /// The view shown for this target, 0..3 (2 is the driver view).
  int cameraIndex = 0;
};

class VehicleCameraController : public Component {
 public:
  enum class Mode { SmoothFollow = 0, Orbit = 1, Attach = 2 };

  /// Null when there is none or it was destroyed.
  Transform* target() const { return target_ ? &target_->transform() : nullptr; }
  /// Follows a new target and copies its view settings.
  void SetTarget(Transform* target);
  Mode mode() const { return mode_; }
  void SetMode(Mode m) { mode_ = m; }
  bool IsOrbitMode() const { return mode_ == Mode::Orbit; }
  /// Steps the target's view 0 → 1 → 2 → 3 → 0 and switches mode to match.
  void NextCameraView();
  /// The mode a camera index shows.
  static Mode ModeForIndex(int cameraIndex);

  // --- orbit mode -------------------------------------------------------------
  float distance = 10.0f;
  float offsetY = 1.5f;
  Vector3 aimRotationOffset{0, 8, 0};
  float minVerticalAngle = -20.0f, maxVerticalAngle = 80.0f;
  float horizontalSpeed = 5.0f, verticalSpeed = 2.5f;
  float orbitDamping = 4.0f;
  float minDistance = 5.0f, maxDistance = 50.0f;
  float distanceSpeed = 10.0f;
  float distanceDamping = 4.0f;
  std::string horizontalAxis = "Mouse X", verticalAxis = "Mouse Y";
  std::string aimButton = "Aim";
  float orbitYaw = 0, orbitPitch = 15, orbitDistance = 10;
  float tempOffsetY = 1.5f;
  Vector3 rotationOffset{0, 0, 0};
  Vector3 targetOffset{0, 0, 0};
  bool isPlayerOrbit = false;
  bool aiming = false;
  Transform* attachTarget = nullptr;
  /// Last pinch step, written by the pinch-zoom component (never cleared here).
  float touchZoomDistance = 0;
  /// Around a moving vehicle the orbit swings back behind it once the player
  /// has left the look input alone for `swingBackDelay` seconds, turning at
  /// up to `swingBackRate` (a smoothing rate per second, full from 20 km/h).
  bool swingBack = true;
  float swingBackDelay = 1.2f;
  float swingBackRate = 1.6f;
  float lookIdleTime = 0;

  // --- smooth follow and collisions -----------------------------------------
  float followDistance = 7.0f, followHeight = 2.5f, followDamping = 3.0f;
  /// Pull the vehicle orbit in front of walls (rays against these layers).
  bool cameraCollisions = true;
  int collisionLayers = ~(1 << 2);
  float collisionMargin = 0.3f;

 protected:
  void Start() override;
  void LateUpdate() override;

 private:
  void UpdateOrbit(float dt);
  void UpdateFollow(float dt);
  void UpdateAttach();
  Vector3 PullIn(const Vector3& from, const Vector3& wanted) const;

  Ref<GameObject> target_;
  Mode mode_ = Mode::Orbit;
};

}  // namespace ronda
