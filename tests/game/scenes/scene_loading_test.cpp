// Moving between the start scene, the garage and the city.
#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/storage/key_value_store.h"
#include "engine/ui/ui.h"
#include "game/core/game_manager.h"
#include "game/core/game_types.h"
#include "game/core/localization_manager.h"
#include "game/core/scenes_manager.h"
#include "game/scenes/register.h"
#include "game/ui/confirm_dialog.h"
#include "tests/game/support/mission_rig.h"

namespace ronda {
namespace {

// Moves between the start scene, the garage and the city with the buttons and keys a player would
// use, and checks the overlays ScenesManager shows on the way. A scene change finishes over later
// frames, so tests step the world after asking for one. The manager instances are statics that a
// new scene can replace, so they are read again after a change. Online play is imitated with the
// "Multiplayer" setting and static hooks, which the tests install and clear themselves.
class Scenes : public ::testing::Test {
 protected:
  Scenes() {
    RegisterGameScenes();
    UseMissionTestTexts();
  }
  void Load(const std::string& name) {
    tw.world.LoadScene(name);
    tw.Frames(2);  // built, then started
  }
  std::string Active() { return tw.world.activeScene().name(); }
  bool Tap(const std::string& name) {
    GameObject* go = tw.world.Find(name);
    return go && tw.world.Get<EventSystem>().Tap(*go);
  }
  TestWorld tw;
};

// Notes the loading text after each frame's routines.
class ProgressRecorder : public Component {
 public:
  // Points at a vector owned by the test. It must be set before the first frame runs, because
  // LateUpdate() uses it unchecked once a ScenesManager exists.
  std::vector<std::string>* shown = nullptr;
  void LateUpdate() override {
    if (!ScenesManager::Instance) return;
    std::string text = ScenesManager::Instance->ProgressText();
    // A text that stays for several frames is noted once, so the list holds the sequence of labels
    // and does not depend on how long each one lasted.
    if (shown->empty() || shown->back() != text) shown->push_back(text);
  }
};

TEST_F(Scenes, LoadingShowsProgressUntilTheSceneIsActive) {
  Load("start");
  ScenesManager* sm = ScenesManager::Instance;
  ASSERT_NE(sm, nullptr);
  EXPECT_FALSE(sm->loadingUI->activeSelf());
  std::vector<std::string> shown;
  tw.world.CreateGameObject("Recorder")->AddComponent<ProgressRecorder>()->shown = &shown;
  tw.Frames(1);
  // The frame before this recorded the idle text; clearing it makes the list begin with the load
  // itself.
  shown.clear();
  sm->LoadScene("garage_scene");
  EXPECT_TRUE(sm->loadingUI->activeSelf());
  // Stops as soon as the scene changes. The limit of 20 frames turns a stuck load into a failed
  // check on the next line instead of an endless loop.
  for (int i = 0; i < 20 && Active() == "start"; ++i) tw.Frames(1);
  EXPECT_EQ(Active(), "garage_scene");
  // The engine holds at 0.9 until activation is allowed: that reads 100.
  EXPECT_EQ(shown, (std::vector<std::string>{"Loading 0%", "Loading 20%", "Loading 40%",
                                             "Loading 60%", "Loading 80%", "Loading 100%"}));
  tw.Frames(1);
  ASSERT_NE(ScenesManager::Instance, nullptr);
  EXPECT_EQ(ScenesManager::Instance->sceneName, "garage_scene");
  EXPECT_FALSE(ScenesManager::Instance->loadingUI->activeSelf());
  EXPECT_FALSE(ScenesManager::Instance->waitingUI->activeSelf());
}

TEST(ScenesLabel, ProgressRoundsUpAndReadsFullAtNinetyPercent) {
  TestWorld tw;
  UseMissionTestTexts();
  // Storing the number alone does not change the texts; UpdateLanguage() has to follow it, here
  // and at the switch back below.
  Settings::SetInt("Language", 1);
  LocalizationManager::Get()->UpdateLanguage();
  EXPECT_EQ(ScenesManager::ProgressLabel(0.0f), "Memuat 0%");
  // The expected labels fit progress divided by 0.9 and rounded up to a whole percent: 0.18 / 0.9
  // = 0.2 reads 20, 0.1 / 0.9 = 0.111 reads 12, and 0.9 reads 100.
  EXPECT_EQ(ScenesManager::ProgressLabel(0.18f), "Memuat 20%");
  EXPECT_EQ(ScenesManager::ProgressLabel(0.1f), "Memuat 12%");  // 11.1 rounds up
  EXPECT_EQ(ScenesManager::ProgressLabel(0.9f), "Memuat 100%");
  Settings::SetInt("Language", 0);  // the word follows the language
  LocalizationManager::Get()->UpdateLanguage();
  EXPECT_EQ(ScenesManager::ProgressLabel(0.9f), "Loading 100%");
}

TEST_F(Scenes, FromTheStartButtonToACareerMission) {
  Load("start");
  ASSERT_TRUE(Tap("StartButton"));
  for (int i = 0; i < 20 && Active() != "garage_scene"; ++i) tw.Frames(1);
  ASSERT_EQ(Active(), "garage_scene");
  tw.Frames(2);
  ASSERT_TRUE(Tap("MenuCarrier"));
  tw.Frames(1);
  ASSERT_TRUE(Tap("CareerMode3"));
  for (int i = 0; i < 20 && Active() != "city_1_scene"; ++i) tw.Frames(1);
  ASSERT_EQ(Active(), "city_1_scene");
  tw.Frames(2);
  ASSERT_NE(GameManager::Instance, nullptr);
  EXPECT_EQ(GameManager::Instance->GameMode(), 3);
  // The default of -1 tells a stored 0 from a setting that was never written, so the career path
  // must have set it to offline explicitly.
  EXPECT_EQ(Settings::GetInt("Multiplayer", -1), 0);
}

TEST_F(Scenes, ReloadKeyRestartsTheCityInTheSameMode) {
  Settings::SetInt("GameMode", 2);
  Load("city_1_scene");
  GameManager* first = GameManager::Instance;
  // Marks the running game so that a cleared flag afterwards shows a fresh start. This pointer
  // belongs to the old scene, which is why the checks after the reload go through Instance again.
  first->isMissionStarted = true;
  first->timerMission = 50;
  first->vehicleMax = 3;
  Input::Get().SetKey(KeyCode::R, true);
  tw.Frames(1);
  Input::Get().SetKey(KeyCode::R, false);
  tw.Frames(2);
  ASSERT_NE(GameManager::Instance, nullptr);
  EXPECT_EQ(Active(), "city_1_scene");
  EXPECT_FALSE(GameManager::Instance->IsMissionStarted());
  EXPECT_EQ(GameManager::Instance->GameMode(), 2);
}

TEST_F(Scenes, MenuButtonGoesBackToTheGarageOffline) {
  Load("city_1_scene");
  // No mission is running here, so the button leaves at once without a question.
  ASSERT_TRUE(Tap("MainMenu"));
  tw.Frames(3);
  EXPECT_EQ(Active(), "garage_scene");
}

TEST_F(Scenes, OnlineTheMenuButtonDisconnectsFirst) {
  Load("city_1_scene");
  Settings::SetInt("Multiplayer", 1);
  OnlineState::connectedAndReady = [] { return true; };
  int disconnects = 0;
  // The hook only counts the call and loads nothing. That is why the city stays active and the
  // loading overlay stays up in the checks below.
  ScenesManager::disconnectAndLoadGarage = [&] { ++disconnects; };
  ASSERT_TRUE(Tap("MainMenu"));
  tw.Frames(3);
  EXPECT_EQ(disconnects, 1);
  EXPECT_EQ(Active(), "city_1_scene");  // the connection loads the garage once it is closed
  EXPECT_TRUE(ScenesManager::Instance->loadingUI->activeSelf());
  ScenesManager::disconnectAndLoadGarage = nullptr;
  OnlineState::connectedAndReady = nullptr;
}

TEST_F(Scenes, OnlineTheCareerControllerStandsDown) {
  Settings::SetInt("Multiplayer", 1);
  OnlineState::connectedAndReady = [] { return true; };
  Load("city_1_scene");
  // The controller has to make its decision during the load, so the hook can be cleared before the
  // checks.
  OnlineState::connectedAndReady = nullptr;
  // The second argument also finds inactive objects; without it a controller that had stood down
  // could not be found.
  GameObject* controller = tw.world.Find("GameManager", true);
  ASSERT_NE(controller, nullptr);
  EXPECT_FALSE(controller->activeSelf());
  for (int mode = 0; mode < 5; ++mode)
    EXPECT_FALSE(tw.world.Find("HUDMission" + std::to_string(mode), true)->activeSelf());
  EXPECT_TRUE(ScenesManager::Instance->waitingUI->activeSelf());  // until the match is set up
}

TEST_F(Scenes, FadesEndClear) {
  Load("city_1_scene");
  ScenesManager* sm = ScenesManager::Instance;
  CanvasGroup* fade = sm->fadeCanvas.get();
  // With false the screen starts black and clears over about two seconds: alpha is near 0.5 after
  // 1.0 s and exactly 0 after 2.1 s.
  sm->ShowFadeInScreen(false);
  EXPECT_FLOAT_EQ(fade->alpha(), 1.0f);
  tw.Run(1.0f);
  EXPECT_NEAR(fade->alpha(), 0.5f, 0.05f);
  tw.Run(1.1f);
  EXPECT_FLOAT_EQ(fade->alpha(), 0.0f);
  sm->ShowFadeInScreen(true);
  EXPECT_FLOAT_EQ(fade->alpha(), 0.0f);
  // With true the fade runs the other way: 1.9 of about 2 seconds gives an alpha near 0.95, and
  // 0.2 s later it has passed the end and dropped back to 0.
  tw.Run(1.9f);
  EXPECT_GT(fade->alpha(), 0.9f);
  tw.Run(0.2f);
  EXPECT_FLOAT_EQ(fade->alpha(), 0.0f);  // black, then clear at once
  // A fully transparent overlay that still blocked raycasts would swallow every tap on the screen
  // beneath it.
  EXPECT_FALSE(fade->blocksRaycasts());
}

TEST_F(Scenes, FakeLoadingClimbsToAHundred) {
  Load("garage_scene");
  ScenesManager* sm = ScenesManager::Instance;
  sm->ShowFakeLoadingUI();
  EXPECT_TRUE(sm->loadingUI->activeSelf());
  // The label climbs one percent per frame, so 50 frames read 50%. The 60 after that would make
  // 110, but it stops at 100.
  tw.Frames(50);
  EXPECT_EQ(sm->ProgressText(), "Loading 50%");
  tw.Frames(60);
  EXPECT_EQ(sm->ProgressText(), "Loading 100%");
  // The overlay's text going away mid-way leaves the routine with nothing to write.
  sm->ShowFakeLoadingUI();
  tw.Frames(10);
  // Ten frames in, the routine is still running when its text is destroyed; the frames that follow
  // must pass without a write to the dead object, and ProgressText() then reads empty.
  Destroy(&sm->loadingUI->GetComponentInChildren<Text>(true)->gameObject());
  tw.Frames(100);
  EXPECT_EQ(sm->ProgressText(), "");
}

TEST_F(Scenes, EscapeAsksBeforeQuitting) {
  Load("garage_scene");
  // The log tail is shared, so it is emptied first; the "Quit app" found at the end can then only
  // come from this test.
  Log::ClearTail();
  auto escape = [&] {
    Input::Get().SetKey(KeyCode::Escape, true);
    tw.Frames(1);
    Input::Get().SetKey(KeyCode::Escape, false);
    tw.Frames(1);
  };
  escape();
  ASSERT_NE(ConfirmDialog::Instance, nullptr);
  EXPECT_TRUE(ConfirmDialog::Instance->IsOpen());
  EXPECT_EQ(ConfirmDialog::Instance->questionKey(), "EXIT_CONFIRM");
  EXPECT_FALSE(tw.world.quitRequested());
  escape();  // Escape again takes the question back
  EXPECT_FALSE(ConfirmDialog::Instance->IsOpen());
  EXPECT_FALSE(Tap("ConfirmNo"));  // hidden: nothing to tap
  escape();
  ASSERT_TRUE(Tap("ConfirmNo"));
  EXPECT_FALSE(tw.world.quitRequested());
  escape();
  ASSERT_TRUE(Tap("ConfirmYes"));
  // Quitting only raises a flag on the world, so the test can carry on and inspect it.
  EXPECT_TRUE(tw.world.quitRequested());
  EXPECT_TRUE(Log::Contains("Quit app"));
}

TEST_F(Scenes, MenuAsksBeforeDroppingARunningMission) {
  Load("city_1_scene");
  GameManager::Instance->isMissionStarted = true;
  ASSERT_TRUE(Tap("MainMenu"));
  tw.Frames(3);
  EXPECT_EQ(Active(), "city_1_scene");
  // The key tells this question apart from the one Escape asks in the garage, which uses the same
  // dialog.
  EXPECT_EQ(ConfirmDialog::Instance->questionKey(), "LEAVE_MISSION");
  ASSERT_TRUE(Tap("ConfirmNo"));
  tw.Frames(3);
  EXPECT_EQ(Active(), "city_1_scene");
  // Set again so that the second tap is sure to meet a running mission, whatever the frames in
  // between did to the flag.
  GameManager::Instance->isMissionStarted = true;
  ASSERT_TRUE(Tap("MainMenu"));
  // No frame runs between the two taps, so the dialog must open within the first tap itself.
  ASSERT_TRUE(Tap("ConfirmYes"));
  tw.Frames(3);
  EXPECT_EQ(Active(), "garage_scene");
}

TEST_F(Scenes, WaitingOverlay) {
  Load("city_1_scene");
  ScenesManager* sm = ScenesManager::Instance;
  sm->SetWaitingUI("Menunggu..", true);
  EXPECT_TRUE(sm->waitingUI->activeSelf());
  EXPECT_EQ(sm->waitingTxt->text(), "Menunggu..");
  sm->SetWaitingUI("", false);
  EXPECT_FALSE(sm->waitingUI->activeSelf());
  EXPECT_FALSE(sm->InGarageScene());
}

}  // namespace
}  // namespace ronda
