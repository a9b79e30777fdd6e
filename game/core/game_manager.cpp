/*
 * Runs one mission at a time, from trigger to payout. Hub events record the trigger, vehicle id
 * and driver; the start button arms the clock and target; Update then applies the rules of the
 * current mode each frame and ends the mission through StopMission, which cleans up, pays and
 * shows the result. In a raid, the button handlers and FinalAnswer pass verdicts to each other
 * through stored settings, and RaidCleanUp turns a right answer into progress. Most handlers
 * return early unless isMissionStarted, isVehicleFilled or rewardPending_ permits the step.
 */
#include "game/core/game_manager.h"

#include <charconv>
#include <cmath>

#include "engine/core/assert.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/storage/key_value_store.h"
#include "game/core/data_manager.h"
#include "game/core/event_system_manager.h"
#include "game/core/game_random.h"
#include "game/core/game_types.h"
#include "game/core/save_manager.h"
#include "game/core/scenes_manager.h"
#include "game/core/setting_keys.h"
#include "game/duty/random_driver.h"
#include "game/duty/trigger_mission.h"
#include "game/ui/ads_manager.h"
#include "game/ui/helper.h"
#include "game/ui/reward_countdown.h"
#include "game/ui/sound_manager.h"
#include "game/ui/ui_manager.h"

