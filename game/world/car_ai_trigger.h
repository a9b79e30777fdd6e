#pragma once
// Makes a traffic car pull over while the player's siren sounds: the car is
// taken from the traffic kit (its three kit components disabled), turned
// towards the kerb, driven sideways-forward for `destTime` seconds and held
// there, turned back to its former heading, until the siren goes off. Lane
// markers tagged "RoadLeft", "RoadMiddle" and "RoadRight" say which way the
// kerb is. Cars farther than `maxDist` from the player's vehicle ignore the
// siren.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"

namespace ronda {

class Rigidbody;

class CarAITrigger : public Component {
 public:
  float fwdDistance = 4.0f;   // metres ahead of the car to the aim point
  float turnDistance = 2.0f;  // metres to the side
  float turnTime = 0.2f;      // seconds per turn
  float destTime = 2.0f;      // seconds of the pull-over drive
  float maxDist = 190.0f;     // metres from the player's vehicle

  bool m_isMoving = false;
  bool m_isCooldown = false;
  Vector3 m_targetPos{0, 0, 0};
  Quaternion m_targetRot{1, 0, 0, 0};
  /// The car's traffic kit components (navigation, AI, driver), found on Awake.
  std::vector<Ref<Component>> m_scripts;
  bool m_isMoveLeft = false, m_isMoveMiddle = false, m_isMoveRight = false;
  float timeSinceStarted = 0;
  Rigidbody* m_body = nullptr;

  /// Hands the car back to the traffic kit and clears the pull-over.
  void Reset();
  /// Pulled over or pulling over now.
  bool IsPulledOver() const { return m_isMoving || m_isCooldown; }

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnTriggerStay(Collider& other) override;
  void Update() override;

 private:
  void StartPullOver(float side);
  void SetScripts(bool enabled);
  Routine Turn(Quaternion goal, float duration);
  RoutineHandle turn_;
};

}  // namespace ronda
