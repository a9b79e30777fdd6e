#pragma once
// A barrier arm that opens when the player's car drives into its gate and
// closes when it leaves. Every gate listens to the hub, so gates sharing an id
// move together.
#include "engine/core/component.h"
#include "engine/core/math.h"

namespace ronda {

class GameObject;

class BarrierGateController : public Component {
 public:
  int gateId = 0;
  GameObject* gateObject = nullptr;
  /// The arm's open local rotation, Euler degrees.
  Vector3 rotateTo{0, 0, 80};
  /// Seconds the arm takes to swing.
  static constexpr float kSwingTime = 2.0f;

  void OnEnterGate(int id);
  void OnExitGate(int id);

 protected:
  void Start() override;
  void OnDestroy() override;
  void OnTriggerEnter(Collider& other) override;
  void OnTriggerExit(Collider& other) override;

 private:
  void Swing(const Vector3& to);
  bool listening_ = false;
};

}  // namespace ronda
