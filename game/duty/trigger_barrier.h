#pragma once
// A barrier arm that swings open while the player's car is in its volume.
#include "engine/core/component.h"

namespace ronda {

class GameObject;

class TriggerBarrier : public Component {
 public:
  float openDeg = 90.0f;  // about the arm's local z
  float closeDeg = 0.0f;
  float timer = 1.0f;  // seconds per swing

  void HandleTriggerEnter(GameObject& other);
  void HandleTriggerExit(GameObject& other);
  /// The angle the arm is heading for.
  float TargetDeg() const { return target_; }

 protected:
  void Start() override;
  void Update() override;
  void OnTriggerEnter(Collider& other) override;
  void OnTriggerExit(Collider& other) override;

 private:
  void SwingTo(float deg);
  float from_ = 0, target_ = 0, elapsed_ = 0;
  bool moving_ = false;
};

}  // namespace ronda
