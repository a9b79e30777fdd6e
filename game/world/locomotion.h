#pragma once
// Turns a walker's speed and turn into the humanoid animator's three floats
// ("Speed", "AngularSpeed", "Direction"), each eased over its own time, with
// the damping depending on the locomotion state playing on layer 0. A plain
// helper owned by its controller; the animator must outlive it.
#include <string>

namespace ronda {

class Animator;

class Locomotion {
 public:
  explicit Locomotion(Animator* animator) : animator_(animator) {}

  std::string speedParam = "Speed";
  std::string angularSpeedParam = "AngularSpeed";
  std::string directionParam = "Direction";
  float speedDampTime = 0.1f;
  float angularSpeedDampTime = 0.25f;
  float directionResponseTime = 0.2f;

  /// One frame: `speed` in m/s, `direction` in degrees, `dt` the frame time.
  void Do(float speed, float direction, float dt);

  /// Moves `current` towards `target` as a damped float over `dampTime`
  /// seconds (0: at once).
  static float Damp(float current, float target, float dampTime, float dt);

 private:
  Animator* animator_;
};

}  // namespace ronda
