// The city's clock, sky and weather cycle.
#include "game/world/day_night_manager.h"

#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/render/graphics.h"
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/render/render_settings.h"
#include "engine/storage/key_value_store.h"
#include "game/core/event_system_manager.h"
#include "game/core/game_types.h"
#include "game/core/setting_keys.h"
#include "game/vehicles/vehicle_fx_links.h"
#include "tests/testkit/test_world.h"

namespace ronda {
namespace {

TEST(DayNightClock, TextInBothFormsAtMidnightNoonAndBetween) {
  struct Case {
    float hour, minute;
    const char* h24;
    const char* h12;
  };
  for (Case c : {Case{0, 0, "00 : 00", "00 : 00 am"},
                 {0, 30, "00 : 30", "00 : 30 am"},
                 {12, 0, "12 : 00", "12 : 00 am"},  // exactly noon is not past the half day
                 {13, 5, "13 : 05", "01 : 05 pm"},
                 {8, 5, "08 : 05", "08 : 05 am"},
                 {23, 59, "23 : 59", "11 : 59 pm"}}) {
    float f = (c.hour + c.minute / 60.0f) / 24.0f;
    EXPECT_EQ(DayNightManager::ClockText(f, true), c.h24) << c.hour << ":" << c.minute;
    EXPECT_EQ(DayNightManager::ClockText(f, false), c.h12) << c.hour << ":" << c.minute;
  }
}

struct Sky {
  TestWorld tw;
  DayNightManager* dn = nullptr;
  Light* sunLight = nullptr;
  Light* moonLight = nullptr;
  std::shared_ptr<Material> night = Material::Create("Standard");
  std::vector<bool> rainEvents;

