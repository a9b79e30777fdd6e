#pragma once
// A mission start point in the city: a box volume with two marker arrows. The
// player's car entering or leaving it is reported to the event hub; while its
// mission runs the other triggers are hidden and its area and props shown.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace ronda {

class GameObject;
class Transform;
class RandomDriver;

class TriggerMission : public Component {
 public:
  int missionID = 0;
  float missionTimer = 120.0f;
  int missionVehicle = 5;
  Ref<GameObject> arrowT1, arrowT2;
  Ref<GameObject> bound;
  Ref<GameObject> container;
  Ref<GameObject> spawnPos;
  Ref<GameObject> movePos;
  Ref<GameObject> raidPos;
  float rotateDegree = 90.0f;
  float rotateTime = 5.0f;
  float yValue = 0.5f;
  float yTime = 5.0f;
  Ref<RandomDriver> driver;
  /// Escorted cars' distance trackers (components implementing IEscortDistance).
  std::vector<Ref<Component>> carAIDistances;
  std::vector<Ref<TriggerMission>> triggerMissions;
  /// Its own volume; switched with the arrows.
  Ref<Component> boxCollider;
  /// The on-foot player inside the volume (or being moved), and the player's car inside it.
  Ref<GameObject> playerTrans;
  Ref<GameObject> vehicleTrans;

  /// true: arrows shown, volume on. false: boundary and props shown.
  void EnableTrigger(bool enable);
  /// true shows every listed trigger; false hides all of them but this one.
  void EnableDisableTriggerMissions(bool enable);
  /// Moves the on-foot player to raidPos (animation paused for 1.5 s).
  void MovePlayerToSpawnPosition(Transform* player);
  /// Puts the player's current vehicle at movePos and stops it dead.
  void MoveVehicleToSpawnPosition();
  /// Escorted cars now too far from the player's vehicle.
  int CarLostCount() const;

  /// What the volume callbacks do with the object that entered or left.
  void HandleTriggerEnter(GameObject& other);
  void HandleTriggerExit(GameObject& other);

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnTriggerEnter(Collider& other) override;
  void OnTriggerExit(Collider& other) override;

 private:
  Routine MovePlayerRoutine(Transform* player);
  float spin_ = 0;        // arrow spin so far, degrees
  float bobClock_ = 0;    // seconds into the bob
  float arrowBaseY_ = 0;  // arrowT1's local height at start
  bool animate_ = false;
};

}  // namespace ronda
