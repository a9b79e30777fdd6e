/*
 * Runs one online match as a state machine stepped by Update. In PREPARE the master counts load
 * reports and then announces the match settings; INITIALIZE counts down and spawns the local
 * player; PLAY looks for the end condition of the mode; END pays the local player, shows the
 * result once and moves on to NOTHING. The settings and the end of a chase or race arrive through
 * OnNetRpc, so the clients work from the same values, while each draws and pays its own reward.
 * The rows in playerStatusLists feed the team counts, the race order and the status panel.
 */
#include "game/net/multiplayer_game_manager.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/ui/graphic.h"
#include "game/core/data_manager.h"
#include "game/core/game_random.h"
#include "game/core/save_manager.h"
#include "game/core/scenes_manager.h"
#include "game/duty/checkpoint.h"
#include "game/net/multiplayer_status_panel.h"
#include "game/net/net_link.h"
#include "game/net/photon_connection.h"
#include "game/net/player_network_status.h"
#include "game/net/vehicle_network_status.h"
#include "game/ui/ads_manager.h"
#include "game/ui/helper.h"
#include "game/ui/reward_countdown.h"
#include "game/ui/sound_manager.h"
#include "game/ui/ui_manager.h"

namespace ronda {

namespace {
// Falls back when the property is missing and also when it holds another type than int32.
int RoomInt(const char* key, int fallback) {
  const net::Props& p = NetLink::Client().roomProps();
  auto it = p.find(key);
  if (it == p.end()) return fallback;
  if (auto* v = std::get_if<int32_t>(&it->second)) return *v;
  return fallback;
}
// -1 stands for no local player, no team property or one of another type; ChaseEnd gives no reward
// for it.
int LocalTeam() {
  const net::NetPlayer* me = NetLink::Client().localPlayer();
  if (!me) return -1;
  auto it = me->props.find(PlayerKeys::Team);
  if (it == me->props.end()) return -1;
  if (auto* v = std::get_if<int32_t>(&it->second)) return *v;
  return -1;
}
// Saves right away, so a payout does not depend on a later save.
void Pay(int money, int point) {
  DataManager::AddPlayerMoney(money);
  DataManager::AddPlayerPoint(point);
  SaveManager::SaveBySerialization();
}
}  // namespace

void MultiplayerGameManager::Awake() {
  // An object that could not claim the instance stops here and gets no view of its own.
  if (!ClaimInstance()) return;
  view_ = gameObject().GetComponent<NetView>();
  if (!view_) {
    view_ = gameObject().AddComponent<NetView>();
    // A view added at run time needs the same id on each client, otherwise the RPCs sent through
    // it would not find their counterpart.
    view_->SetViewId(SceneViews::MatchController);
  }
}

void MultiplayerGameManager::OnEnable() {
  NetLink::Client().AddListener(this);
  // The handler looks up Instance when it is called instead of capturing this, so it holds no
  // pointer to a particular manager.
  AdsManager::onlineRewardHandler = [] {
    if (Instance) Instance->UpdateEndGameRewarded();
  };
}

void MultiplayerGameManager::OnDisable() {
  // Undoes OnEnable: the client was given a raw pointer to this object and must not keep it once
  // the object is disabled.
  NetLink::Client().RemoveListener(this);
  AdsManager::onlineRewardHandler = nullptr;
}

void MultiplayerGameManager::SwitchOff() {
  if (playerIndicator) playerIndicator->SetActive(true);
  gameObject().SetActive(false);
}

void MultiplayerGameManager::Start() {
  if (!PhotonConnection::IsOnline()) SwitchOff();
}

void MultiplayerGameManager::Initialize() {
  if (!PhotonConnection::IsOnline()) {
    SwitchOff();
    return;
  }
  if (playerIndicator) playerIndicator->SetActive(false);
  // the career's mission notice means nothing in a match
  if (UIManager::Instance) UIManager::ShowPanel(UIManager::Instance->noticeEffect.get(), false);
  // Each client that gets here reports to the master, the master included, so playerCounter can
  // reach the full player count.
  view_->RPC("RPC_ConfirmLoad", net::RpcTarget::MasterClient);
}

std::string MultiplayerGameManager::GetVehicleName(int index) const {
  return index >= 0 && size_t(index) < vehicleNames.size() ? vehicleNames[size_t(index)]
                                                           : std::string();
}

// Any team other than POLICE uses the bad guys' list. The slot is clamped, so with 4 points slot 7
// gives the last one and slot -1 the first; players beyond the list share the last point. Null
// means that the list is empty.
Transform* MultiplayerGameManager::GetVehicleSpawn(int team, int slot) const {
  const auto& list = team == Teams::POLICE ? policeTeamTrans : badGuyTeamTrans;
  if (list.empty()) return nullptr;
  return list[size_t(std::clamp(slot, 0, int(list.size()) - 1))];
}

// The track must have its own entry, as a wrong index gives null, but the slot is clamped as in
// GetVehicleSpawn.
Transform* MultiplayerGameManager::GetRaceVehicleSpawn(int slot) const {
  if (trackIndex < 0 || size_t(trackIndex) >= raceSlotsTrans.size()) return nullptr;
  const auto& list = raceSlotsTrans[size_t(trackIndex)].transforms;
  if (list.empty()) return nullptr;
  return list[size_t(std::clamp(slot, 0, int(list.size()) - 1))];
}

Checkpoint* MultiplayerGameManager::GetStartupCheckPoint() const {
  return trackIndex >= 0 && size_t(trackIndex) < startPoints.size()
             ? startPoints[size_t(trackIndex)].get()
             : nullptr;
}

void MultiplayerGameManager::SetLapCount(int lapCount) {
  if (MultiplayerStatusPanel::Instance)
    MultiplayerStatusPanel::Instance->SetText(Helper::GetLocalizeString("ROOM_LAP") + " " +
                                              std::to_string(lapCount) + "/" +
                                              std::to_string(totalLap));
  if (SoundManager::Instance) SoundManager::Instance->PlayTickSFX();
}

// Hides all spawns and tracks first, then shows the pair of the chosen track, so calling it again
// is harmless. FindAllPlayers does call it once for each RPC_FindAllPlayerList received.
void MultiplayerGameManager::EnableRaceTracks() {
  for (auto& s : raceSpawns)
    if (s) s->SetActive(false);
  for (auto& t : raceTracks)
    if (t) t->SetActive(false);
  if (MultiplayerStatusPanel::Instance && MultiplayerStatusPanel::Instance->clockTxt)
    MultiplayerStatusPanel::Instance->clockTxt->SetText("");
  if (mode != MultiplayerMode::RACE) return;
  // A negative index becomes a huge value as size_t and fails this bound check too.
  if (size_t(trackIndex) < raceSpawns.size() && raceSpawns[size_t(trackIndex)])
    raceSpawns[size_t(trackIndex)]->SetActive(true);
  if (size_t(trackIndex) < raceTracks.size() && raceTracks[size_t(trackIndex)])
    raceTracks[size_t(trackIndex)]->SetActive(true);
  if (MultiplayerStatusPanel::Instance)
    MultiplayerStatusPanel::Instance->SetText("Lap 1/" + std::to_string(totalLap));
}

// --- the frame ---------------------------------------------------------------------

void MultiplayerGameManager::Update() {
  net::RoomClient& c = NetLink::Client();
  switch (state) {
    case GameState::PREPARE:
      initializeTime += Time::deltaTime();
      // The master starts once everybody has reported or after 10 seconds, so one client that
      // never loads cannot hold up the rest. countdownSent_ keeps later frames from sending again
      // before the RPC changes the state.
      if (c.IsMasterClient() && !countdownSent_ &&
          (initializeTime >= 10.0f || playerCounter == int(c.players().size()))) {
        countdownSent_ = true;
        int m = RoomInt(RoomKeys::Mode, 0);
        int track = GameRandom::Current().Range(0, 2);
        // The order of these five numbers is what OnNetRpc unpacks: player count, mode, track,
        // match seconds, laps. The track is drawn once by the master and sent, since separate
        // draws could differ between clients.
        view_->RPC(
            "RPC_StartCountdownTimer", net::RpcTarget::AllBuffered,
            {wire::Value(std::vector<int32_t>{playerCounter, m, track, RoomInt(RoomKeys::Time, 180),
                                              RoomInt(RoomKeys::Lap, 2)})});
      }
      break;
    case GameState::INITIALIZE:
      // The state stays INITIALIZE until PreparePlayers ends, so the flag keeps each further frame
      // from starting another countdown.
      if (!isGameStarted) {
        isGameStarted = true;
        StartRoutine(PreparePlayers());
      }
      break;
    case GameState::PLAY:
      switch (mode) {
        case MultiplayerMode::CHASE:
          ChaseLogic();
          break;
        case MultiplayerMode::RACE:
          RaceLogic();
          break;
        case MultiplayerMode::FREE:
          if (MultiplayerStatusPanel::Instance && MultiplayerStatusPanel::Instance->clockObj &&
              MultiplayerStatusPanel::Instance->clockObj->activeSelf())
            MultiplayerStatusPanel::Instance->clockObj->SetActive(false);
          break;
        case MultiplayerMode::DRIFT:
          break;
      }
      // Asked once, on the first PLAY frame that finds an AdsManager, which leaves the length of
      // the match for loading.
      if (!adsAsked_ && AdsManager::Instance) {
        adsAsked_ = true;
        AdsManager::Instance->RequestOnlyInterstitial();
        AdsManager::Instance->CreateAndLoadRewardedInterstitialAd();
      }
      break;
    case GameState::END: {
      if (mode == MultiplayerMode::CHASE)
        ChaseEnd();
      else if (mode == MultiplayerMode::RACE)
        RaceEnd();
      else if (mode == MultiplayerMode::FREE && MultiplayerStatusPanel::Instance)
        MultiplayerStatusPanel::Instance->gameObject().SetActive(false);
      // Must follow the end handlers, because they fill in the result shown here. A loser has
      // money 0 and so is not offered the rewarded ad.
      if (UIManager* ui = UIManager::Instance) {
        ui->EnableWinPanel(true);
        ui->EnableRewardedPanel(money != 0);
        ui->UpdateWinPanel(isMissionSuccess, money, bonus, point);
      }
      if (money != 0) SetEndGameRewarded(true);
      // The end handlers pay out, so leaving END in the same frame keeps the reward to one
      // payment; OnNetRpc also ignores end messages in NOTHING.
      state = GameState::NOTHING;
      break;
    }
    case GameState::NOTHING:
      break;
  }
}

// Counts from 10 to 0 in one-second waits. The local player is spawned when the counter reaches 5,
// leaving about five seconds for the spawn to reach the others before the rows are gathered.
Routine MultiplayerGameManager::PreparePlayers() {
  int counter = 10;
  std::string text = Helper::GetLocalizeString("PREPARE_PLAYER");
  for (;;) {
    if (ScenesManager::Instance)
      ScenesManager::Instance->SetWaitingUI(text + "..<br><size=120>" + std::to_string(counter),
                                            true);
    co_await WaitForSeconds(1.0f);
    counter -= 1;
    if (counter <= 5 && !localPlayerObject) {
      localPlayerObject =
          NetLink::Instantiate("PhotonNetworkPlayer", transform().position(), Quat::identity);
    }
    if (counter <= 0) {
      // Each client sends this to all, so it arrives several times; FindAllPlayers therefore skips
      // rows it already has.
      view_->RPC("RPC_FindAllPlayerList", net::RpcTarget::All);
      state = GameState::PLAY;
      if (ScenesManager::Instance)
        ScenesManager::Instance->SetWaitingUI(text + "..<br><size=120>0", false);
      co_return;
    }
  }
}

// tempTimer lies 10 seconds after the start message, matching the countdown. With a start at
// server time 1000 and startTimer 180, tempTimer is 1010, and at 1040 the elapsed time is 30 and
// the remaining time 150. Only the display is held at 0; timerDecValue itself goes negative.
void MultiplayerGameManager::UpdateClock() {
  timerIncValue = NetLink::Client().ServerTime() - tempTimer;
  timerDecValue = startTimer - timerIncValue;
  if (MultiplayerStatusPanel::Instance)
    MultiplayerStatusPanel::Instance->SetText(
        Helper::DisplayTime(float(std::max(0.0, timerDecValue))));
}

// Recounts the teams from the rows each frame, so a player who leaves drops out of the totals. Any
// team other than BAD_GUY counts as police here.
void MultiplayerGameManager::ChaseLogic() {
  UpdateClock();
  policeTeam = badguyTeam = busted = 0;
  for (PlayerNetworkStatus* row : playerStatusLists) {
    if (row->team != Teams::BAD_GUY) {
      ++policeTeam;
    } else {
      ++badguyTeam;
      if (row->IsBusted()) ++busted;
    }
  }
  // The empty check matters because the rows arrive some seconds into PLAY, and 0 busted of 0
  // would count as a police win. Once there are rows, having no bad guy left does end the chase
  // for the police.
  bool policeWon = !playerStatusLists.empty() && busted == badguyTeam;
  // Police are checked first, so if the last arrest and the end of the time fall in the same
  // frame, the police win.
  bool badWon = !policeWon && timerDecValue <= 0;
  // Only the master decides, which gives the clients one verdict. The counts go along so that
  // rewards are computed from the master's numbers.
  if ((policeWon || badWon) && NetLink::Client().IsMasterClient() && !ended_) {
    ended_ = true;
    isPoliceWin = policeWon;
    view_->RPC("RPC_ChaseGameIsEnd", net::RpcTarget::All,
               {wire::Value(policeWon), wire::Value(int32_t(policeTeam)),
                wire::Value(int32_t(badguyTeam))});
  }
}

// Positions start at 1 for the front car. The stable sort keeps equal cars in their previous
// order, so they do not swap places from frame to frame.
void MultiplayerGameManager::SortRace(std::vector<VehicleNetworkStatus*>& list) {
  std::stable_sort(list.begin(), list.end(), [](VehicleNetworkStatus* a, VehicleNetworkStatus* b) {
    return a->CompareTo(*b) < 0;
  });
  for (size_t i = 0; i < list.size(); ++i) list[i]->position = int(i) + 1;
}

void MultiplayerGameManager::OrderRows() {
  if (!MultiplayerStatusPanel::Instance || !MultiplayerStatusPanel::Instance->containerPlayerStats)
    return;
  // Sorts a copy, so the panel order does not disturb playerStatusLists.
  std::vector<PlayerNetworkStatus*> rows = playerStatusLists;
  switch (mode) {
    case MultiplayerMode::CHASE:
      std::stable_sort(rows.begin(), rows.end(), [](auto* a, auto* b) {
        // Police rows come first, and within a team the rows follow their order value.
        bool pa = a->team != Teams::BAD_GUY, pb = b->team != Teams::BAD_GUY;
        if (pa != pb) return pa;
        return a->order < b->order;
      });
      break;
    case MultiplayerMode::RACE:
      std::stable_sort(rows.begin(), rows.end(),
                       [](auto* a, auto* b) { return a->RacePosition() < b->RacePosition(); });
      break;
    case MultiplayerMode::FREE:
      std::stable_sort(rows.begin(), rows.end(),
                       [](auto* a, auto* b) { return a->mySlot < b->mySlot; });
      break;
    case MultiplayerMode::DRIFT:
      return;
  }
  for (size_t i = 0; i < rows.size(); ++i) rows[i]->transform().SetSiblingIndex(int(i));
}

void MultiplayerGameManager::RaceLogic() {
  // Cars are picked up from the rows on each frame, because a row may get its vehicle later than
  // it was found itself.
  for (PlayerNetworkStatus* row : playerStatusLists) {
    VehicleNetworkStatus* v = row->vehicleStatus.get();
    if (v && std::find(vehicleNetworkList.begin(), vehicleNetworkList.end(), v) ==
                 vehicleNetworkList.end())
      vehicleNetworkList.push_back(v);
  }
  // Drops cars that no longer belong to a row, such as those of players who left. It compares only
  // pointers and has to come before SortRace, which reads through them.
  vehicleNetworkList.erase(
      std::remove_if(vehicleNetworkList.begin(), vehicleNetworkList.end(),
                     [&](VehicleNetworkStatus* v) {
                       return std::none_of(playerStatusLists.begin(), playerStatusLists.end(),
                                           [&](auto* r) { return r->vehicleStatus.get() == v; });
                     }),
      vehicleNetworkList.end());
  SortRace(vehicleNetworkList);
  OrderRows();
  if (ended_) return;
  for (VehicleNetworkStatus* v : vehicleNetworkList) {
    if (v->state != VehicleNetworkStatus::kFinished) continue;
    // the owner's actor goes along: two players may share a nickname
    int owner = v->view() ? v->view()->ownerActor : 0;
    // the others would refuse it from here: wait for the winner's or the master's word
    if (!RaceEndTrusted(NetLink::Client().localActor(), owner, NetLink::Client().masterActor()))
      continue;
    ended_ = true;
    view_->RPC("RPC_RaceGameIsEnd", net::RpcTarget::All,
               {wire::Value(v->playerName), wire::Value(int32_t(owner))});
    break;
  }
}

// Pays by the size of the winner's own team; the losing side and unknown teams get an all-default
// result. Police with 2 members, scale 1000 and 45.7 seconds left get money 2000, bonus 20 * 45 =
// 900 and 5800 / 1000 = 5 points. Bad guys win by running out the clock, so their bonus comes from
// bonusDraw instead of the remaining time.
MatchReward MultiplayerGameManager::ChaseReward(int team, bool policeWon, int policeCount,
                                                int badCount, double remaining, int scale,
                                                int bonusDraw) {
  MatchReward r;
  if (team == Teams::POLICE) {
    if (!policeWon) return r;
    r.money = scale * policeCount;
    r.bonus = 20 * int(std::floor(std::max(0.0, remaining)));
  } else if (team == Teams::BAD_GUY) {
    if (policeWon) return r;
    r.money = scale * badCount;
    r.bonus = 20 * bonusDraw;
  } else {
    return r;
  }
  r.point = (2 * (r.money + r.bonus)) / 1000;
  r.won = true;
  return r;
}

// Only the winner is paid. With scale 1200 and no remaining time, money is 4800, bonus 0 and
// points 9600 / 1000 = 9, as the division drops the rest.
MatchReward MultiplayerGameManager::RaceReward(bool isWinner, int scale, double remaining) {
  MatchReward r;
  if (!isWinner) return r;
  r.money = 4 * scale;
  r.bonus = 20 * int(std::floor(std::max(0.0, remaining)));
  r.point = (2 * (r.money + r.bonus)) / 1000;
  r.won = true;
  return r;
}

// Stores the result for the win panel and for a later ad reward, and pays only a win. The sound is
// played for both outcomes.
void MultiplayerGameManager::ApplyReward(const MatchReward& r) {
  money = r.money;
  bonus = r.bonus;
  point = r.point;
  isMissionSuccess = r.won;
  if (r.won) Pay(money + bonus, point);
  if (SoundManager::Instance) SoundManager::Instance->PlayWinLoseSFX(r.won);
}

void MultiplayerGameManager::ChaseEnd() {
  if (MultiplayerStatusPanel::Instance)
    MultiplayerStatusPanel::Instance->gameObject().SetActive(false);
  int team = LocalTeam();
  // Without a known team nothing is paid and no win or lose sound is played.
  if (team != Teams::POLICE && team != Teams::BAD_GUY) return;
  bool won = team == Teams::POLICE ? isPoliceWin : !isPoliceWin;
  scale = won ? GameRandom::Current().Range(900, 1500) : 0;
  int draw = won && team == Teams::BAD_GUY ? GameRandom::Current().Range(120, 239) : 0;
  // the race clock runs only in a chase; the remaining time counts in whole seconds
  ApplyReward(ChaseReward(team, isPoliceWin, policeTeam, badguyTeam, timerDecValue, scale, draw));
}

void MultiplayerGameManager::RaceEnd() {
  if (MultiplayerStatusPanel::Instance)
    MultiplayerStatusPanel::Instance->gameObject().SetActive(false);
  // The actor number decides when there is one, since nicknames need not be unique; the name is
  // compared only when the message gave no actor.
  bool winner = winnerActor_ != 0 ? winnerActor_ == NetLink::Client().localActor()
                                  : winnerName == NetLink::Client().nickname();
  scale = winner ? GameRandom::Current().Range(900, 1500) : 0;
  ApplyReward(RaceReward(winner, scale, 0));
}

void MultiplayerGameManager::SetEndGameRewarded(bool isWin) {
  if (!isWin) return;
  // Stops a countdown that is still running, so that two never run side by side.
  if (reward_) StopRoutine(reward_);
  reward_ = StartRoutine(RewardCountdown(isRewardCanceled));
}

void MultiplayerGameManager::CancelRewardAd() { isRewardCanceled = true; }

// Pays the same amount a second time, which makes the total double. After a win with money 2000
// and bonus 900, another 2900 is paid and the panel shows 4000 and 1800; the stored fields keep
// their single values.
void MultiplayerGameManager::UpdateEndGameRewarded() {
  if (!isMissionSuccess || rewardedCache) return;  // once per match
  rewardedCache = true;
  Pay(money + bonus, point);
  if (UIManager* ui = UIManager::Instance) {
    ui->EnableRewardedPanel(false);
    ui->EnableWinPanel(true);
    ui->UpdateWinPanel(isMissionSuccess, money * 2, bonus * 2, point * 2);
  }
  if (SoundManager::Instance) SoundManager::Instance->PlayTickSFX();
}

Routine MultiplayerGameManager::FindAllPlayers() {
  EnableRaceTracks();
  // Gives the status objects of the other players time to appear before the search by tag.
  co_await WaitForSeconds(5.0f);
  for (GameObject* go : world().FindGameObjectsWithTag("PhotonNetworkStatus"))
    if (auto* row = go->GetComponent<PlayerNetworkStatus>())
      if (std::find(playerStatusLists.begin(), playerStatusLists.end(), row) ==
          playerStatusLists.end())
        playerStatusLists.push_back(row);
  OrderRows();
}

bool MultiplayerGameManager::RaceEndTrusted(int sender, int namedActor, int masterActor) {
  // a finished car is reported by its own driver, or by the master who keeps the race order
  return sender != 0 && (sender == namedActor || sender == masterActor);
}

// True means that the name belongs to this class, even if the message was ignored or refused;
// false leaves it to others.
bool MultiplayerGameManager::OnNetRpc(const std::string& name, const NetArgs& args, int sender) {
  if (name == "RPC_ConfirmLoad") {
    playerCounter += 1;
  } else if (name == "RPC_StartCountdownTimer") {
    std::vector<int32_t> v = ArgInts(args, 0);
    // Fewer than five numbers cannot be unpacked, so the message is dropped before anything
    // changes.
    if (v.size() < 5) return true;
    state = GameState::INITIALIZE;
    tempTimer = NetLink::Client().ServerTime() + 10.0;
    playerCounter = v[0];
    // Mode and track come from the network and are clamped before being used as an enum and an
    // index. The lap count is raised to at least 1.
    mode = MultiplayerMode(std::clamp(v[1], 0, 3));
    trackIndex = std::clamp(v[2], 0, 2);
    startTimer = v[3];
    totalLap = std::max(1, v[4]);
  } else if (name == "RPC_FindAllPlayerList") {
    StartRoutine(FindAllPlayers());
  } else if (name == "RPC_ChaseGameIsEnd") {
    // The result has already been paid and shown, so a late or repeated message must not bring END
    // back.
    if (state == GameState::NOTHING) return true;
    state = GameState::END;
    isPoliceWin = ArgBool(args, 0);
    policeTeam = ArgInt(args, 1);
    badguyTeam = ArgInt(args, 2);
    ended_ = true;
  } else if (name == "RPC_RaceGameIsEnd") {
    if (state == GameState::NOTHING) return true;
    // A missing actor argument reads as 0, which leaves the master as the only accepted sender.
    int named = ArgInt(args, 1, 0);
    if (!RaceEndTrusted(sender, named, NetLink::Client().masterActor())) {
      Log::Warning("refused RPC_RaceGameIsEnd from actor " + std::to_string(sender) +
                   " naming actor " + std::to_string(named) + " (" + ArgString(args, 0) + ")");
      return true;
    }
    winnerName = ArgString(args, 0);
    winnerActor_ = named;
    state = GameState::END;
    ended_ = true;
  } else {
    return false;
  }
  return true;
}

// Removing the row also affects the match: if one of two bad guys is busted and the free one
// leaves, ChaseLogic finds 1 of 1 busted and the police win. In a race, RaceLogic drops the car on
// its next pass.
void MultiplayerGameManager::OnPlayerLeftRoom(const net::NetPlayer& player) {
  // by actor, not nickname: two players may share one, and the other's row must stay
  auto it = std::find_if(playerStatusLists.begin(), playerStatusLists.end(),
                         [&](PlayerNetworkStatus* r) { return r->OwnerActor() == player.actor; });
  if (it != playerStatusLists.end()) playerStatusLists.erase(it);
}

}  // namespace ronda
