// The city HUD's on-screen controls press the same virtual buttons as the keys,
// and every button shows the driven vehicle's state however it was switched.
#include <gtest/gtest.h>

#include <functional>

#include "engine/core/game_object.h"
#include "engine/input/input.h"
#include "engine/storage/key_value_store.h"
#include "engine/ui/ui.h"
#include "game/core/key_bindings.h"
#include "game/core/setting_keys.h"
#include "game/scenes/register.h"
#include "game/ui/hud_controls.h"
#include "game/ui/ui_effects.h"
#include "game/vehicles/vehicle_standard_input.h"
#include "game/vehicles/vehicle_visual_effects.h"
#include "tests/game/support/mission_rig.h"
#include "tests/testkit/test_world.h"

namespace ronda {
namespace {

// Loads the real city scene into a test world, works it through HUD taps, pointer events and key
// presses, and reads the result back from the driven vehicle, the camera and the layout
// rectangles. Scenes and texts are registered in the constructor, before a test calls Load(), and
// the lookup helpers search whatever scene Load() built. Tests that vary a setting store it first
// and then load the city again for each value.
struct CityHud : ::testing::Test {
  TestWorld tw;
  CityHud() {
    RegisterGameScenes();
    UseMissionTestTexts();
  }
  void Load() {
    tw.world.LoadScene("city_1_scene");
    tw.Run(1.0f);  // built, started, the officer seated
  }
  GameObject* Control(const std::string& name) {
    GameObject* go = tw.world.Find(name);
    EXPECT_NE(go, nullptr) << name;
    return go;
  }
  // A button counts as lit when its UIEffects shows a sprite past index 0. A missing control or
  // effect reads as unlit, and Control() has by then already recorded the failure for a missing
  // control.
  bool Lit(const std::string& name) {
    GameObject* go = Control(name);
    auto* e = go ? go->GetComponent<UIEffects>() : nullptr;
    return e && e->spriteIndex > 0;
  }
  // Null means either no HUD or no vehicle being driven; the drag test uses that to confirm the
  // officer is on foot.
  VehicleVisualEffects* Vehicle() {
    auto* hud = tw.world.FindObjectOfType<HudControls>();
    return hud ? hud->vehicle() : nullptr;
  }
  // The key is down for exactly one frame. The release is set without stepping the world, so
  // callers must run more frames before the next press can register as a new one.
  void Key(KeyCode key) {
    Input::Get().SetKey(key, true);
    tw.Frames(1);
    Input::Get().SetKey(key, false);
  }
};

TEST_F(CityHud, ButtonsAndKeysSwitchTheSameThingAndTheButtonShowsIt) {
  Load();
  VehicleVisualEffects* v = Vehicle();
  ASSERT_NE(v, nullptr);
  struct Case {
    const char* control;
    KeyCode key;
    std::function<bool(const VehicleVisualEffects&)> on;
    // Seconds to run after each switch before reading the state; the engine gets 3.0, ten times
    // what the others need.
    float settle;
  };
  const Case cases[] = {
      {"SeinLeft", Keys::SeinLeft, [](auto& x) { return x.SeinLeftOn(); }, 0.3f},
      {"SeinRight", Keys::SeinRight, [](auto& x) { return x.SeinRightOn(); }, 0.3f},
      {"Hazard", Keys::Hazard, [](auto& x) { return x.SeinHazardOn(); }, 0.3f},
      {"SirineLight", Keys::SirineLight, [](auto& x) { return x.SirineLightOn(); }, 0.3f},
      {"Spion", Keys::Spion, [](auto& x) { return x.SpionOn(); }, 0.3f},
      {"Wiper", Keys::Wiper, [](auto& x) { return x.WiperOn(); }, 0.3f},
      {"DR", Keys::Reverse, [](auto& x) { return x.ReverseOn(); }, 0.3f},
      {"Jump", Keys::Handbrake, [](auto& x) { return x.HandbrakeOn(); }, 0.3f},
      {"Sirine3", Keys::Sirine[2], [](auto& x) { return x.SirineAutoSoundOn()[2]; }, 0.3f},
      {"Engine", Keys::Engine, [](auto& x) { return x.EngineOn(); }, 3.0f},
  };
  EventSystem& events = tw.world.Get<EventSystem>();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.control);
    // No starting state is assumed. The tap flips whatever is found and the key flips it back, so
    // each pass leaves the vehicle as it was for the next one.
    bool before = c.on(*v);
    EXPECT_EQ(Lit(c.control), before);
    ASSERT_TRUE(events.Tap(*Control(c.control)));
    tw.Run(c.settle);
    EXPECT_NE(c.on(*v), before);
    EXPECT_EQ(Lit(c.control), !before);
    Key(c.key);
    tw.Run(c.settle);
    EXPECT_EQ(c.on(*v), before);
    EXPECT_EQ(Lit(c.control), before);
  }
  // The headlight button shows off, near and far.
  ASSERT_TRUE(events.Tap(*Control("Headlight")));
  tw.Frames(2);
  EXPECT_EQ(v->HeadlightIndex(), 1);
  EXPECT_EQ(Control("Headlight")->GetComponent<UIEffects>()->spriteIndex, 1);
  Key(Keys::Headlight);
  tw.Frames(2);
  // The sprite is compared with the vehicle's own index, not a fixed number, so this checks
  // agreement whichever step the key moved to.
  EXPECT_EQ(Control("Headlight")->GetComponent<UIEffects>()->spriteIndex, v->HeadlightIndex());
}

