#pragma once
// A networked vehicle's match status: its team, the chase's bust bar (a bad
// guy is busted when police stay close long enough; decided by the owner
// alone) and the race's checkpoint, lap and distance counting.
//
// The chase's proximity volume is a sphere of `zoneRadius` around the vehicle
// (other players' vehicles, tagged "PlayerCar", inside it count).
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/kits/net/room_client.h"
#include "game/net/multiplayer_types.h"
#include "game/net/net_view.h"

namespace ronda {

class Checkpoint;
class VehicleStandardInput;
class VehicleVisualEffects;

class VehicleNetworkStatus : public Component,
                             public INetRpcHandler,
                             public net::RoomClientListener {
 public:
  static constexpr int kRacing = 2;
  static constexpr int kFinished = 3;

  int Team = Teams::POLICE;
  // bust bar (tuning values of the template)
  bool isBusted = false, updateBar = false;
  float barValue = 0;
  int maxBar = 100, minBar = 0, incSpeed = 25, decSpeed = 10;
  float zoneRadius = 15;
  std::vector<VehicleNetworkStatus*> statusList;
  bool updateOnce = true;
  // race
  int state = kRacing, position = 1, lapCount = 0, lapTotal = 3, waypointsPassed = 0;
  float distanceTraveled = 0;
  Ref<Checkpoint> currentWaypoint;

  std::string playerName;
  MultiplayerMode multiplayerMode = MultiplayerMode::CHASE;

  float SliderValue() const { return maxBar != 0 ? barValue / float(maxBar) : 0; }
  int MaxBar() const { return maxBar; }
  bool IsBusted() const { return isBusted; }
  bool UpdateBar() const { return updateBar; }
  int Position() const { return position; }
  int LapCount() const { return lapCount; }
  /// Finished before racing; finished by position; racing by distance (farther first).
  int CompareTo(const VehicleNetworkStatus& other) const;
  void CorrectedTimeAndPosition(int pos);

  /// One frame of the bar (owner of a bad guy in a chase): rises while police
  /// are close, falls to minBar otherwise; busted once past maxBar.
  void StepBar(float dt);
  /// Proximity: `other` is inside the volume / has left it.
  void ZoneStay(VehicleNetworkStatus* other);
  void ZoneExit(VehicleNetworkStatus* other);
  /// A checkpoint reached (race): counts it when it is the expected one.
  void PassCheckpoint(Checkpoint* cp, bool isOwner);

  bool OnNetRpc(const std::string& name, const NetArgs& args, int sender) override;
  void OnPlayerLeftRoom(const net::NetPlayer& player) override;
  NetView* view() const { return view_; }

 protected:
  void Awake() override;
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void Update() override;
  void OnTriggerEnter(Collider& other) override;

 private:
  void UpdateZone();
  NetView* view_ = nullptr;
  VehicleStandardInput* input_ = nullptr;
  VehicleVisualEffects* effects_ = nullptr;
};

}  // namespace ronda
