#pragma once
// The traffic AI of a car: from the lane it follows, the car ahead, the
// reserved points and the junction it enters, it decides the speed the car
// should drive at now (`targetSpeed`, m/s). It stops before points reserved by
// someone else (red lights, a held stop line), keeps its distance to the car
// or obstacle ahead, slows for turns, and before entering a junction claims
// its turn, waiting while a crossing turn is taken.
//
// One of the three kit components of a traffic car. The car stays known to
// the manager (others keep their distance to it) while this component is
// disabled; only deactivating or destroying the object takes it off the road.
#include "engine/core/component.h"

namespace ronda {

class TrafficNavigation;
class TrafficManager;

class TrafficCarAI : public Component {
 public:
  /// The vehicle kind in the game's traffic table (raid licence rule).
  int vehicleId = -1;
  /// Reservation id of this car (unique, never 0).
  int reservationId() const { return reservationId_; }

  // --- tuning -----------------------------------------------------------------
  float comfortDecel = 4.0f;  // m/s² used to plan stops
  float carLength = 4.6f;     // metres, bumper to bumper
  float minGap = 2.5f;        // metres kept to the car ahead when stopped
  float turnSpeedKmh = 24.0f;
  float lookDistance = 45.0f;  // metres scanned ahead
  /// Seconds standing for a walker or yielding before the car goes on regardless for a moment.
  float patience = 8.0f;

  // --- output -----------------------------------------------------------------
  float targetSpeed = 0;  // m/s
  /// What holds the car now, for the dump and tests.
  enum class Hold { None, Car, StopPoint, Yield, DeadEnd };
  Hold hold = Hold::None;
  /// Seconds the car has been standing still.
  float stoppedTime = 0;
  /// Speed the car drives at now, m/s (set by the driver).
  float currentSpeed = 0;

  TrafficNavigation* navigation() const { return nav_; }
  /// Decides targetSpeed for this frame (what Update runs).
  void Think(float dt);

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void Update() override;

 private:
  float GapAhead(TrafficManager& m);
  float RemainingOnTurn() const;
  TrafficNavigation* nav_ = nullptr;
  int reservationId_ = 0;
  float impatience_ = 0;      // seconds left of going on regardless
  bool walkerAhead_ = false;  // the nearest thing in the way is a walker
};

}  // namespace ronda
