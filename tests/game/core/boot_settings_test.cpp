// Start-up defaults, stored-settings application and the persistent root.
#include <gtest/gtest.h>

#include "engine/audio/audio_engine.h"
#include "engine/core/game_object.h"
#include "engine/render/graphics.h"
#include "engine/storage/key_value_store.h"
#include "engine/ui/ui.h"
#include "game/core/ddol.h"
#include "game/core/game_setting.h"
#include "game/core/game_types.h"
#include "game/core/initialize_game.h"
#include "game/core/localization_manager.h"
#include "game/core/setting_manager.h"
#include "game/ui/ui_localization.h"
#include "tests/game/support/mission_rig.h"

namespace ronda {
namespace {

TEST(FirstRun, GraphicsFollowDeviceMemory) {
  TestWorld tw;
  struct Case {
    int mb, level, resolution;
  };
  // Naming Case on the first element fixes the list's element type, which lets the others be bare
  // braces. The pairs sit on both sides of each limit: 1024 MB still gives level 0 and 1025 gives
  // 1, 2048 still gives 1 and 2049 gives 2, where the resolution setting also rises to 1.
  for (Case c :
       {Case{512, 0, 0}, {1024, 0, 0}, {1025, 1, 0}, {2048, 1, 0}, {2049, 2, 1}, {8000, 2, 1}}) {
    InitializeGame::ApplyFirstRunDefaults(c.mb);
    // The fallback -1 equals no expected level, so a key that was never written fails the check
    // instead of passing as 0.
    for (const char* key : {"GraphicQuality", "GraphicShadow", "GraphicTraffic"})
      EXPECT_EQ(Settings::GetInt(key, -1), c.level) << c.mb << " " << key;
    EXPECT_EQ(Settings::GetInt("GraphicResolution", -1), c.resolution) << c.mb;
  }
  EXPECT_GT(InitializeGame::DeviceMemoryMB(), 0);  // read from the system
}

TEST(FirstRun, SoftwareRendererGetsLowGraphicsWhateverTheMemory) {
  TestWorld tw;
  struct Case {
    int mb, traffic;
  };
  for (Case c : {Case{512, 0}, {2048, 1}, {16000, 1}}) {
    // A value left from before shows that the defaults overwrite the render scale; the 0 expected
    // below cannot come from an absent key, which would read -1.
    Settings::SetInt("GraphicRenderScale", 80);
    InitializeGame::ApplyFirstRunDefaults(c.mb, true);
    EXPECT_EQ(Settings::GetInt("GraphicQuality", -1), 0) << c.mb;
    EXPECT_EQ(Settings::GetInt("GraphicShadow", -1), 0) << c.mb;
    // Traffic is the one setting here that still follows memory, but it stops at 1: 16000 MB would
    // give 2 without the software renderer flag.
    EXPECT_EQ(Settings::GetInt("GraphicTraffic", -1), c.traffic) << c.mb;
    EXPECT_EQ(Settings::GetInt("GraphicResolution", -1), 0) << c.mb;
    EXPECT_EQ(Settings::GetInt("GraphicRenderScale", -1), 0) << c.mb;  // automatic
  }
}

TEST(FirstRun, AspectRatiosAndReducedResolution) {
  TestWorld tw;
  EXPECT_EQ(InitializeGame::GetAspectRatio(1920, 1080, '.'), "");  // 1.78
  // 2048 / 1536 = 1.333, which is "1.33" at two decimals and has a name, unlike the 1.78 of the
  // wide screens.
  EXPECT_EQ(InitializeGame::GetAspectRatio(2048, 1536, '.'), "4:3");
  EXPECT_EQ(InitializeGame::GetAspectRatio(1280, 720, '.'), "");  // 1.78 as well
  EXPECT_EQ(InitializeGame::GetAspectRatio(1024, 768, ','), "");  // "1,33" matches nothing
  EXPECT_EQ(InitializeGame::GetAspectRatio(1600, 0, '.'), "");
  struct Case {
    int w, h, halfW, halfH;
  };
  // Of the three sizes just 2048x1536 is reduced: the width drops to 1280, a factor of 0.625, and
  // 1536 * 0.625 = 960 keeps the shape. The other two store their full size as the half size.
  for (Case c : {Case{1920, 1080, 1920, 1080}, {2048, 1536, 1280, 960}, {1024, 768, 1024, 768}}) {
    InitializeGame::StoreScreenSizes(c.w, c.h);
    EXPECT_EQ(Settings::GetInt("DefScreenWidth"), c.w);
    EXPECT_EQ(Settings::GetInt("HalfScreenWidth"), c.halfW) << c.w;
    EXPECT_EQ(Settings::GetInt("HalfScreenHeight"), c.halfH) << c.w;
  }
}

TEST(FirstRun, StartSceneSeedsAndHighlightsTheLanguage) {
  TestWorld tw;
  // Has to precede activation, since the half height of 960 checked below is worked out from this
  // size.
  tw.world.Get<Graphics>().SetScreenSize(2048, 1536);
  Settings::SetInt("Language", 1);
  GameObject* go = tw.world.CreateGameObject("Init");
  // Keeps the component from starting until its language images are in the list; SetActive(true)
  // then runs the start-up at once, with no frame needed before the checks.
  go->SetActive(false);
  auto* init = go->AddComponent<InitializeGame>();
  for (int i = 0; i < 2; ++i)
    init->langImgs.push_back(tw.world.CreateGameObject("L")->AddComponent<Image>());
  go->SetActive(true);
  EXPECT_EQ(tw.world.time().targetFrameRate, 30);
  EXPECT_EQ(Settings::GetInt("FirstTimeInitialize"), 1);
  EXPECT_EQ(Settings::GetInt("GraphicResolution", -1) >= 0, true);
  // The language stored beforehand survives the first-run seeding, and its value is the index of
  // the image that gets highlighted.
  EXPECT_EQ(Settings::GetInt("Language"), 1);
  EXPECT_EQ(Settings::GetInt("HalfScreenHeight"), 960);
  EXPECT_EQ(init->langImgs[1]->color(), Color(0, 1, 1, 1));
  EXPECT_EQ(init->langImgs[0]->color(), Color::White());
  // A later start keeps the player's graphics choice.
  Settings::SetInt("GraphicQuality", 0);
  // This object is active, so start-up runs inside AddComponent, with the first-run mark already
  // stored and no language images to highlight.
  tw.world.CreateGameObject("Init2")->AddComponent<InitializeGame>();
  EXPECT_EQ(Settings::GetInt("GraphicQuality"), 0);
}

TEST(FirstRun, OnlyWebAddressesAreOpened) {
  TestWorld tw;
  std::vector<std::string> opened;
  InitializeGame::openUrl = [&](const std::string& a) { opened.push_back(a); };
  auto* init = tw.world.CreateGameObject("Init")->AddComponent<InitializeGame>();
  init->GoToUrlLink("https://example.org/privacy");
  init->GoToUrlLink("file:///etc/passwd");
  init->GoToUrlLink("; rm -rf /");
  // The hook is static and captures the local vector by reference, so it must be cleared before
  // the test returns or a later call would write to a dead object.
  InitializeGame::openUrl = nullptr;
  EXPECT_EQ(opened, std::vector<std::string>{"https://example.org/privacy"});
}

TEST(Settings, GraphicsResolutionAndVolumes) {
  TestWorld tw;
  UseMissionTestTexts();
  Settings::SetInt("GraphicQuality", 2);
  Settings::SetInt("GraphicShadow", 5);
  Settings::SetInt("GraphicResolution", 0);
  Settings::SetInt("HalfScreenWidth", 1280);
  Settings::SetInt("HalfScreenHeight", 720);
  Settings::SetInt("BGMVolume", 0);
  Settings::SetInt("SFXVolume", 10);
  // The stored values must be in place before this component starts, as the frame that follows is
  // what applies them.
  tw.world.CreateGameObject("Settings")->AddComponent<SettingManager>();
  tw.Frames(1);
  Graphics& g = tw.world.Get<Graphics>();
  EXPECT_EQ(g.qualityLevel(), 2);
  EXPECT_EQ(g.shadows(), ShadowQuality::All);    // 5 is applied as all shadows
  EXPECT_EQ(g.resolutionRequest().width, 1280);  // headless the request becomes the screen
  EXPECT_EQ(g.screenHeight(), 720);
  float db = 0;
  AudioMixer& mixer = tw.world.Get<AudioEngine>().mixer();
  // ASSERT rather than EXPECT, because a failed lookup would leave db without a meaningful value
  // to compare.
  ASSERT_TRUE(mixer.GetFloat("BGMVol", db));
  EXPECT_LE(db, AudioMixer::kSilentDb);  // volume 0 silences
  ASSERT_TRUE(mixer.GetFloat("SFXVol", db));
  EXPECT_FLOAT_EQ(db, 0.0f);
  // Volumes run from 0 to 10, and the result fits 30 * log10(5 / 10) = -9.03, not the more common
  // factor of 20, which would give -6.02. Full volume 10 gives 0 dB, as checked above.
  EXPECT_NEAR(SettingManager::VolumeDecibels(5), -9.03f, 0.01f);
}

TEST(Settings, LanguageSwitchRefreshesLocalisedTexts) {
  TestWorld tw;
  UseMissionTestTexts();
  GameObject* label = tw.world.CreateGameObject("Label");
  label->AddComponent<Text>();
  label->SetActive(false);  // inactive texts are refreshed too
  auto* loc = label->AddComponent<UILocalization>();
  loc->key = "TARGET";
  loc->textField = label->GetComponent<Text>();
  auto* settings = tw.world.CreateGameObject("Settings")->AddComponent<SettingManager>();
  // Lets the manager start first, so the refreshes checked below come from the explicit calls.
  tw.Frames(1);
  Settings::SetInt("Language", 1);
  settings->ApplyEveryLoadScene();
  EXPECT_EQ(label->GetComponent<Text>()->text(), "Target");
  Settings::SetInt("Language", 0);
  // Changing the key as well as the language shows that each refresh looks the text up anew
  // instead of translating what the label already holds.
  loc->key = "TIME";
  settings->ApplyEveryLoadScene();
  EXPECT_EQ(label->GetComponent<Text>()->text(), "Time");
  EXPECT_EQ(LocalizationManager::Get()->language, Language::English);
}

// Records the last texture path handed to it, so a test can read what a car was given without
// loading a picture.
class Livery : public Component, public ILiveryTarget {
 public:
  void SetLivery(const std::string& texture) override { applied = texture; }
  std::string applied;
};

TEST(CitySetup, SelectedVehicleSteeringAndLivery) {
  TestWorld tw;
  Settings::SetInt("SteerMode", 2);
  Settings::SetInt("SelectedVehicle", 1);
  // The key ends in the vehicle's index, so this is the livery choice of vehicle 1 alone.
  Settings::SetInt("SelectedLivery1", 2);
  GameObject* go = tw.world.CreateGameObject("GameSetting");
  // Held inactive while the lists are filled, because the stored choices index into them once the
  // component starts.
  go->SetActive(false);
  auto* setting = go->AddComponent<GameSetting>();
  std::vector<Livery*> liveries;
  for (int i = 0; i < 3; ++i) {
    setting->steers.push_back(tw.world.CreateGameObject("Steer"));
    GameObject* car = tw.world.CreateGameObject("Car" + std::to_string(i));
    liveries.push_back(car->AddComponent<Livery>());
    setting->vehicleList.push_back(car);
    setting->liveryNameList.push_back("police_" + std::to_string(i));
  }
  go->SetActive(true);
  tw.Frames(1);
  EXPECT_FALSE(setting->steers[0]->activeSelf());
  EXPECT_TRUE(setting->steers[2]->activeSelf());
  EXPECT_FALSE(setting->vehicleList[0]->activeSelf());
  EXPECT_TRUE(setting->vehicleList[1]->activeSelf());
  // The path joins the vehicle's entry in liveryNameList, "police_1", with its stored livery
  // number, 2.
  EXPECT_EQ(liveries[1]->applied, "Textures/police_1_2");
  // The player's own livery slot without an imported picture falls back to the built-in one.
  EXPECT_EQ(setting->LiveryTexture(0, 3), "Textures/police_0_3");
}

TEST(Persistent, OnlyTheFirstRootSurvives) {
  TestWorld tw;
  GameObject* a = tw.world.CreateGameObject("RootA");
  // Order decides the outcome: RootA receives the component first and is therefore the root that
  // stays.
  a->AddComponent<DDOL>();
  GameObject* b = tw.world.CreateGameObject("RootB");
  b->AddComponent<DDOL>();
  // The scene creates nothing, so a root found after the load can only have been carried over from
  // before it.
  tw.world.RegisterScene("empty", [](World&) {});
  tw.world.LoadScene("empty");
  tw.Frames(2);
  EXPECT_NE(tw.world.Find("RootA"), nullptr);
  EXPECT_EQ(tw.world.Find("RootB"), nullptr);
}

}  // namespace
}  // namespace ronda
