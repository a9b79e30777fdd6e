#pragma once
// The traffic kit's walker driver: every physics step it steers towards the
// navigation's point the way the kit steers a car (steering -1..1, brake and
// throttle 0..1), reports those values to whoever animates the walker, and
// walks the body: forward at (throttle - brake) x maxSpeed, turning at
// steering x turnRate, held on the walking surface. The body needs no
// gravity; its rotation is set here, not by contacts.
#include <functional>

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace ronda {

class PedestrianNavigation;
class Rigidbody;

class PedestrianAI : public Component {
 public:
  /// Metres per second at full throttle.
  float maxSpeed = 1.5f;
  /// Degrees per second at full steering.
  float turnRate = 225.0f;
  /// Metres per second squared the walking pace changes by.
  float acceleration = 3.0f;
  /// The turn (degrees) at which the steering is full.
  float fullSteerAngle = 45.0f;
  /// A body (a vehicle) this close ahead makes the walker stand and wait;
  /// looked for every `lookInterval` seconds.
  float lookAhead = 2.0f;
  float lookInterval = 0.2f;

  /// Called every step with (steering, brake, throttle, upside down).
  std::function<void(float, float, float, bool)> onUpdate;
  /// Asked for the walker's velocity in its own axes (unset: the body's).
  std::function<Vector3()> velocityQuery;

  float steering() const { return steer_; }
  float throttle() const { return throttle_; }
  float brake() const { return brake_; }
  /// The forward pace the body walks at now, m/s.
  float pace() const { return pace_; }
  /// Something that moves (a vehicle) stands in the way.
  bool blocked() const { return blocked_; }

  /// Computes the control values for a point in the walker's local frame, the
  /// walker's forward speed (m/s) and whether it must stand.
  struct Controls {
    float steer, brake, throttle;
  };
  Controls Decide(const Vector3& localTarget, float forwardSpeed, bool hold) const;

 protected:
  void Awake() override;
  void OnEnable() override;
  void FixedUpdate() override;

 private:
  PedestrianNavigation* navigation_ = nullptr;
  Rigidbody* body_ = nullptr;
  bool LookAhead(const Vector3& toward) const;
  float steer_ = 0, throttle_ = 0, brake_ = 0, pace_ = 0;
  float lookTimer_ = 0;
  bool blocked_ = false;
};

}  // namespace ronda