namespace ronda {

namespace {

// An id without an entry in the list is ignored, and components that do not implement the light
// interface are skipped.
void SetLights(std::vector<Traffics>& list, int missionId, bool start) {
  if (missionId < 0 || missionId >= int(list.size())) return;
  for (auto& light : list[size_t(missionId)].trafficLights)
    if (auto* l = As<ITrafficLightMission>(light)) l->StartTrafficMission(start);
}

void Fade() {
  if (ScenesManager::Instance) ScenesManager::Instance->ShowFadeInScreen(false);
}

// Both changes are made first so that a single save covers them; DataManager does not save by
// itself.
void PayPlayer(int money, int point) {
  DataManager::AddPlayerMoney(money);
  DataManager::AddPlayerPoint(point);
  SaveManager::SaveBySerialization();
}

}  // namespace

// The hub's lists outlive this object, so every Add here needs its matching Remove in OnDisable,
// or a raised event would call into a destroyed manager.
void GameManager::OnEnable() {
  EventSystemManager::onPlayerTriggerMission.Add(this, &GameManager::OnPlayerTriggerMission);
  EventSystemManager::onPlayerTriggerTraffic.Add(this, &GameManager::OnPlayerTriggerTraffic);
  EventSystemManager::onPlayerTriggerDriver.Add(this, &GameManager::OnPlayerTriggerDriver);
}

void GameManager::OnDisable() {
  EventSystemManager::onPlayerTriggerMission.Remove(this, &GameManager::OnPlayerTriggerMission);
  EventSystemManager::onPlayerTriggerTraffic.Remove(this, &GameManager::OnPlayerTriggerTraffic);
  EventSystemManager::onPlayerTriggerDriver.Remove(this, &GameManager::OnPlayerTriggerDriver);
}

void GameManager::Start() {
  // Career missions do not run online: the mode groups are hidden and this object switches itself
  // off before any mode is read.
  if (OnlineState::IsOnline()) {
    for (auto& group : HUDMissions)
      if (group) group->SetActive(false);
    gameObject().SetActive(false);
    return;
  }
  gameMode = Settings::GetInt(SettingKeys::GameMode, 0);
  for (auto& group : HUDMissions)
    if (group) group->SetActive(false);
  // The stored mode is range-checked because it indexes the list; a mode without a group leaves
  // them all hidden.
  if (gameMode >= 0 && gameMode < int(HUDMissions.size()) && HUDMissions[size_t(gameMode)])
    HUDMissions[size_t(gameMode)]->SetActive(true);
  if (AdsManager::Instance) AdsManager::Instance->CreateAndLoadRewardedInterstitialAd();
}

int GameManager::TrafficAmountFromSetting() {
  switch (Settings::GetInt(SettingKeys::GraphicTraffic, 1)) {
    case 0:
      return 10;
    case 1:
      return 25;
    default:
      return 50;
  }
}

// The bands are ids below 2 for class 1, 2 to 10 for class 0, 11 to 17 for class 2 and the rest
// for class 3. Id 12, for example, needs class 2.
int GameManager::ExpectedLicenseClass(int vehicleId) {
  if (vehicleId < 2) return 1;
  if (vehicleId <= 10) return 0;
  if (vehicleId <= 17) return 2;
  return 3;
}

void GameManager::SetVehicleCount(int add) {
  if (vehicleCount <= vehicleMax)
    vehicleCount += add;
  else
    vehicleCount = vehicleMax;
}

void GameManager::SetVehicleLost(int sub) {
  if (vehicleLost > 0)
    vehicleLost -= sub;
  else
    vehicleLost = 0;
}

// --- hub handlers -------------------------------------------------------------

void GameManager::OnPlayerTriggerMission(TriggerMission* tm, bool /*active*/) {
  // A running mission keeps its own trigger: the triggers shown again during a
  // raid must not swap the mission's trigger for another one the car drives through.
  if (isMissionStarted) return;
  // The active flag is not consulted, so the latest event before the start decides which mission
  // the start button launches.
  triggerMission = tm;
}

void GameManager::OnPlayerTriggerTraffic(int vID, bool /*active*/, bool check) {
  // The id is frozen while a car is pulled over, since FinalAnswer derives the expected licence
  // class from it.
  if (check && !isVehicleFilled) vehicleID = vID;
}

void GameManager::OnPlayerTriggerDriver(RandomDriver* driver, int /*qID*/, bool /*active*/) {
  randomDriver = driver;
}

// --- mission start and per frame -----------------------------------------------

void GameManager::OnClick_RaidStartMission() {
  // Despite its name this starts the mission in every mode. It does nothing without a trigger or
  // while a mission is running.
  TriggerMission* tm = triggerMission.get();
  if (!tm || isMissionStarted) return;
  trafficAmount = TrafficAmountFromSetting();
  if (gameMode == GameModes::Traffic) {
    SetLights(trafficList, tm->missionID, true);
    // Traffic control overrides the player's density setting; StopMission reads the setting again
    // afterwards.
    trafficAmount = 50;
  }
  timerMission = tm->missionTimer;
  vehicleCount = 0;
  // Both start at the full target; in escort mode vehicleLost then holds the cars still left, not
  // the cars lost.
  vehicleMax = vehicleLost = tm->missionVehicle;
  isMissionStarted = true;
  isRewardCanceled = false;
  RONDA_ASSERT(vehicleMax >= 0 && timerMission >= 0,
               "mission started with a negative target or time");
  tm->EnableDisableTriggerMissions(false);
  tm->EnableTrigger(false);
  if (auto* spawner = As<ITrafficSpawner>(trafficSpawner)) {
    spawner->SetAmount(trafficAmount);
    // Traffic is kept closer during a mission; StopMission sets the distance to 180.
    spawner->SetMaxDistance(115.0f);
  }
  if (UIManager* ui = UIManager::Instance) {
    ui->EnableMissionPanel(tm, false);
    ui->EnableStatusPanel(true);
  }
  Fade();
}

void GameManager::Update() {
  if (!isMissionStarted) return;
  timerMission -= Time::deltaTime();
  TriggerMission* tm = triggerMission.get();

  if (gameMode == GameModes::Escort) {
    // With 3 cars and 1 lost this gives 2. Reaching 0 before the finish fails the mission, and
    // each undecided frame copies the value to vehicleCount, which the reward multiplies.
    vehicleLost = vehicleMax - (tm ? tm->CarLostCount() : 0);
    if (timerMission <= 0 || (vehicleLost <= 0 && !isFinishEscort))
      StopMission(false);
    else if (timerMission > 0 && isFinishEscort && vehicleLost > 0)
      StopMission(true);
    else
      vehicleCount = vehicleLost;
  } else if (gameMode == GameModes::Criminal) {
    // With every enemy down but the hostage not reached, a run-out clock
    // decides nothing: the mission goes on until the player dies or leaves.
    if (timerMission <= 0 && vehicleCount < vehicleMax)
      StopMission(false);
    else if (isPlayerDead)
      StopMission(false);
    else if (timerMission > 0 && vehicleCount == vehicleMax && isCriminalWin)
      StopMission(true);
  } else {
    // Traffic control and raids share this rule: only an unmet target can fail on time.
    if (timerMission <= 0 && vehicleCount < vehicleMax)
      StopMission(false);
    else if (vehicleCount >= vehicleMax)
      // Target reached: a success, also when the clock ran out on this very
      // frame (else the mission could never end).
      StopMission(true);
  }

  if (UIManager* ui = UIManager::Instance)
    ui->UpdateStatusPanel(timerMission, vehicleCount, vehicleMax);
}

// --- mission end --------------------------------------------------------------

void GameManager::StopMission(bool success) {
  RONDA_ASSERT(isMissionStarted, "a mission stopped that was never started");
  TriggerMission* tm = triggerMission.get();
  isMissionSuccess = success;
  GameRandom& random = GameRandom::Current();
  // This is the pay per counted vehicle and must be drawn before Reward uses it; traffic control
  // pays roughly a tenth of the other modes.
  scale = gameMode == GameModes::Traffic ? random.Range(90, 100) : random.Range(900, 1000);

  switch (gameMode) {
    case GameModes::Traffic:
      if (tm) {
        SetLights(trafficList, tm->missionID, false);
        tm->EnableDisableTriggerMissions(true);
      }
      break;
    case GameModes::Raid:
      // Runs before Reward because it can still count a correctly judged car that is standing at
      // the roadside.
      RaidCleanUp();
      break;
    case GameModes::Criminal:
      isCriminalWin = false;
      isPlayerDead = false;
      if (playerPolice) {
        playerPolice->SetActive(true);
        if (tm) tm->MovePlayerToSpawnPosition(&playerPolice->transform());
      }
      if (tm) tm->EnableDisableTriggerMissions(true);
      break;
    default:
      if (tm) tm->EnableDisableTriggerMissions(true);
      break;
  }

  Reward(success);

  trafficAmount = TrafficAmountFromSetting();
  if (tm) tm->EnableTrigger(true);
  if (auto* spawner = As<ITrafficSpawner>(trafficSpawner)) {
    spawner->SetAmount(trafficAmount);
    spawner->SetMaxDistance(180.0f);
  }

  if (UIManager* ui = UIManager::Instance) {
    ui->EnableStatusPanel(false);
    ui->EnableRaidPanel(vehicleID, false, true);
    ui->EnableDriverPanel(nullptr, -1, false);
    ui->EnableWinPanel(true);
    ui->EnableRewardedPanel(success);
    ui->UpdateWinPanel(success, money, bonus, point);
    ui->UpdateRewardedContentPanel(true);
  }
  if (AdsManager::Instance) AdsManager::Instance->CreateAndLoadRewardedInterstitialAd();
  if (success) {
    // Only the newest countdown may run, so one left from an earlier mission is stopped first.
    if (countdown_) StopRoutine(countdown_);
    countdown_ = StartRoutine(RewardCountdown(isRewardCanceled));
  }

  // Cleared only after the triggers are shown again, so trigger events raised by that step cannot
  // replace the mission's trigger. With triggerMission emptied, the next start needs a fresh
  // trigger event.
  isMissionStarted = false;
  triggerMission = nullptr;
  isFinishEscort = false;

  Fade();
  if (SoundManager::Instance) SoundManager::Instance->PlayWinLoseSFX(success);
}

// Failure also clears the pending flag, so an extra payment left from an earlier success cannot be
// claimed after a lost mission.
void GameManager::Reward(bool success) {
  rewardPending_ = false;
  if (!success) {
    money = bonus = point = 0;
    return;
  }
  // With 5 vehicles, a scale of 950 and 42.7 seconds left, money is 4750, bonus is 42 * 25 = 1050
  // and point is 11600 / 1000, cut to 11.
  money = vehicleCount * scale;
  bonus = int(std::max(0.0f, std::floor(timerMission))) * 25;
  point = (2 * (money + bonus)) / 1000;
  PayPlayer(money + bonus, point);
  rewardPending_ = true;
}

bool GameManager::RewardCountdownRunning() const {
  return countdown_ && IsRoutineRunning(countdown_);
}

// The argument goes straight to EnableWinPanel, so true keeps the win panel shown. Money already
// paid by Reward is untouched.
void GameManager::CancelRewardAd(bool closeWinPanel) {
  isRewardCanceled = true;
  if (UIManager* ui = UIManager::Instance) {
    ui->EnableRewardedPanel(false);
    ui->EnableWinPanel(closeWinPanel);
  }
}

void GameManager::UpdateEndGameRewarded() {
  // One extra payment per successful mission, however often the ad reports.
  if (!rewardPending_) return;
  // Cleared before paying, so a repeated report finds nothing pending.
  rewardPending_ = false;
  // Pays the same amounts a second time, which is why the panel shows doubled figures: 4750
  // already paid becomes 9500 in total.
  PayPlayer(money + bonus, point);
  if (UIManager* ui = UIManager::Instance) {
    ui->EnableRewardedPanel(false);
    ui->EnableWinPanel(true);
    ui->UpdateWinPanel(isMissionSuccess, 2 * money, 2 * bonus, 2 * point);
  }
  if (SoundManager::Instance) SoundManager::Instance->PlayTickSFX();
}

// --- raid ---------------------------------------------------------------------

void GameManager::OnClick_RaidMoveTraffic() {
  TriggerMission* tm = triggerMission.get();
  // One car at a time: isVehicleFilled blocks further clicks until RaidCleanUp resets it.
  if (isVehicleFilled || !isMissionStarted || !tm || vehicleID < 0) return;
  // An id beyond the template list or a missing position only skips the spawning; the remaining
  // steps still run.
  if (vehicleID < int(vehicleList.size()) && tm->movePos) {
    Transform& at = tm->movePos->transform();
    tempVehicle = world().Instantiate(vehicleList[size_t(vehicleID)], at.position(), at.rotation());
  }
  if (tm->driver) tm->driver->SetRandom();
  if (playerPolice) tm->MovePlayerToSpawnPosition(&playerPolice->transform());
  isVehicleFilled = true;
  Fade();
  if (UIManager::Instance) UIManager::Instance->EnableRaidPanel(vehicleID, false, false);
}

void GameManager::OnClick_RaidCheckMode(int id) {
  Settings::SetInt(SettingKeys::Qid, id);
  RandomDriver* driver = randomDriver.get();
  // Without a driver from the hub, the mission's own driver is shown.
  if (!driver && triggerMission) driver = triggerMission->driver.get();
  if (UIManager* ui = UIManager::Instance) {
    ui->EnableRaidPanel(vehicleID, false, false);
    ui->EnableDriverPanel(driver, id, true);
  }
}

// The id has the form check-verdict: "1-0" stores verdict 0 for the luggage check.
void GameManager::OnClick_RaidCheckItems(const std::string& id) {
  size_t dash = id.find('-');
  if (dash == std::string::npos) return;
  int check = 0, verdict = 0;
  auto parse = [](std::string_view s, int& out) {
    auto r = std::from_chars(s.data(), s.data() + s.size(), out);
    // The whole piece must be a number, so "1-" and "1-2x" are rejected before any setting is
    // written.
    return r.ec == std::errc() && r.ptr == s.data() + s.size();
  };
  std::string_view text(id);
  if (!parse(text.substr(0, dash), check) || !parse(text.substr(dash + 1), verdict)) return;
  if (check == 2)
    Settings::SetInt(SettingKeys::RaidCheckAlcohol, verdict);
  else if (check == 1)
    Settings::SetInt(SettingKeys::RaidCheckStuff, verdict);
  else if (check == 0)
    Settings::SetInt(SettingKeys::RaidCheckSim, verdict);
  // Closes the current question for any well-formed id, even when the check number matched none of
  // the three.
  Settings::SetInt(SettingKeys::Qid, -1);
  if (UIManager* ui = UIManager::Instance) {
    ui->EnableRaidPanel(vehicleID, true, false);
    ui->EnableDriverPanel(nullptr, -1, false);
  }
}

void GameManager::OnClick_RaidMissionClear() {
  if (UIManager* ui = UIManager::Instance) {
    ui->EnableRaidPanel(vehicleID, false, true);
    ui->EnableDriverPanel(nullptr, -1, false);
  }
  RaidCleanUp();
}

// Shared by the clear button and the end of a raid. Running it twice counts a car once, because
// the first run clears both flags.
void GameManager::RaidCleanUp() {
  // Must precede the resets below, which erase the answer it reads.
  if (isVehicleFilled && isAnswerTrue) SetVehicleCount(1);
  isVehicleFilled = false;
  isAnswerTrue = false;
  if (tempVehicle) Destroy(tempVehicle.get());
  tempVehicle = nullptr;
  // When StopMission calls this the trigger is still set; it is dropped only later, so the driver
  // and triggers can be restored here.
  if (TriggerMission* tm = triggerMission.get()) {
    if (tm->driver) tm->driver->Reset();
    tm->EnableDisableTriggerMissions(true);
  }
}

bool GameManager::CanDoFinalCheck() const {
  // A missing verdict reads as -1, so all three checks must have been answered with 0 or more.
  return Settings::GetInt(SettingKeys::RaidCheckSim, -1) >= 0 &&
         Settings::GetInt(SettingKeys::RaidCheckStuff, -1) >= 0 &&
         Settings::GetInt(SettingKeys::RaidCheckAlcohol, -1) >= 0;
}

std::array<std::string, 3> GameManager::FinalAnswer() {
  int expected = ExpectedLicenseClass(vehicleID);
  // A licence is valid only when its date flag is 1 and its class suits the vehicle.
  bool licenseValid = Settings::GetInt(SettingKeys::RaidCheckSimDate, 0) == 1 &&
                      Settings::GetInt(SettingKeys::RaidCheckSimClass, -1) == expected;
  bool saidPasses = Settings::GetInt(SettingKeys::RaidCheckSim, -1) == 1;
  // Rejecting a bad licence is as right as passing a good one: vehicle 12 with a class 0 licence
  // makes verdict 0 correct.
  bool simRight = saidPasses == licenseValid;
  // Only the licence verdict decides whether RaidCleanUp counts the car; the luggage and alcohol
  // results affect just their text lines.
  isAnswerTrue = simRight;
  // The fallbacks differ, -2 against -1, so a missing truth and a missing verdict do not compare
  // as equal.
  bool stuffRight = Settings::GetInt(SettingKeys::RaidCheckStuffTruth, -2) ==
                    Settings::GetInt(SettingKeys::RaidCheckStuff, -1);
  bool alcoholRight = Settings::GetInt(SettingKeys::RaidCheckAlcoholTruth, -2) ==
                      Settings::GetInt(SettingKeys::RaidCheckAlcohol, -1);

  const std::string yes = Helper::GetLocalizeString("TRUE");
  const std::string no = "<color=red>" + Helper::GetLocalizeString("FALSE") + "</color>";
  auto line = [&](const char* key, bool right) {
    return Helper::GetLocalizeString(key) + " = " + (right ? yes : no);
  };
  return {line("CHECK_SIM", simRight), line("CHECK_STUFF", stuffRight),
          line("CHECK_ALCOHOL", alcoholRight)};
}

}  // namespace ronda
