#pragma once
// The "follow" command of automation scripts: drives one object (a player's
// vehicle) after another through the "Horizontal" and "Vertical" axes, as a
// player chasing a car would: it steers along the trail the target leaves,
// so it takes the corners the target took, and works the pedal to stay
// `gap` metres behind it. A target name ending in '*' means the nearest
// object ahead and in sight (no kerb or wall between) whose name starts so,
// chosen anew whenever the one followed is gone; with none such it stands
// still until one comes by. Stuck against something (not moving while it
// pushes on), it backs off for a moment and tries again. Objects are looked up by name every frame;
// when either is gone or the time is up the axes go back to zero.
#include <deque>
#include <string>

#include "engine/core/math.h"

namespace ronda {

class GameObject;
class World;

class FollowDriver {
 public:
  void Start(const std::string& driver, const std::string& target, double until, float gap);
  bool active() const { return !target_.empty(); }
  /// One frame: sets the axes (before the world steps).
  void Steer(World& world);

  /// Steering -1..1 towards a point in the driver's local frame (x right, z ahead).
  static float SteerTowards(const Vector3& local);
  /// Pedal -1..1 from the gap error (m) and the closing speed (m/s).
  static float Pedal(float gapError, float closingSpeed);

 private:
  void Stop(World& world);
  void HoldStill(World& world, GameObject& driver, double now);
  std::string driver_, target_, picked_;
  double until_ = 0;
  float gap_ = 6;
  std::deque<Vector3> trail_;
  float lastDistance_ = -1;
  double lastTime_ = 0;
  Vector3 lastPosition_{0, 0, 0};
  Vector3 stuckFrom_{0, 0, 0};
  double stuckSince_ = -1;    // pushing on without moving since then
  double reverseUntil_ = -1;  // backing off until then
  float reverseSteer_ = 0;
};

}  // namespace ronda
