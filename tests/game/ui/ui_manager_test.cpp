// The city HUD's texts and panels.
#include "game/ui/ui_manager.h"

#include <gtest/gtest.h>

#include "engine/audio/audio_engine.h"
#include "engine/core/game_object.h"
#include "engine/storage/key_value_store.h"
#include "engine/ui/ui.h"
#include "game/core/event_system_manager.h"
#include "game/core/game_manager.h"
#include "game/core/game_types.h"
#include "game/duty/random_driver.h"
#include "tests/game/support/mission_rig.h"

namespace ronda {
namespace {

// Checks the texts the HUD composes and the panels it shows or hides. The first two tests call the
// text builders on UIManager directly; the others use the Hud fixture, which sets up a raid-mode
// MissionRig and drives the UIManager it holds. Results are read back from public text, image and
// panel fields. Some behaviour also depends on stored settings or on hub events, so those tests
// write the setting or raise the event first and look at the panel afterwards.
std::string T(const Ref<Text>& t) { return MissionRig::TextOf(t.get()); }

TEST(HudTexts, MissionPanelByMode) {
  TestWorld tw;
  UseMissionTestTexts();
  const std::string head = "<br><br><color=red><u>Target</u></color><br>";
  EXPECT_EQ(UIManager::MissionPanelText(0, 120, 20),
            "Traffic Mission" + head + "02:00 Minutes / 20 Vehicles");
  EXPECT_EQ(UIManager::MissionPanelText(1, 300, 5),
            "Raid Mission" + head + "05:00 Minutes / 5 Correct Checks");
  // 90.5 seconds is 1 * 60 + 30.5 and shows as 01:30; the half second is dropped.
  EXPECT_EQ(UIManager::MissionPanelText(2, 90.5f, 3),
            "Escort Mission" + head + "01:30 Minutes / 3 Vehicles");
  EXPECT_EQ(UIManager::MissionPanelText(3, 59, 2),
            "Chase Mission" + head + "00:59 Minutes / 2 Vehicles");
  EXPECT_EQ(UIManager::MissionPanelText(4, 600, 4),
            "Criminal Mission" + head + "10:00 Minutes / 4 Target");
  // Modes 0 to 4 have a text; 5 gives an empty string instead of falling back to one of them.
  EXPECT_EQ(UIManager::MissionPanelText(5, 600, 4), "");
}

TEST(HudTexts, StatusAndWinPanels) {
  TestWorld tw;
  UseMissionTestTexts();
  // 65.9 is cut to 01:05, not rounded up to 01:06. The tiny line height puts the right-aligned
  // value level with its left-aligned label, and 1em brings normal spacing back.
  EXPECT_EQ(UIManager::StatusPanelText(65.9f, 12),
            "<align=left>Time 01:05<line-height=0.001><br><align=right>Target 12<line-height=1em>");
  // With nothing for the time left, Earning equals Total. Money is grouped with dots, experience
  // is not.
  EXPECT_EQ(
      UIManager::WinPanelText(1000000, 0, 2000),
      "<align=left>Total<line-height=0.001><br><align=right>Rp. 1.000.000<line-height=1em><br>"
      "<align=left>Time Left<line-height=0.001><br><align=right>Rp. 0<line-height=1em><br>"
      "-------------<br><align=left>Earning<line-height=0.001><br><align=right>Rp. 1.000.000"
      "<line-height=1em><br><align=left>Experience<line-height=0.001><br><align=right>2000"
      "<line-height=1em>");
}

class Hud : public ::testing::Test {
 protected:
  Hud() : rig(GameModes::Raid) {}
  MissionRig rig;
  UIManager& ui() { return rig.ui(); }
};

TEST_F(Hud, CounterPopsAndTicksOnlyWhenItChanges) {
  AudioEngine& audio = rig.world().Get<AudioEngine>();
  // Fills the rows once, so that the calls below are compared with known values. The pop count is
  // read and the audio log cleared after it, leaving this first fill out of the checks.
  ui().UpdateStatusPanel(100, 0, 5);
  int pops = ui().counterPops;
  audio.ClearEvents();
  // Only the time moves, from 100 to 99, and that alone must stay quiet.
  ui().UpdateStatusPanel(99, 0, 5);
  EXPECT_EQ(ui().counterPops, pops);
  EXPECT_EQ(audio.CountEvents(AudioEventType::PlayOneShot, "ui_tick"), 0);
  // The count goes from 0 to 1 as the time runs on: exactly one pop and one tick.
  ui().UpdateStatusPanel(98, 1, 5);
  EXPECT_EQ(ui().counterPops, pops + 1);
  EXPECT_EQ(audio.CountEvents(AudioEventType::PlayOneShot, "ui_tick"), 1);
  EXPECT_EQ(T(ui().statusTxtEffects[1]), "1");
  // The pop: red and big at once, white and normal size when it is over.
  EXPECT_EQ(ui().statusTxtEffects[1]->color(), Color::Red());
  rig.tw.Run(0.5f);
  EXPECT_EQ(ui().statusTxtEffects[1]->color(), Color::White());
  EXPECT_FLOAT_EQ(ui().statusTxtEffects[1]->transform().localScale().x, 1.0f);
}

TEST_F(Hud, StatusPanelHidesTheBustingBar) {
  // The bar may be null; the panel still opens, which gives the status panel something to hide.
  ui().EnableBustedPanel(true, nullptr);
  EXPECT_TRUE(UIManager::IsShown(ui().statusBustedEffect.get()));
  ui().EnableStatusPanel(true);
  EXPECT_TRUE(UIManager::IsShown(ui().statusEffect.get()));
  EXPECT_FALSE(UIManager::IsShown(ui().statusBustedEffect.get()));
}

// A bar with a fixed fill, so the slider's 0.4 can only have come through the interface.
class Bar : public IBustedBar {
 public:
  float SliderValue() const override { return 0.4f; }
};

TEST_F(Hud, BustingBarFollowsTheBar) {
  Bar bar;
  ui().EnableBustedPanel(true, &bar);
  EXPECT_FLOAT_EQ(ui().statusBustedSliderEffect->value(), 0.4f);
  ui().EnableBustedPanel(false, &bar);
  EXPECT_FALSE(UIManager::IsShown(ui().statusBustedEffect.get()));
}

TEST_F(Hud, RewardedOfferTexts) {
  ui().UpdateRewardedPanel(3);
  EXPECT_EQ(T(ui().rewardTextEffect), "Video starts in 3..");
  ui().UpdateRewardedContentPanel(false);
  EXPECT_EQ(T(ui().rewardTextContentEffect), "No video");
  ui().UpdateRewardedContentPanel(true);
  EXPECT_EQ(T(ui().rewardTextContentEffect), "Watch to double");
}

TEST_F(Hud, DriverPagesShowTheDrawnDriver) {
  RandomDriver& d = rig.driver();
  // Drawn before the panel opens. The expected values are read from this same driver, so the test
  // holds whichever one comes up.
  d.Draw();
  // The second argument picks the page: 0 is the licence, 1 the three belongings, 2 the alcohol
  // reading and 3 the final result.
  ui().EnableDriverPanel(&d, 0, true);
  EXPECT_TRUE(ui().driverSimEffect->activeSelf());
  EXPECT_FALSE(ui().driverStuffEffect->activeSelf());
  EXPECT_EQ(ui().driverSimPhotos[0]->sprite(),
            "Textures/Drivers/driver_" + std::to_string(d.index));
  EXPECT_EQ(T(ui().driverSimTexts[0]), d.content);
  EXPECT_EQ(T(ui().driverSimTexts[1]), d.license);
  EXPECT_EQ(T(ui().driverSimTexts[2]), d.expDate);
  ui().EnableDriverPanel(&d, 1, true);
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(ui().driverStuffImages[i]->sprite(),
              "Textures/Items/item_" + std::to_string(d.itemIndex[i]));
    EXPECT_EQ(T(ui().driverStuffTexts[i]), d.itemName[i]);
  }
  ui().EnableDriverPanel(&d, 2, true);
  EXPECT_EQ(T(ui().driverAlcoholText), d.alcohol);
}

TEST_F(Hud, FinalPageBeforeEveryVerdictHidesThePanel) {
  RandomDriver& d = rig.driver();
  d.Draw();
  // Two of the three verdicts are stored and the alcohol one is not, so asking for page 3 must
  // hide the whole panel.
  Settings::SetInt("raid_check_sim", 1);
  Settings::SetInt("raid_check_stuff", 1);
  ui().EnableDriverPanel(&d, 3, true);
  EXPECT_FALSE(UIManager::IsShown(ui().driverEffect.get()));
  EXPECT_FALSE(ui().driverFinalCheckEffect->activeSelf());
  // The final-result button is offered only once all three are given.
  ui().EnableRaidPanel(1, true, false);
  EXPECT_FALSE(ui().raidFinalCheckButton->interactable());
  // A verdict of 0 counts as given too: what opens the button is that the setting has been
  // written, not that it is 1.
  Settings::SetInt("raid_check_alcohol", 0);
  ui().EnableRaidPanel(1, true, false);
  EXPECT_TRUE(ui().raidFinalCheckButton->interactable());
  ui().EnableDriverPanel(&d, 3, true);
  EXPECT_TRUE(UIManager::IsShown(ui().driverEffect.get()));
  // A position of 0 means the text starts with this label. What follows depends on the drawn
  // driver and is left open.
  EXPECT_EQ(T(ui().driverFinalCheckText).find("Licence = "), 0u);
}

TEST_F(Hud, PenaltyLabelAndCarButtons) {
  GameObject* pedestrian = rig.world().CreateGameObject("Pedestrian");
  ui().ShowPenaltyPanel(pedestrian, true);
  EXPECT_EQ(T(ui().penaltyText), "Penalty -Rp 2.000");
  EXPECT_TRUE(UIManager::IsShown(ui().penaltyPanelEffect.get()));
  ui().ShowPenaltyPanel(pedestrian, false);
  EXPECT_FALSE(UIManager::IsShown(ui().penaltyPanelEffect.get()));

  // The second flag decides: when false the image is dimmed to 100 of 255 and no longer takes
  // touches, when true both are restored.
  ui().SetCarButtonUsable(true, false);
  Image* img = ui().enterCarEffect->GetComponent<Image>();
  EXPECT_NEAR(img->color().r, 100.0f / 255.0f, 1e-6);
  EXPECT_FALSE(img->raycastTarget());
  ui().SetCarButtonUsable(true, true);
  EXPECT_EQ(img->color(), Color::White());
  EXPECT_TRUE(img->raycastTarget());
}

TEST_F(Hud, MissionNoticeFollowsItsSetting) {
  // The fallback of -1 tells a stored 1 from a missing key. Despite the setting's name, 1 goes
  // together with a visible notice.
  EXPECT_EQ(Settings::GetInt("hide_mission_notice", -1), 1);
  EXPECT_TRUE(UIManager::IsShown(ui().noticeEffect.get()));
}

TEST_F(Hud, EnterAndExitSwitchTheControls) {
  // No vehicle is needed here; the flag alone swaps the two sets of controls.
  ui().SwitchCarPlayerUI(nullptr, true);
  EXPECT_TRUE(ui().drivingControls->activeSelf());
  EXPECT_FALSE(ui().onFootControls->activeSelf());
  ui().HideControlPanel(true);
  EXPECT_FALSE(ui().controlPanelEffect->activeSelf());
}

TEST_F(Hud, TheMissionPanelNeverShowsUnderTheResults) {
  ui().EnableMissionPanel(nullptr, true);
  ui().EnableWinPanel(true);
  EXPECT_FALSE(UIManager::IsShown(ui().missionEffect.get()));
  // Put back at the trigger while the results are up: the panel stays shut.
  EventSystemManager::onPlayerTriggerMission.Invoke(nullptr, true);
  EXPECT_FALSE(UIManager::IsShown(ui().missionEffect.get()));
  ui().EnableWinPanel(false);
  // The same event now opens the panel, which shows that it was the results that kept it shut and
  // not a missing listener.
  EventSystemManager::onPlayerTriggerMission.Invoke(nullptr, true);
  EXPECT_TRUE(UIManager::IsShown(ui().missionEffect.get()));
}

}  // namespace
}  // namespace ronda