TEST_F(CityHud, PedalsAndWheelDriveTheCar) {
  Load();
  VehicleVisualEffects* v = Vehicle();
  ASSERT_NE(v, nullptr);
  ASSERT_NE(v->vehicleStandardInput, nullptr);
  EventSystem& events = tw.world.Get<EventSystem>();
  Vector2 gas;
  ASSERT_TRUE(EventSystem::ScreenCenterOf(*Control("Vertical+"), gas));
  // Press and release carry the same pointer id, 7, and the pedal stays held for the two seconds
  // between them.
  events.PointerDown(7, gas);
  tw.Run(2.0f);
  EXPECT_GT(v->vehicleStandardInput->Throttle(), 0.5f);
  EXPECT_GT(v->GetVehicleSpeed(), 5.0f);
  events.PointerUp(7, gas);
  tw.Frames(2);
  EXPECT_FLOAT_EQ(Input::Get().GetAxisRaw("Vertical"), 0);
}

TEST_F(CityHud, TheSteeringSideMirrorsTheLayout) {
  // Position 0 puts the steering at the left edge and the pedals at the right; position 1 swaps
  // them.
  const std::pair<int, bool> sides[] = {{0, true}, {1, false}};
  for (auto [steerPos, steerLeft] : sides) {
    SCOPED_TRACE(steerPos);
    Settings::SetInt(SettingKeys::SteerPos, steerPos);
    Load();
    auto anchorX = [&](const char* name) {
      return RectTransform::Of(*Control(name))->anchorMin().x;
    };
    // An anchor x of 0 is the parent's left edge and 1 its right edge, so the two clusters must
    // sit at opposite ends.
    EXPECT_EQ(anchorX("SteerCluster"), steerLeft ? 0.0f : 1.0f);
    EXPECT_EQ(anchorX("PedalCluster"), steerLeft ? 1.0f : 0.0f);
    // Both stay fully on screen.
    for (const char* name : {"SteerCluster", "PedalCluster", "VehicleSwitches"}) {
      Rect r = RectTransform::Of(*Control(name))->GetScreenRect();
      Vector2 screen = tw.world.Get<UISystem>().screenSize();
      EXPECT_GE(r.x, -0.5f) << name;
      EXPECT_LE(r.x + r.width, screen.x + 0.5f) << name;
    }
  }
}

TEST_F(CityHud, TheSteeringSettingPicksTheWheelArrowsOrTilt) {
  const char* sets[] = {"SteerWheel", "SteerArrows", "SteerTilt"};
  for (int mode = 0; mode < 3; ++mode) {
    SCOPED_TRACE(mode);
    Settings::SetInt(SettingKeys::SteerMode, mode);
    Load();
    for (int s = 0; s < 3; ++s) {
      // The second argument includes inactive objects, which is needed because two of the three
      // sets should be switched off.
      GameObject* set = tw.world.Find(sets[s], true);
      ASSERT_NE(set, nullptr);
      EXPECT_EQ(set->activeInHierarchy(), s == mode) << sets[s];
    }
  }
}

