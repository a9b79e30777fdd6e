// A raid mission played through the HUD's own buttons, from the trigger to
// the doubled reward.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/automation/automation.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/storage/key_value_store.h"
#include "engine/ui/ui.h"
#include "game/core/data_manager.h"
#include "game/core/event_system_manager.h"
#include "game/core/game_manager.h"
#include "game/core/game_types.h"
#include "game/core/save_manager.h"
#include "game/duty/random_driver.h"
#include "game/duty/trigger_mission.h"
#include "game/ui/ad_service.h"
#include "game/ui/ui_manager.h"
#include "tests/game/support/mission_rig.h"

namespace ronda {
namespace {

class RaidMission : public ::testing::Test {
 protected:
  RaidMission() : rig(GameModes::Raid) { rig.FixScale(950); }

  void Tap(GameObject* parent, const std::string& path) {
    ASSERT_NE(parent, nullptr);
    Transform* t = parent->transform().Find(path);
    ASSERT_NE(t, nullptr) << path;
    ASSERT_TRUE(rig.world().Get<EventSystem>().Tap(t->gameObject())) << path << " was not hit";
  }
  EventSystemManager& hub() { return *EventSystemManager::Instance; }
  std::string Text(const Ref<ronda::Text>& t) { return MissionRig::TextOf(t.get()); }

  // What the stopped driver truly is, from the outcomes the draw stored.
  bool LicencePasses(int vehicleId) {
    return Settings::GetInt("raid_check_sim_d") == 1 &&
           Settings::GetInt("raid_check_sim_t") == GameManager::ExpectedLicenseClass(vehicleId);
  }

  // Stops car `id`, gives the three verdicts (the licence one wrong when asked),
  // opens the final page and returns its text, then clears the car.
  std::string CheckCar(int id, bool licenceRight) {
    GameManager& gm = rig.gm();
    UIManager& ui = rig.ui();
    hub().OnPlayerTriggerTraffic(id, true, true);  // the officer faces the car
    EXPECT_TRUE(UIManager::IsShown(ui.raidEffect.get()));
    EXPECT_TRUE(ui.raidCheckEffect->activeSelf());
    Tap(ui.raidCheckEffect.get(), "CheckVehicle");
    EXPECT_TRUE(gm.IsVehicleFilled());
    EXPECT_NE(gm.tempVehicle.get(), nullptr);
    rig.Frames(1);  // the driver is drawn on the next frame

    RandomDriver& driver = rig.driver();
    EXPECT_FALSE(driver.content.empty());
    EXPECT_EQ(driver.itemIndex.size(), 3u);
    hub().OnPlayerTriggerTraffic(id, true, false);  // ...then the driver
    EXPECT_TRUE(ui.raidAskEffect->activeSelf());

    const int truth[3] = {LicencePasses(id) ? 1 : 0, Settings::GetInt("raid_check_stuff_r"),
                          Settings::GetInt("raid_check_alcohol_r")};
    GameObject* pages[3] = {ui.driverSimEffect.get(), ui.driverStuffEffect.get(),
                            ui.driverAlcoholEffect.get()};
    for (int c = 0; c < 3; ++c) {
      Tap(ui.raidAskEffect.get(), "Ask" + std::to_string(c));
      EXPECT_EQ(Settings::GetInt("qid"), c);
      hub().OnPlayerTriggerDriver(&driver, c, true);  // facing the driver with the check open
      EXPECT_TRUE(UIManager::IsShown(ui.driverEffect.get()));
      EXPECT_TRUE(pages[c]->activeSelf());
      bool saysPasses = truth[c] == 1;
      if (c == 0 && !licenceRight) saysPasses = !saysPasses;
      Tap(pages[c], saysPasses ? "Pass" : "Violation");
      EXPECT_EQ(Settings::GetInt("qid"), -1);
      EXPECT_FALSE(UIManager::IsShown(ui.driverEffect.get()));
    }
    EXPECT_EQ(Text(ui.driverSimTexts[0]), driver.content);
    EXPECT_EQ(Text(ui.driverAlcoholText), driver.alcohol);

    EXPECT_TRUE(gm.CanDoFinalCheck());
    Tap(ui.raidAskEffect.get(), "Ask3");
    hub().OnPlayerTriggerDriver(&driver, 3, true);
    EXPECT_TRUE(ui.driverFinalCheckEffect->activeSelf());
    std::string final = Text(ui.driverFinalCheckText);
    Tap(ui.driverFinalCheckEffect.get(), "Clear");
    EXPECT_FALSE(gm.IsVehicleFilled());
    EXPECT_EQ(Settings::GetInt("raid_check_sim"), -1);
    return final;
  }

