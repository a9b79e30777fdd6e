#pragma once
// The follower logic of an escorted car: each physics step it aims at a point
// that wanders up to `m_lateralAvoidDistance` to either side of its target
// (the player's vehicle, or another follower when `m_isFollowAI`) and steers
// towards it through its CarController, whose distance band sets its pace.
#include "engine/core/component.h"
#include "engine/core/object.h"

namespace ronda {

class Rigidbody;
class CarController;
class VehicleController;
class VehicleAudio;
class BikeControl;
class Transform;

class CarAIControl : public Component {
 public:
  bool m_isAIdriving = true;
  float m_steerSensitivity = 0.05f;
  float m_lateralAvoidDistance = 3.0f;
  float m_lateralAvoidSpeed = 0.1f;
  float m_maxDistance = 30.0f;
  float m_minDistance = 0.0f;
  bool m_isBus = false;  // a bus keeps its band 7 m further out
  /// The target's object (set for a follower of a follower; else the player's vehicle).
  Ref<GameObject> m_playerTarget;
  bool m_isFollowAI = false;
  float m_randomPerlin = 0;

  CarController* m_carController = nullptr;
  Rigidbody* m_rigidbody = nullptr;
  // The target's components, looked up when the follower starts.
  VehicleAudio* m_vehicleAudio = nullptr;
  VehicleController* m_vehicleController = nullptr;
  BikeControl* m_bikeController = nullptr;
  CarController* m_carTargetController = nullptr;
  CarAIControl* m_carAIController = nullptr;

  /// Straight-line distance to the target (0 without one).
  float CurrDistance() const;
  /// The target's speed in km/h as the steering sees it.
  float TargetSpeedKmh() const;
  /// One physics step of the follower (what FixedUpdate runs).
  void Step();
  /// Looks up the target and its components (what Start runs).
  void FindTarget();

 protected:
  void Awake() override;
  void Start() override;
  void FixedUpdate() override;
};

}  // namespace ronda
