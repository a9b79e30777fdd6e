// The garage menu in the real garage scene: the dispatcher's panels, blur and
// sounds, the shop's browsing and captions, the livery buttons, the settings'
// pending table, the tab cycles, warnings and the status bar.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "engine/audio/audio_engine.h"
#include "engine/core/game_object.h"
#include "engine/input/input.h"
#include "engine/render/projector.h"
#include "engine/render/quality_settings.h"
#include "engine/render/screen.h"
#include "engine/resources/image.h"
#include "engine/storage/key_value_store.h"
#include "engine/ui/ui.h"
#include "game/core/data_manager.h"
#include "game/core/localization_manager.h"
#include "game/core/setting_keys.h"
#include "game/player/camera_zoom_orbit.h"
#include "game/scenes/register.h"
#include "game/ui/garage_control.h"
#include "game/ui/helper.h"
#include "game/ui/itembar.h"
#include "game/ui/panel_control.h"
#include "game/ui/setting_control.h"
#include "game/ui/shadow_manager.h"
#include "game/ui/shop_control.h"
#include "game/ui/status_control.h"
#include "game/ui/task_control.h"
#include "game/ui/warning_control.h"
#include "tests/testkit/test_world.h"

namespace ronda {
namespace {

using M = ItembarMode;

// Runs the real garage scene on a fresh default save in English. The tests drive it through taps
// on named objects or through the controls' `current` pointers, then read back panels, captions
// and stored settings.
class Garage : public ::testing::Test {
 protected:
  Garage() {
    RegisterGameScenes();
    DataManager::LoadSaveGame(PlayerData());
    // The game's own texts: the captions checked here are theirs.
    Settings::SetInt(SettingKeys::Language, 0);
    // Cleared so that Init does not count an earlier load as done and keep its table.
    LocalizationManager::Get()->isInit = false;
    LocalizationManager::Get()->Init();
    tw.world.LoadScene("garage_scene");
    // The scene is built at the end of the first frame, and Start runs in the second.
    tw.Frames(2);
  }
  // Returns false when the object is missing or the event system refuses the tap. A frame runs in
  // either case, so the caller sees the result of the tap already applied.
  bool Tap(const std::string& name) {
    GameObject* go = tw.world.Find(name);
    bool ok = go && tw.world.Get<EventSystem>().Tap(*go);
    tw.Frames(1);
    return ok;
  }
  // Lists the shown panels in the order of the panel table. A panel can belong to the sets of
  // several modes, so each name is added only once.
  std::vector<std::string> Shown() {
    std::vector<std::string> out;
    for (const auto& [mode, set] : PanelControl::current->panelList)
      for (const auto& p : set.panels)
        if (p && p->IsPanelShown() &&
            std::find(out.begin(), out.end(), p->gameObject().name()) == out.end())
          out.push_back(p->gameObject().name());
    return out;
  }
  // The object must exist and carry an Itembar, as neither is checked.
  Itembar& Item(const std::string& name) { return *tw.world.Find(name)->GetComponent<Itembar>(); }
  // The caption is the Text on the item's first child, so a child put before it in the scene would
  // break this.
  std::string Caption(const Ref<Itembar>& item) {
    return item->transform().GetChild(0)->gameObject().GetComponent<Text>()->text();
  }
  bool Usable(const Ref<Itembar>& item) { return item->GetComponent<Button>()->interactable(); }
  // Counts over the whole event log, so tests compare the number before and after an action.
  int Clicks() {
    int n = 0;
    for (const AudioEvent& e : tw.world.Get<AudioEngine>().events())
      if (e.type == AudioEventType::PlayOneShot && e.clip == "ui_click") ++n;
    return n;
  }
  TestWorld tw;
};

TEST_F(Garage, OpensOnTheBasePanelsAndEveryMenuEntryKeepsThem) {
  using V = std::vector<std::string>;
  EXPECT_EQ(Shown(), (V{"StatusBar", "MainMenu"}));
  EXPECT_FALSE(PanelControl::current->blurOn());
  struct Case {
    const char* button;
    V panels;
    bool blur;
  } cases[] = {
      {"MenuCarrier", {"StatusBar", "MainMenu", "CareerPanel"}, true},
      {"MenuGarage", {"StatusBar", "MainMenu", "GaragePanel"}, false},
      {"MenuShop", {"StatusBar", "MainMenu", "ShopPanel"}, false},
      {"MenuSetting", {"StatusBar", "MainMenu", "SettingPanel"}, true},
      {"MenuExit", {"StatusBar", "MainMenu", "ExitPanel"}, true},
      {"ExitNo", {"StatusBar", "MainMenu"}, false},
      // A mode without a panel set of its own still shows the base panels.
      {"StatusMoney", {"StatusBar", "MainMenu"}, false},
  };
  // The cases run one after another in the same scene, each starting from the panels the last one
  // left. A panel that failed to close would therefore show up in the next case, as with "ExitNo",
  // which follows the opened exit panel.
  for (const Case& c : cases) {
    ASSERT_TRUE(Tap(c.button)) << c.button;
    EXPECT_EQ(Shown(), c.panels) << c.button;
    EXPECT_EQ(PanelControl::current->blurOn(), c.blur) << c.button;
  }
}

TEST_F(Garage, TheChosenMenuEntryAloneIsHighlighted) {
  Tap("MenuShop");
  // Cyan marks the chosen entry and white the others.
  EXPECT_EQ(Item("MenuShop").image->color(), Color(0, 1, 1, 1));
  EXPECT_EQ(Item("MenuGarage").image->color(), Color::White());
  Tap("MenuExit");
  Tap("ExitNo");
  EXPECT_EQ(Item("MenuShop").image->color(), Color::White()) << "back to the menu: no highlight";
}

TEST_F(Garage, NoActionAndTheSirenButtonsMakeNoClick) {
  int before = Clicks();
  Itembar& none = Item("StatusBar");  // a panel, mode NONE
  // Handed straight to the dispatcher, as if the panel's item had been chosen.
  TaskControl::current->DoTask(none);
  EXPECT_EQ(Clicks(), before);
  Tap("MenuGarage");
  // Shows that an ordinary entry does add one click, so the unchanged counts in this test mean
  // silence and not a broken counter.
  EXPECT_EQ(Clicks(), before + 1);
  Tap("GarageSiren");
  // Taken after the tab has been tapped, so that only the tap on the siren button itself is
  // measured.
  int afterTab = Clicks();
  Tap("Siren0");
  EXPECT_EQ(Clicks(), afterTab) << "the siren is heard alone";
  EXPECT_TRUE(tw.world.Get<AudioEngine>().IsPlaying("car_sirine_0"));
}

TEST_F(Garage, ShopBrowsingWrapsAroundBothWays) {
  ShopControl* shop = ShopControl::current;
  // The expected indices below hold for 30 vehicles: one step back from 0 gives 29, and one step
  // on from 29 gives 0.
  ASSERT_EQ(shop->vehicleList.size(), 30u);
  struct Step {
    const char* button;
    int index;
  } steps[] = {
      {"ShopPrev", 29}, {"ShopPrev", 28}, {"ShopNext", 29}, {"ShopNext", 0}, {"ShopNext", 1}};
  Tap("MenuShop");
  for (const Step& s : steps) {
    Tap(s.button);
    EXPECT_EQ(shop->vehicleIndex, s.index) << s.button;
    EXPECT_TRUE(shop->shownVehicle()->activeSelf());
    // The orbit camera has to follow each change, or it would keep circling a vehicle that is now
    // hidden.
    EXPECT_EQ(CameraZoomOrbit::current->target, &shop->shownVehicle()->transform());
  }
  int active = 0;
  for (auto& v : shop->vehicleList) active += v->activeSelf() ? 1 : 0;
  EXPECT_EQ(active, 1) << "one vehicle on show";
  // An empty showroom does nothing.
  ShopControl empty;
  // This control has no vehicles and its index is -1. Stepping back must leave it there, since
  // there is no last vehicle to wrap to.
  empty.PrevVehicle();
  EXPECT_EQ(empty.vehicleIndex, -1);
}

TEST_F(Garage, ShopCaptionsAndButtonsFollowOwnershipAndSelection) {
  ShopControl* shop = ShopControl::current;
  // Together with the default save this gives the three states: vehicle 0 is owned and selected, 1
  // is not owned, 2 is owned but not selected.
  DataManager::PlayerDatas.carUnlocks[2] = 1;  // owned, not selected
  struct Case {
    int index;
    const char* buy;
    bool buyUsable;
    const char* use;
    bool useUsable;
  } cases[] = {
      {0, "PURCHASED", false, "SELECTED", false},
      {1, "Rp. 45.000", true, "SELECT", false},
      {2, "PURCHASED", false, "SELECT", true},
  };
  for (const Case& c : cases) {
    // The index is set directly and the captions refreshed by hand, so the cases do not depend on
    // browsing.
    shop->vehicleIndex = c.index;
    shop->UpdateVehicleStats();
    EXPECT_EQ(Caption(shop->vehicleBuy), c.buy) << c.index;
    EXPECT_EQ(Usable(shop->vehicleBuy), c.buyUsable) << c.index;
    EXPECT_EQ(Caption(shop->vehicleUse), c.use) << c.index;
    EXPECT_EQ(Usable(shop->vehicleUse), c.useUsable) << c.index;
  }
}

TEST_F(Garage, RatingBarsColourOneSpriteALevel) {
  struct Case {
    int level, coloured;
  } cases[] = {{0, 0}, {7, 7}, {10, 10}, {13, 10}, {-2, 0}};
  // Levels outside the range are held to the ends: 13 still colours ten bars, and -2 colours none.
  for (const Case& c : cases) {
    std::string bars = ShopControl::Bars(c.level);
    int on = 0, all = 0;
    // Both kinds of bar begin with this text, so each hit is one bar. Comparing the whole coloured
    // tag at the same place then tells the two kinds apart.
    for (size_t at = bars.find("<sprite=8"); at != std::string::npos;
         at = bars.find("<sprite=8", at + 1)) {
      ++all;
      if (bars.compare(at, std::strlen(ShopControl::kBarOn), ShopControl::kBarOn) == 0) ++on;
    }
    EXPECT_EQ(all, 10) << c.level;
    EXPECT_EQ(on, c.coloured) << c.level;
  }
  // Seven coloured come first, then three plain.
  EXPECT_EQ(ShopControl::Bars(7).rfind(ShopControl::kBarOn), 6 * std::strlen(ShopControl::kBarOn));
}

TEST_F(Garage, LiveryButtonsFollowOwnershipAndTheSelectedSlot) {
  GarageControl* g = GarageControl::current;
  auto& unlocks = DataManager::PlayerDatas.liveryUnlocks[0];
  // Slots 0, 1 and 3 of vehicle 0 are owned and slot 2 is not. With slot 1 selected below, the
  // cases cover selected, owned and not owned.
  unlocks = {1, 1, 0, 1};
  Settings::SetInt(SettingKeys::SelectedLivery(0), 1);
  struct Case {
    int slot;
    const char* buy;
    bool buyUsable;
    const char* use;
    bool useUsable;
  } cases[] = {
      {1, "PURCHASED", false, "SELECTED", false},  // owned and selected: cannot be chosen again
      {0, "PURCHASED", false, "SELECT", true},     // owned, not selected
      {2, "Rp. 20.000", true, "SELECT", false},    // not owned
  };
  for (const Case& c : cases) {
    // Only the browsed slot changes here; the selected one stays 1, so just the first case reads
    // "SELECTED".
    g->liveryIndex = c.slot;
    g->UpdateLiveryStats();
    EXPECT_EQ(Caption(g->liveryBuy), c.buy) << c.slot;
    EXPECT_EQ(Usable(g->liveryBuy), c.buyUsable) << c.slot;
    EXPECT_EQ(Caption(g->liveryUse), c.use) << c.slot;
    EXPECT_EQ(Usable(g->liveryUse), c.useUsable) << c.slot;
  }
}

TEST_F(Garage, TabsShowThePageOfTheirMode) {
  GarageControl* g = GarageControl::current;
  Tap("MenuGarage");
  const char* tabs[3] = {"GarageHome", "GarageLivery", "GarageSiren"};
  // Checks all three pages after each tap, so a page left open behind the new one fails too.
  for (int i = 0; i < 3; ++i) {
    Tap(tabs[i]);
    for (int p = 0; p < 3; ++p)
      EXPECT_EQ(g->garagePanelList[size_t(p)]->IsPanelShown(), p == i) << tabs[i];
    EXPECT_EQ(g->garageMenuList[size_t(i)]->image->color(), Color(0, 1, 1, 1));
  }
  // Opening the garage again starts on the first tab.
  Tap("MenuGarage");
  // The loop ended on the siren tab, so seeing the first page here means that the menu entry reset
  // the choice.
  EXPECT_TRUE(g->garagePanelList[0]->IsPanelShown());
  SettingControl* s = SettingControl::current;
  Tap("MenuSetting");
  const char* pages[4] = {"SettingSteer", "SettingGraphic", "SettingSound", "SettingOther"};
  // Each tap asks for a different page from the one before, so a tap without effect is noticed.
  for (int i = 3; i >= 0; --i) {
    Tap(pages[i]);
    EXPECT_EQ(s->shownTab(), i) << pages[i];
  }
}

TEST_F(Garage, SettingsWaitForOkAndCancelDropsThem) {
  Settings::SetInt(SettingKeys::DayNightSystem, 0);
  Tap("MenuSetting");
  Tap("SettingOther");
  Tap("OtherDayNight1");
  // Entry 5 of the pending table belongs to the day and night choice. The tap changes only this
  // entry.
  EXPECT_EQ(SettingControl::current->tempSettingDict[5], 1);
  // The default of -1 tells a missing setting from a stored 0.
  EXPECT_EQ(Settings::GetInt(SettingKeys::DayNightSystem, -1), 0) << "nothing stored before OK";
  Tap("SettingNo");
  EXPECT_EQ(Settings::GetInt(SettingKeys::DayNightSystem, -1), 0);
  // Opened again and OK without touching anything: the stored day stays.
  Tap("MenuSetting");
  // OK writes the pending table, so opening the panel must fill it again from the stored settings.
  // Were the cancelled 1 still in it, this tap would store it.
  Tap("SettingYes");
  EXPECT_EQ(Settings::GetInt(SettingKeys::DayNightSystem, -1), 0);
  Tap("MenuSetting");
  Tap("OtherDayNight1");
  Tap("SettingYes");
  EXPECT_EQ(Settings::GetInt(SettingKeys::DayNightSystem, -1), 1);
}

// The fraction is cut off, not rounded: 7.9 gives 7 where rounding would give 8. The item's own
// reading and the pending entry 7 must agree.
TEST_F(Garage, SliderValuesAreStoredAsWholeNumbersWithTheFractionDropped) {
  Itembar& slider = Item("SteerSensivity");
  SettingControl* s = SettingControl::current;
  struct Case {
    float value;
    int stored;
  } cases[] = {{7.9f, 7}, {3.0f, 3}, {1.2f, 1}};
  for (const Case& c : cases) {
    slider.slider->SetValue(c.value);  // raises the change: the pending value follows
    EXPECT_EQ(slider.GetSliderValue(), c.stored);
    EXPECT_EQ(s->tempSettingDict[7], c.stored) << c.value;
  }
}

TEST_F(Garage, WarningTextsComeFromTheirKeysAndTheRoomNameOneIsEmpty) {
  WarningControl* w = WarningControl::current;
  w->ShowWarning(WarningMode::NOT_ENOUGH_MONEY);
  EXPECT_EQ(w->warningText->GetComponent<Text>()->text(), "Not enough money!");
  // Follows a warning that did have a text, so an empty result shows that the old text was
  // replaced and not left standing.
  w->ShowWarning(WarningMode::CREATE_ROOM_NAME);
  EXPECT_EQ(w->warningText->GetComponent<Text>()->text(), "");
  // One past the last mode, 12: an unknown mode shows an empty text too.
  w->ShowWarning(static_cast<WarningMode>(13));
  EXPECT_EQ(w->warningText->GetComponent<Text>()->text(), "");
  // Of the modes 0 to 12, only number 8 has no key.
  for (int m = 0; m <= 12; ++m)
    EXPECT_EQ(WarningControl::TextKey(static_cast<WarningMode>(m)).empty(), m == 8) << m;
}

TEST_F(Garage, TheTopRankShowsMaxInsteadOfPoints) {
  // Only the last five characters are compared, the length of "(MAX)", because the text before
  // them depends on the rank table. The 420 points must not appear at the end.
  EXPECT_EQ(StatusControl::RankText(16, 420).substr(StatusControl::RankText(16, 420).size() - 5),
            "(MAX)");
  EXPECT_EQ(StatusControl::RankText(3, 1234).substr(StatusControl::RankText(3, 1234).size() - 7),
            "(1.234)");
  std::string list = StatusControl::RankListText();
  // rfind with position 0 can match only at the start, so this checks what the list begins with.
  EXPECT_EQ(list.rfind("<align=left>1. ", 0), 0u) << "numbered from the last rank";
  EXPECT_NE(list.find(DataManager::RankDatas.back().name), std::string::npos);
}

TEST_F(Garage, BrowsingToAVehicleOnItsCustomLiveryShowsItsPictureAndItsShadow) {
  ImageData img;
  img.width = img.height = 16;
  // Four bytes a pixel, all 200, make 1024 bytes for the 16 by 16 picture; the test needs a valid
  // image, not a particular look.
  img.pixels.assign(16 * 16 * 4, 200);
  std::vector<uint8_t> png;
  ASSERT_TRUE(EncodePng(img, png));
  // The name carries the vehicle index and then the livery slot, here 5 and 3. Both must match the
  // setting stored next for the shop to find the picture.
  ASSERT_TRUE(Helper::SaveCustomLivery(png, "Textures", "car_livery_5_3"));
  Settings::SetInt(SettingKeys::SelectedLivery(5), 3);
  ShopControl* shop = ShopControl::current;
  Tap("MenuShop");
  for (int i = 0; i < 5; ++i) Tap("ShopNext");
  // Five steps from vehicle 0. Stops the test here if a tap was lost, since the checks below are
  // all about vehicle 5.
  ASSERT_EQ(shop->vehicleIndex, 5);
  EXPECT_EQ(GarageControl::current->appliedLivery(), "custom:car_livery_5_3");
  // The blob shadow takes the shown vehicle's frustum (a motorbike's, then a car's).
  ShadowManager* sm = ShadowManager::Instance;
  ASSERT_NE(sm, nullptr);
  EXPECT_FLOAT_EQ(sm->projector->orthographicSize(), sm->size[5]);
  Tap("ShopPrev");
  EXPECT_FLOAT_EQ(sm->projector->orthographicSize(), sm->size[4]);
  // If both sizes were equal, the two shadow checks would pass even with a projector that never
  // changed.
  EXPECT_NE(sm->size[4], sm->size[5]);
}

TEST_F(Garage, TheMouseWheelZoomsTheShowroomWithinItsLimits) {
  CameraZoomOrbit* orbit = CameraZoomOrbit::current;
  const float nearest = orbit->minDistance;
  struct Step {
    // The steps build on each other and start from the nearest distance. A wheel value of -3 moves
    // the camera 1.2 away, 0.4 a unit, and 0 leaves it there, so an old scroll is not applied
    // twice. The steps of 100 would move it by 40 and are stopped at the limits.
    float wheel, distance;
  } steps[] = {
      {-3, nearest + 1.2f}, {0, nearest + 1.2f}, {-100, orbit->maxDistance}, {100, nearest}};
  for (const Step& s : steps) {
    // Added before the frame, which is the one that uses it.
    Input::Get().AddScrollDelta(s.wheel);
    tw.Frames(1);
    EXPECT_NEAR(orbit->distance, s.distance, 1e-4) << s.wheel;
  }
}

TEST(StartUp, SwitchesVsyncAndAntiAliasingOffAndKeepsTheScreenAwake) {
  TestWorld tw;
  RegisterGameScenes();
  tw.world.LoadScene("start");
  // The values are read only after the start scene has been built and its objects have started.
  tw.Frames(2);
  EXPECT_EQ(QualitySettings::vSyncCount(), 0);
  EXPECT_EQ(QualitySettings::antiAliasing(), 0);
  EXPECT_EQ(Screen::sleepTimeout(), Screen::NeverSleep);
}

TEST(DragThreshold, IsTheShareOfTheScreenWidthRoundedUp) {
  // The first argument is a percentage: 1.5 % of 1920 is 28.8, which becomes 29. For 1280 it is
  // 19.2 and becomes 20, where rounding to the nearest would give 19. For 1000 it is exactly 15
  // and stays so.
  EXPECT_EQ(DragSensitivity::Threshold(1.5f, 1920), 29);
  EXPECT_EQ(DragSensitivity::Threshold(1.5f, 1280), 20);
  EXPECT_EQ(DragSensitivity::Threshold(1.5f, 1000), 15);
}

}  // namespace
}  // namespace ronda