TEST_F(CityHud, ADragOnEmptyScreenTurnsTheOfficersView) {
  Load();
  Key(Keys::Handbrake);
  tw.Run(1.0f);
  Key(Keys::ExitCar);
  tw.Run(1.0f);
  ASSERT_FALSE(Vehicle());  // on foot
  GameObject* cam = tw.world.FindWithTag("MainCamera");
  ASSERT_NE(cam, nullptr);
  float yaw = cam->transform().eulerAngles().y;
  EventSystem& events = tw.world.Get<EventSystem>();
  Vector2 screen = tw.world.Get<UISystem>().screenSize();
  Vector2 at(screen.x * 0.5f, screen.y * 0.6f);  // empty screen above the car
  // Confirms that the point hits the "Look" area; on any other control the drag would test
  // something else.
  ASSERT_EQ(events.Raycast(at).gameObject, tw.world.Find("Look"));
  events.PointerDown(8, at);
  for (int i = 1; i <= 10; ++i) {
    // Ten moves of 20 end at an offset of 200, the same point where the pointer is released, so
    // the release adds no movement.
    events.PointerMove(8, at + Vector2(float(i) * 20, 0));
    tw.Frames(1);
  }
  events.PointerUp(8, at + Vector2(200, 0));
  tw.Frames(5);
  // DeltaAngle takes the shortest way round, so a turn from 350 to 10 degrees counts as 20. The
  // absolute value accepts a turn to either side.
  EXPECT_GT(std::abs(Mathf::DeltaAngle(yaw, cam->transform().eulerAngles().y)), 5.0f);
}

// Panels that are on screen at the same time leave each other room: the
// chase's busting bar, the mission counter's badge and the status panel; the
// driver's papers and the badge; the raid buttons and the officer's action
// buttons (both sides of the steering setting). The radar and the objective
// arrow are drawn under every panel that can cover them.
TEST_F(CityHud, PanelsShownTogetherLeaveEachOtherRoom) {
  for (int steerPos : {0, 1}) {
    SCOPED_TRACE(steerPos);
    Settings::SetInt(SettingKeys::SteerPos, steerPos);
    Load();
    // Hidden panels are measured too, since these are rarely all on screen at once. A missing one
    // is reported and gives an empty rectangle.
    auto rect = [&](const char* name) {
      GameObject* go = tw.world.Find(name, true);
      EXPECT_NE(go, nullptr) << name;
      return go ? RectTransform::Of(*go)->GetWorldRect() : Rect();
    };
    const std::pair<const char*, const char*> apart[] = {
        {"BustedBar", "CounterBadge"},   {"BustedBar", "StatusPanel"},
        {"DriverPanel", "CounterBadge"}, {"DriverPanel", "StatusPanel"},
        {"RaidPanel", "ActionCluster"},  {"RaidPanel", "StatusPanel"}};
    for (auto [a, b] : apart) EXPECT_FALSE(rect(a).Overlaps(rect(b))) << a << " / " << b;

    // Later siblings are drawn over earlier ones, so the smaller index lies underneath. The
    // comparison only means something between objects under the same parent.
    auto order = [&](const char* name) {
      GameObject* go = tw.world.Find(name, true);
      EXPECT_NE(go, nullptr) << name;
      return go ? go->transform().GetSiblingIndex() : -1;
    };
    for (const char* under : {"Minimap", "ObjectiveArrow", "ObjectiveDistance"})
      for (const char* panel : {"MissionPanel", "DriverPanel", "WinPanel"}) {
        // Draw order matters only where the two rectangles meet, so pairs that stay apart are
        // skipped.
        if (rect(under).Overlaps(rect(panel))) {
          EXPECT_LT(order(under), order(panel)) << under << " over " << panel;
        }
      }
    EXPECT_LT(order("Minimap"), order("DriverPanel"));
  }
}

}  // namespace
}  // namespace ronda
