#pragma once
// A city pedestrian: turns the traffic kit's walker controls into the walking
// animation, and handles the pedestrian being killed (by a shot or a vehicle):
// a ragdoll falls, a death cry plays, the player is fined 2000 (saved at
// once), the penalty label shows at the pedestrian for 2 seconds, then the
// pedestrian's object is switched off until the kit places it again.
// The hit collider is tagged "TrafficCar" and sits two levels below this
// component's object, where shooters and vehicles look for it.
#include <memory>
#include <string>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"

namespace ronda {

class Animator;
class Collider;
class GameObject;
class PedestrianAI;
class PedestrianNavigation;
class Renderer;
class Rigidbody;
class Locomotion;

class PedestrianController : public Component {
 public:
  /// Money taken from the player for a killed pedestrian.
  static constexpr int kFine = 2000;
  /// Seconds the penalty label shows before the pedestrian goes.
  static constexpr float kPenaltySeconds = 2.0f;

  /// The body: its renderers are under this object (shown while alive).
  Ref<GameObject> skinRender;
  std::string ragdollTemplate;
  Collider* mainCollider = nullptr;
  float speedMultiplier = 1.5f;
  float direction = 0;
  bool isMan = true;
  bool doWalking = false;
  float speed = 0;
  Ref<GameObject> tempRagdoll;

  PedestrianController();
  ~PedestrianController() override;

  /// Alive: walking with body, kit navigation, kit AI and collider on; dead: all off.
  void Reset(bool alive);
  /// The walker's velocity in its own axes while walking, else zero.
  Vector3 GetLocalVelocity() const;
  /// The kit AI's controls: steering -1..1, brake and throttle 0..1.
  void OnAIUpdate(float steering, float brake, float throttle, bool upsideDown);
  /// Hub handler: reacts only when it names this pedestrian.
  void OnPedestrianKilled(PedestrianController* pedestrian, Vector3 hitPoint, float force);

  Animator* animator() const { return animator_; }
  Locomotion* locomotion() const { return locomotion_.get(); }

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  Routine HideAfterPenalty();
  Animator* animator_ = nullptr;
  std::unique_ptr<Locomotion> locomotion_;
  Rigidbody* body_ = nullptr;
  PedestrianNavigation* navigation_ = nullptr;
  PedestrianAI* trafficAI_ = nullptr;
};

}  // namespace ronda
