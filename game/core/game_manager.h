#pragma once
// The career mission controller of the city: the current mode, the mission the
// player started at a trigger, its clock and target counter, success and
// failure, the reward and the countdown that offers the rewarded ad, and the
// controller side of the raid (pulling a car over, recording and judging the
// verdicts).
#include <array>
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/singleton_component.h"

namespace ronda {

class GameObject;
class TriggerMission;
class RandomDriver;

/// The traffic lights one traffic-control mission takes over (components
/// implementing ITrafficLightMission).
struct Traffics {
  std::vector<Ref<Component>> trafficLights;
};

class GameManager : public SingletonComponent<GameManager> {
 public:
  // Scene content.
  std::vector<Ref<GameObject>> HUDMissions;  // one group per mode
  Ref<Component> trafficSpawner;             // implements ITrafficSpawner
  std::vector<Traffics> trafficList;         // by traffic-mission id
  std::vector<std::string> vehicleList;      // template names by traffic vehicle id
  Ref<GameObject> playerPolice;

  // Mission state.
  float timerMission = 0;
  int gameMode = 0;
  int vehicleCount = 0;
  int vehicleMax = 0;
  int vehicleID = -1;
  int vehicleLost = 0;
  int scale = 100;
  int money = 0, bonus = 0, point = 0;
  bool isMissionStarted = false;
  bool isMissionSuccess = false;
  bool isVehicleFilled = false;
  bool isAnswerTrue = false;
  bool isSirineOn = false;
  bool isFinishEscort = false;
  bool isRewardCanceled = false;
  bool isCriminalWin = false;
  bool isPlayerDead = false;
  Ref<GameObject> tempVehicle;
  Ref<GameObject> playerVehicle;
  Ref<TriggerMission> triggerMission;
  Ref<RandomDriver> randomDriver;
  int trafficAmount = 25;

  // Properties.
  int GameMode() const { return gameMode; }
  /// Adds to the counter while it is not above the target, else pulls it back to the target.
  void SetVehicleCount(int add);
  /// Subtracts while positive, otherwise 0.
  void SetVehicleLost(int sub);
  bool IsMissionStarted() const { return isMissionStarted; }
  bool IsVehicleFilled() const { return isVehicleFilled; }
  bool IsSirineOn() const { return isSirineOn; }
  void SetIsSirineOn(bool on) { isSirineOn = on; }
  bool IsFinishEscort() const { return isFinishEscort; }
  void SetIsFinishEscort(bool v) { isFinishEscort = v; }
  bool IsEnemyDead() const { return vehicleCount == vehicleMax; }
  void SetIsPlayerDead(bool v) { isPlayerDead = v; }
  bool IsCriminalWin() const { return isCriminalWin; }
  void SetIsCriminalWin(bool v) { isCriminalWin = v; }
  GameObject* PlayerVehicle() const { return playerVehicle.get(); }
  void SetPlayerVehicle(GameObject* v) { playerVehicle = v; }

  // Hub handlers.
  void OnPlayerTriggerMission(TriggerMission* tm, bool active);
  void OnPlayerTriggerTraffic(int vID, bool active, bool check);
  void OnPlayerTriggerDriver(RandomDriver* driver, int qID, bool active);

  // Button handlers.
  void OnClick_RaidStartMission();
  void OnClick_RaidMoveTraffic();
  void OnClick_RaidCheckMode(int id);
  void OnClick_RaidCheckItems(const std::string& id);
  void OnClick_RaidMissionClear();
  void CancelRewardAd(bool closeWinPanel);

  // Called by the ads manager and the HUD.
  void UpdateEndGameRewarded();
  bool CanDoFinalCheck() const;
  /// The three result lines (licence, luggage, alcohol); sets isAnswerTrue.
  std::array<std::string, 3> FinalAnswer();

  /// Cars for the spawner from "GraphicTraffic": 0 → 10, 1 → 25, else 50.
  static int TrafficAmountFromSetting();
  /// Licence class a traffic vehicle id needs (index into the licence table).
  static int ExpectedLicenseClass(int vehicleId);
  bool RewardCountdownRunning() const;

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void Start() override;
  void Update() override;

 private:
  void StopMission(bool success);
  void RaidCleanUp();
  void Reward(bool success);
  RoutineHandle countdown_;
  bool rewardPending_ = false;  // the doubled reward may still be paid
};

}  // namespace ronda