  explicit Sky(int dayNight = 0, int rain = 1) {
    Settings::SetInt(SettingKeys::DayNightSystem, dayNight);
    Settings::SetInt(SettingKeys::RainSystem, rain);
    World& w = tw.world;
    w.CreateGameObject("Hub")->AddComponent<EventSystemManager>();
    RenderSettings::SetSkybox(Material::Create("Skybox/Procedural"));
    GameObject* rig = w.CreateGameObject("DailyRotation");
    GameObject* s = w.CreateGameObject("Sun", &rig->transform());
    s->transform().SetLocalEulerAngles({-90, 0, 0});
    sunLight = s->AddComponent<Light>(LightType::Directional);
    GameObject* m = w.CreateGameObject("Moon", &rig->transform());
    m->transform().SetLocalEulerAngles({90, 0, 0});
    moonLight = m->AddComponent<Light>(LightType::Directional);
    RenderSettings::SetSun(sunLight);
    dn = w.CreateGameObject("DayNight")->AddComponent<DayNightManager>();
    dn->dailyRotation = &rig->transform();
    dn->sun = sunLight;
    dn->moon = moonLight;
    dn->dayNightMats = {night};
    dn->randomRainTime = false;
    dn->rainTimeInMin = 1;  // a change every minute
    dn->sunColor = Gradient({{0, Color(1, 0.5f, 0.3f)}, {1, Color(1, 1, 1)}});
    dn->rainColor = Gradient({{0, Color(0.4f, 0.4f, 0.4f)}, {1, Color(0.6f, 0.6f, 0.6f)}});
    EventSystemManager::onWeatherRain.Add(this, [this](bool r) { rainEvents.push_back(r); });
  }
  ~Sky() { EventSystemManager::onWeatherRain.RemoveAll(this); }
};

TEST(DayNightClock, StoredSettingPicksMorningOrEvening) {
  struct Case {
    int stored;
    const char* text;
    bool night;
  };
  for (Case c : {Case{0, "08 : 00", false}, {1, "20 : 00", true}}) {
    Sky sky(c.stored);
    sky.tw.Frames(2);
    EXPECT_EQ(DayNightManager::ClockText(sky.dn->time, true).substr(0, 5),
              std::string(c.text).substr(0, 5));
    EXPECT_EQ(sky.dn->IsNightTime(), c.night) << c.stored;
    // The keyword, the lights and the vehicles' view of it follow.
    EXPECT_EQ(sky.night->IsKeywordEnabled("NIGHT_ON"), c.night);
    EXPECT_EQ(sky.moonLight->enabled(), c.night);
    EXPECT_EQ(sky.sunLight->enabled(), !c.night);
    ASSERT_TRUE(VehicleFxHooks::sky);
    EXPECT_EQ(VehicleFxHooks::sky()->IsNightTime(), c.night);
  }
  EXPECT_FALSE(VehicleFxHooks::sky && VehicleFxHooks::sky());  // gone with its scene
}

TEST(DayNightClock, AnHourTakesSeventyFiveSecondsAndEvenHoursTurnNight) {
  Sky sky;
  sky.tw.Frames(1);
  sky.dn->ChangeNetworkedStartHour(17.5f, 1000);
  sky.tw.Run(37.0f);  // 17:59:36
  EXPECT_EQ(sky.dn->hour, 17);
  EXPECT_FALSE(sky.dn->IsNightTime());
  sky.tw.Run(1.5f);  // 18:00:48
  sky.tw.Frames(1);
  EXPECT_EQ(sky.dn->hour, 18);
  EXPECT_TRUE(sky.dn->IsNightTime());
  sky.dn->ChangeNetworkedStartHour(5.9f, 1000);
  sky.tw.Run(10.0f);  // 06:02
  sky.tw.Frames(1);
  EXPECT_EQ(sky.dn->hour, 6);
  EXPECT_FALSE(sky.dn->IsNightTime());
  // Past midnight both clocks start the new day together.
  sky.dn->ChangeNetworkedStartHour(23.9f, 1000);
  sky.tw.Run(10.0f);
  EXPECT_LT(sky.dn->timeOfDay, 0.01f);
  EXPECT_EQ(sky.dn->hour, 0);
}

// Dusk and dawn: the sky, light and ambient fade between day and night with
// the sun's height, so neither 18:00 nor 06:00 (when the moon takes over from
// the sun and back) shows as a jump, while the rules' night still starts then.
TEST(DayNightSky, DuskAndDawnFadeWithoutAJump) {
  for (float from : {17.6f, 5.6f}) {
    Sky sky;
    sky.dn->moonColor = Gradient({{0, Color(0.3f, 0.34f, 0.5f)}, {1, Color(0.5f, 0.58f, 0.8f)}});
    sky.dn->ambientMoonColor =
        Gradient({{0, Color(0.16f, 0.18f, 0.28f)}, {1, Color(0.2f, 0.2f, 0.3f)}});
    sky.dn->ambientColor =
        Gradient({{0, Color(0.42f, 0.36f, 0.4f)}, {1, Color(0.56f, 0.6f, 0.7f)}});
    sky.tw.Frames(1);
    sky.dn->ChangeNetworkedStartHour(from, 1000);
    sky.tw.Frames(1);
    Material* skybox = RenderSettings::skybox();
    auto state = [&] {
      Color t = skybox->GetColor("_Tint"), a = RenderSettings::ambientLight();
      return std::vector<float>{t.r, t.g, t.b, a.r, a.g, a.b, skybox->GetFloat("_Exposure")};
    };
    std::vector<float> before = state(), first = before;
    float biggest = 0;
    bool sawSwitch = false, startNight = sky.dn->IsNightTime();
    for (int i = 0; i < 30 * 60; ++i) {  // 60 s: 48 game minutes across the hour
      sky.tw.Frames(1);
      std::vector<float> now = state();
      for (size_t k = 0; k < now.size(); ++k)
        biggest = std::max(biggest, std::abs(now[k] - before[k]));
      before = now;
      sawSwitch = sawSwitch || sky.dn->IsNightTime() != startNight;
    }
    EXPECT_TRUE(sawSwitch) << from;
    EXPECT_LT(biggest, 0.01f) << "a jump in the sky at " << from;
    // And yet day and night are far apart: the fade really happened.
    float travelled = 0;
    for (size_t k = 0; k < before.size(); ++k)
      travelled = std::max(travelled, std::abs(before[k] - first[k]));
    EXPECT_GT(travelled, 0.2f) << from;
  }
}

// Rain greys the sky's own blue and covers it in cloud; dry weather brings the blue back.
TEST(DayNightSky, RainTurnsTheSkyGrey) {
  Sky sky;
  sky.tw.Frames(1);
  sky.dn->ChangeNetworkedStartHour(12, 1.0f);
  Material* skybox = RenderSettings::skybox();
  auto saturation = [&] {
    Color c = skybox->GetColor("_SkyTop");
    return std::max({c.r, c.g, c.b}) - std::min({c.r, c.g, c.b});
  };
  sky.tw.Frames(2);
  const float dry = saturation();
  EXPECT_GT(dry, 0.4f);
  EXPECT_EQ(skybox->GetFloat("_CloudCover"), 0.0f);
  sky.tw.Run(1.0f + 2.5f);  // half way through the blend
  EXPECT_LT(saturation(), dry * 0.8f);
  EXPECT_GT(saturation(), dry * 0.2f);
  sky.tw.Run(3.0f);
  ASSERT_TRUE(sky.dn->isRaining);
  EXPECT_LT(saturation(), dry * 0.25f);
  EXPECT_EQ(skybox->GetFloat("_CloudCover"), 1.0f);
  sky.tw.Run(60.0f);  // the next period is dry again
  ASSERT_FALSE(sky.dn->isRaining);
  EXPECT_NEAR(saturation(), dry, 1e-4f);
}

TEST(DayNightWeather, AChangeTakesFiveSecondsAndAlternates) {
  Sky sky;
  sky.tw.Frames(1);
  sky.dn->ChangeNetworkedStartHour(10, 1.0f);  // rain due in a second
  sky.tw.Run(1.0f + 4.8f);
  EXPECT_FALSE(sky.dn->isRaining);  // still blending
  EXPECT_GE(sky.dn->transitionElapsed, 4.0f);
  sky.tw.Run(0.4f);
  EXPECT_TRUE(sky.dn->isRaining);
  EXPECT_EQ(sky.dn->currWeather, DayNightManager::Weather::Storm);
  EXPECT_EQ(sky.rainEvents, std::vector<bool>{true});
  // The next period (one minute) brings dry weather back, again over 5 s.
  sky.tw.Run(60.0f - 5.2f + 4.8f);
  EXPECT_TRUE(sky.dn->isRaining);
  sky.tw.Run(0.4f);
  EXPECT_FALSE(sky.dn->isRaining);
  EXPECT_EQ(sky.rainEvents, (std::vector<bool>{true, false}));
}

TEST(DayNightWeather, LightningOnlyWhileItRainsAndTheSwitchIsOn) {
  struct Case {
    int rainSystem;
    bool raining;
    bool flashes;
  };
  for (Case c : {Case{1, false, false}, {1, true, true}, {0, true, false}}) {
    Sky sky(0, c.rainSystem);
    sky.tw.Frames(1);
    sky.dn->ChangeNetworkedStartHour(10, 1000);
    sky.dn->isRaining = c.raining;
    sky.dn->currWeather =
        c.raining ? DayNightManager::Weather::Storm : DayNightManager::Weather::Cloudy;
    sky.tw.Run(35.0f);
    if (c.flashes) {
      // Every 10 s a sequence of 2 to 4 flashes (each under half a second).
      EXPECT_GE(sky.dn->lightningSequences, 3) << c.rainSystem;
      EXPECT_LE(sky.dn->lightningSequences, 4) << c.rainSystem;
    } else {
      EXPECT_EQ(sky.dn->lightningSequences, 0) << c.rainSystem << " " << c.raining;
    }
    EXPECT_EQ(sky.dn->isRaining, c.raining);  // with the switch off the weather holds
  }
}

TEST(DayNightWeather, OnlineOnlyTheMasterSendsAndOthersWait) {
  struct Case {
    bool master;
    int sentTimes;
  };
  for (Case c : {Case{true, 1}, {false, 0}}) {
    Sky sky;
    int sentRain = 0, sentSwitch = 0;
    OnlineState::connectedAndReady = [] { return true; };
    Settings::SetInt(SettingKeys::Multiplayer, 1);
    DayNightManager::net.isMasterClient = [&] { return c.master; };
    // Sent to all: the service runs the handler on the sender too.
    DayNightManager::net.sendRainTime = [&](float s) {
      ++sentRain;
      sky.dn->RPC_ChangeNetworkedRainTime(s);
    };
    DayNightManager::net.sendRainSystem = [&](int) { ++sentSwitch; };
    sky.tw.Frames(1);
    EXPECT_FALSE(sky.dn->isInitialize);  // online the clock waits for the master's hour
    sky.dn->ChangeNetworkedStartHour(8, 0.5f);
    sky.dn->RPC_ChangeNetworkedRainSystem(1);
    sky.tw.Run(2.0f);
    EXPECT_EQ(sentRain, c.sentTimes);
    EXPECT_EQ(sentSwitch > 0, c.master);
    // Only the call starts a change: a client without it never does.
    EXPECT_EQ(sky.dn->transitionElapsed >= 0, c.master);
    if (!c.master) {
      EXPECT_LT(sky.dn->elapsedRainTime, 0.0f);  // keeps counting below zero
    }
    OnlineState::connectedAndReady = nullptr;
    DayNightManager::net = {};
  }
}

}  // namespace
}  // namespace ronda
