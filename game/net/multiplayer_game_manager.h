#pragma once
// The city's match controller while online: load confirmations, the shared
// countdown, the players' network objects, the chase and race rules each
// frame, the end for everybody and the rewards (each client pays only its own
// player). Offline it switches itself off and the career controller runs.
#include <map>
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/core/singleton_component.h"
#include "engine/kits/net/room_client.h"
#include "game/net/multiplayer_types.h"
#include "game/net/net_view.h"

namespace ronda {

class Checkpoint;
class GameObject;
class PlayerNetworkStatus;
class Transform;
class VehicleNetworkStatus;

struct RaceSlots {
  std::vector<Transform*> transforms;
};

/// What a player earns at the end of a match.
struct MatchReward {
  int money = 0, bonus = 0, point = 0;
  bool won = false;
};

class MultiplayerGameManager : public SingletonComponent<MultiplayerGameManager>,
                               public net::RoomClientListener,
                               public INetRpcHandler {
 public:
  GameState state = GameState::PREPARE;
  MultiplayerMode mode = MultiplayerMode::CHASE;

  Ref<GameObject> playerIndicator;
  std::vector<std::string> vehicleNames;  // by "Car"; templates are "Car/" + name
  std::vector<Transform*> policeTeamTrans, badGuyTeamTrans;
  std::vector<Ref<GameObject>> raceSpawns, raceTracks;
  std::vector<Ref<Checkpoint>> startPoints;
  std::vector<RaceSlots> raceSlotsTrans;

  std::vector<PlayerNetworkStatus*> playerStatusLists;
  std::vector<VehicleNetworkStatus*> vehicleNetworkList;
  Ref<GameObject> localPlayerObject;

  int playerCounter = 0;
  float initializeTime = 0;
  double tempTimer = 0, startTimer = 0, timerIncValue = 0, timerDecValue = 0;
  int trackIndex = 0, totalLap = 0;
  int busted = 0, badguyTeam = 0, policeTeam = 0;
  bool isPoliceWin = false;
  std::string winnerName;
  int money = 0, bonus = 0, point = 0, scale = 0;
  bool isMissionSuccess = false;
  bool isGameStarted = false, interstititalCache = false, rewardedCache = false,
       isRewardCanceled = false;

  void Initialize();
  std::string GetVehicleName(int index) const;
  Transform* GetVehicleSpawn(int team, int slot) const;
  Transform* GetRaceVehicleSpawn(int slot) const;
  Checkpoint* GetStartupCheckPoint() const;
  void SetLapCount(int lapCount);
  void EnableRaceTracks();
  void CancelRewardAd();
  void UpdateEndGameRewarded();
  void SetEndGameRewarded(bool isWin);
  NetView* view() const { return view_; }

  /// The chase's pay for one player (`scale` 900..1500, `bonusDraw` 120..239).
  static MatchReward ChaseReward(int team, bool policeWon, int policeCount, int badCount,
                                 double remaining, int scale, int bonusDraw);
  static MatchReward RaceReward(bool isWinner, int scale, double remaining);
  /// Orders the race list: finished by position, then racing by distance; numbers them from 1.
  static void SortRace(std::vector<VehicleNetworkStatus*>& list);
  /// Whether a race end naming `namedActor` as winner is believed from `sender`:
  /// only the winner's own client or the master may say who won.
  static bool RaceEndTrusted(int sender, int namedActor, int masterActor);

  bool OnNetRpc(const std::string& name, const NetArgs& args, int sender) override;
  void OnPlayerLeftRoom(const net::NetPlayer& player) override;

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Start() override;
  void Update() override;

 private:
  void SwitchOff();
  void ChaseLogic();
  void RaceLogic();
  void ChaseEnd();
  void RaceEnd();
  void ApplyReward(const MatchReward& r);
  void UpdateClock();
  void OrderRows();
  Routine PreparePlayers();
  Routine FindAllPlayers();
  NetView* view_ = nullptr;
  bool countdownSent_ = false, adsAsked_ = false, ended_ = false;
  int winnerActor_ = 0;
  RoutineHandle reward_;
};

}  // namespace ronda