  MissionRig rig;
};

TEST_F(RaidMission, PlaysFromTriggerToDoubledReward) {
  GameManager& gm = rig.gm();
  UIManager& ui = rig.ui();
  const int startMoney = DataManager::PlayerDatas.money;

  rig.EnterTrigger();
  EXPECT_EQ(gm.triggerMission.get(), &rig.trigger());
  ASSERT_TRUE(UIManager::IsShown(ui.missionEffect.get()));
  EXPECT_EQ(
      Text(ui.missionTxtEffect),
      "Raid Mission<br><br><color=red><u>Target</u></color><br>05:00 Minutes / 5 Correct Checks");

  Tap(ui.missionEffect.get(), "StartButton");
  ASSERT_TRUE(gm.IsMissionStarted());
  EXPECT_FALSE(UIManager::IsShown(ui.missionEffect.get()));
  EXPECT_TRUE(UIManager::IsShown(ui.statusEffect.get()));
  EXPECT_EQ(gm.vehicleCount, 0);
  EXPECT_EQ(gm.vehicleMax, 5);
  rig.Frames(30);
  EXPECT_NEAR(gm.timerMission, 299.0f, 0.05f);
  EXPECT_EQ(Text(ui.statusTxtEffects[0]),
            "<align=left>Time 04:59<line-height=0.001><br><align=right>Target 5<line-height=1em>");
  EXPECT_EQ(Text(ui.statusTxtEffects[1]), "0");

  // A wrong licence verdict counts nothing, even with the other two right.
  std::string wrong = CheckCar(3, false);
  EXPECT_EQ(wrong, "Licence = <color=red>Wrong</color><br>Luggage = Right<br>Alcohol = Right");
  EXPECT_EQ(gm.vehicleCount, 0);

  const int ids[5] = {0, 5, 12, 19, 7};
  for (int k = 0; k < 5; ++k) {
    if (k == 4)
      gm.timerMission = 42.7f + 2.0f / 30.0f;  // about 42.7 s left when the target is reached
    std::string final = CheckCar(ids[k], true);
    EXPECT_EQ(final, "Licence = Right<br>Luggage = Right<br>Alcohol = Right");
    EXPECT_EQ(gm.vehicleCount, k + 1);
    if (k < 4) rig.Frames(1);
  }
  EXPECT_EQ(Text(ui.statusTxtEffects[1]), "4");
  rig.Frames(1);  // the success test fires in this frame

  // 5 verdicts, scale 950, 42.7 s left.
  ASSERT_FALSE(gm.IsMissionStarted());
  EXPECT_TRUE(gm.isMissionSuccess);
  EXPECT_EQ(gm.money, 4750);
  EXPECT_EQ(gm.bonus, 1050);
  EXPECT_EQ(gm.point, 11);
  EXPECT_EQ(DataManager::PlayerDatas.money, startMoney + 5800);
  EXPECT_EQ(DataManager::PlayerDatas.point, 11);
  EXPECT_TRUE(UIManager::IsShown(ui.winEffect.get()));
  EXPECT_FALSE(UIManager::IsShown(ui.statusEffect.get()));
  EXPECT_EQ(Text(ui.winTittleEffect), "Mission Success");
  EXPECT_EQ(
      Text(ui.winDescEffect),
      "<align=left>Total<line-height=0.001><br><align=right>Rp. 4.750<line-height=1em><br>"
      "<align=left>Time Left<line-height=0.001><br><align=right>Rp. 1.050<line-height=1em><br>"
      "-------------<br><align=left>Earning<line-height=0.001><br><align=right>Rp. 5.800"
      "<line-height=1em><br><align=left>Experience<line-height=0.001><br><align=right>11"
      "<line-height=1em>");
  EXPECT_TRUE(ui.rewardEffect->activeSelf());
  EXPECT_EQ(Text(ui.rewardTextContentEffect), "Watch to double");

  // The progress reached the save file.
  DataManager::PlayerDatas.money = 0;
  SaveManager::LoadByDeSerialization();
  EXPECT_EQ(DataManager::PlayerDatas.money, startMoney + 5800);

  // The countdown shows 5..1 and opens the rewarded ad at 0.
  rig.ads().Flush();  // the new rewarded ad has loaded...
  rig.Frames(1);      // ...and is held
  rig.tw.Run(1.0f);
  EXPECT_EQ(Text(ui.rewardTextEffect), "Video starts in 5..");
  EXPECT_EQ(rig.ads().ShownAd(), nullptr);
  rig.tw.Run(5.05f);
  ASSERT_NE(rig.ads().ShownAd(), nullptr);
  EXPECT_EQ(Text(ui.rewardTextEffect), "Video starts in 0..");
  GameObject* adPanel = rig.world().Find("AdPanel");
  ASSERT_NE(adPanel, nullptr);
  Tap(adPanel, "Close");  // the player watched it and closes it
  rig.ads().Flush();      // reward and dismissal arrive from the service's thread
  EXPECT_EQ(DataManager::PlayerDatas.money, startMoney + 5800);  // not before the next frame
  rig.Frames(1);

  EXPECT_EQ(DataManager::PlayerDatas.money, startMoney + 2 * 5800);
  EXPECT_EQ(DataManager::PlayerDatas.point, 22);
  EXPECT_FALSE(ui.rewardEffect->activeSelf());
  EXPECT_NE(Text(ui.winDescEffect).find("Rp. 11.600"), std::string::npos);
  EXPECT_NE(Text(ui.winDescEffect).find("<align=right>22<"), std::string::npos);
  DataManager::PlayerDatas.money = 0;
  SaveManager::LoadByDeSerialization();
  EXPECT_EQ(DataManager::PlayerDatas.money, startMoney + 2 * 5800);

  // A second reward report pays nothing more.
  gm.UpdateEndGameRewarded();
  EXPECT_EQ(DataManager::PlayerDatas.money, startMoney + 2 * 5800);
}

TEST_F(RaidMission, CarStillAtTheCheckPlaceCountsWhenTheClockRunsOut) {
  GameManager& gm = rig.gm();
  rig.StartMission();
  ASSERT_TRUE(gm.IsMissionStarted());
  gm.vehicleMax = 1;
  hub().OnPlayerTriggerTraffic(4, true, true);
  gm.OnClick_RaidMoveTraffic();
  rig.Frames(1);
  // A traffic car looked at while one is pulled over does not replace it.
  hub().OnPlayerTriggerTraffic(9, true, true);
  EXPECT_EQ(gm.vehicleID, 4);
  // Verdicts given and judged, but the car not cleared before time runs out.
  Settings::SetInt("raid_check_sim", LicencePasses(4) ? 1 : 0);
  Settings::SetInt("raid_check_stuff", 1);
  Settings::SetInt("raid_check_alcohol", 1);
  gm.FinalAnswer();
  ASSERT_TRUE(gm.isAnswerTrue);
  gm.timerMission = 0.01f;
  rig.Frames(1);
  // The failure test comes first: the clock ran out with the counter below the
  // target; the stop then counts the standing car and removes it.
  EXPECT_FALSE(gm.IsMissionStarted());
  EXPECT_FALSE(gm.isMissionSuccess);
  EXPECT_EQ(gm.vehicleCount, 1);
  EXPECT_EQ(gm.money, 0);
  EXPECT_FALSE(gm.IsVehicleFilled());
  rig.Frames(1);
  EXPECT_EQ(rig.world().Find("car_4(Clone)"), nullptr);
  EXPECT_EQ(Settings::GetInt("raid_check_sim"), -1);
}

TEST_F(RaidMission, CarClearedBeforeItsFinalResultCountsNothing) {
  GameManager& gm = rig.gm();
  rig.StartMission();
  hub().OnPlayerTriggerTraffic(2, true, true);
  gm.OnClick_RaidMoveTraffic();
  rig.Frames(1);
  Settings::SetInt("raid_check_sim", LicencePasses(2) ? 1 : 0);  // right, but never judged
  gm.OnClick_RaidMissionClear();
  EXPECT_EQ(gm.vehicleCount, 0);
}

TEST_F(RaidMission, AutomationDumpShowsTheMissionAndTheHud) {
  rig.EnterTrigger();
  nlohmann::json dump = Automation::Dump(rig.world());
  EXPECT_EQ(dump["mission"]["started"], false);
  EXPECT_EQ(dump["mission"]["gameMode"], 1);
  EXPECT_EQ(dump["hud"]["mission"]["shown"], true);
  EXPECT_EQ(dump["hud"]["mission"]["text"], Text(rig.ui().missionTxtEffect));
  rig.gm().OnClick_RaidStartMission();
  rig.Frames(1);
  dump = Automation::Dump(rig.world());
  EXPECT_EQ(dump["mission"]["started"], true);
  EXPECT_EQ(dump["mission"]["target"], 5);
  EXPECT_LT(dump["mission"]["clock"].get<float>(), 300.0f);
  EXPECT_EQ(dump["hud"]["status"]["shown"], true);
  EXPECT_EQ(dump["hud"]["status"]["counter"], "0");
  EXPECT_EQ(dump["hud"]["mission"]["shown"], false);
  hub().OnPlayerTriggerTraffic(6, true, true);
  dump = Automation::Dump(rig.world());
  EXPECT_EQ(dump["hud"]["raid"]["group"], "check");
}

}  // namespace
}  // namespace ronda
