/*
 * Checks the 0 to 10 ratings of cars and motorbikes, the table of vehicle templates and the
 * barrier gates. The rating tests build a bare object with just the parts the rating reads and
 * compare the three numbers in the order speed, acceleration, brake. The template tests build the
 * whole table in one world and look at the wiring, the livery slots and the lamp colours. The gate
 * test raises the static enter and exit events and measures how far the arms have swung as time
 * passes.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/core.h"
#include "engine/kits/vehicle/vehicle_audio.h"
#include "engine/kits/vehicle/vehicle_controller.h"
#include "engine/render/material.h"
#include "engine/render/renderer.h"
#include "engine/render/texture.h"
#include "game/core/event_system_manager.h"
#include "game/scenes/vehicle_templates.h"
#include "game/vehicles/barrier_gate_controller.h"
#include "game/vehicles/bike_control.h"
#include "game/vehicles/vehicle_stats.h"
#include "game/vehicles/vehicle_visual_effects.h"
#include "tests/testkit/test_world.h"

namespace ronda {
namespace {

// The expected numbers are value over full scale times ten, rounded down: 90 m/s is 324 km/h, 324
// / 350 * 10 = 9.26, so 9; a gear-up rate of 13 out of 20 gives 6.5, so 6; a brake force of 4999
// out of 10000 gives 4.999, so 4.
TEST(VehicleStats, CarRatingsFromSpeedLimitGearUpRateAndBrakeForce) {
  struct Case {
    float speedLimit, gearUpRate, brakeForce;
    int speed, accel, brake;
  };
  const Case cases[] = {
      {350.0f / 3.6f, 20, 10000, 10, 10, 10},  // exactly 350 km/h rates 10
      {90.0f, 13, 7800, 9, 6, 7},
      {55.0f, 9.9f, 4999, 5, 4, 4},
  };
  for (const Case& c : cases) {
    TestWorld tw;
    World::BuildScope scope(tw.world);
    GameObject* go = tw.world.CreateGameObject("Car");
    auto* vc = go->AddComponent<VehicleController>();
    auto* va = go->AddComponent<VehicleAudio>();
    auto* stats = go->AddComponent<VehicleStats>();
    // The stats component already exists when these fields change and no frame runs before the
    // ratings are asked for, so the ratings have to come from the current values.
    vc->maxSpeedForward = c.speedLimit;
    vc->maxBrakeForce = c.brakeForce;
    va->gearUpRate = c.gearUpRate;
    auto r = stats->GetVehicleStats();
    EXPECT_EQ(r[0], c.speed) << c.speedLimit;
    EXPECT_EQ(r[1], c.accel) << c.gearUpRate;
    EXPECT_EQ(r[2], c.brake) << c.brakeForce;
  }
}

// Nothing on the bike is tuned here, so 3, 3 and 5 pin the defaults of BikeControl; a change to
// those defaults changes this expectation too.
TEST(VehicleStats, DefaultMotorbikeRates3And3And5) {
  TestWorld tw;
  World::BuildScope scope(tw.world);
  GameObject* go = tw.world.CreateGameObject("Bike");
  go->AddComponent<VehicleVisualEffects>()->isMotorbike = true;
  go->AddComponent<BikeControl>();
  auto* stats = go->AddComponent<VehicleStats>();
  auto r = stats->GetVehicleStats();
  EXPECT_EQ(r[0], 3);
  EXPECT_EQ(r[1], 3);
  EXPECT_EQ(r[2], 5);
}

TEST(VehicleTemplates, EveryTableEntryBuildsWithItsPartsAndRatingsInRange) {
  TestWorld tw;
  RegisterVehicleTemplates(tw.world);
  int cars = 0, bikes = 0;
  for (int i = 0; i < kVehicleTemplateCount; ++i) {
    ASSERT_TRUE(tw.world.HasTemplate(VehicleTemplateName(i))) << i;
    // The vehicles stay in the one world, so they are set 10 units apart along x.
    GameObject* v = tw.world.Instantiate(VehicleTemplateName(i), {float(i) * 10, 0, 0});
    auto* vfx = v->GetComponent<VehicleVisualEffects>();
    ASSERT_NE(vfx, nullptr);
    EXPECT_EQ(vfx->vehicleIndex, i);
    EXPECT_FALSE(vfx->brakeRenderer.renderers.empty());
    EXPECT_FALSE(vfx->nightRenderer.renderers.empty());
    EXPECT_FALSE(vfx->seinLeftRenderer.renderers.empty());
    EXPECT_FALSE(vfx->seinRightRenderer.renderers.empty());
    EXPECT_FALSE(vfx->sirineRenderer.renderers.empty());
    EXPECT_FALSE(vfx->liveryRenderers.empty());
    EXPECT_NE(vfx->headLightProjector, nullptr);
    EXPECT_NE(vfx->spionCamera, nullptr);
    EXPECT_NE(vfx->wiperGlass, nullptr);
    EXPECT_NE(vfx->enterCarTrans, nullptr);
    EXPECT_NE(vfx->driveCarTrans, nullptr);
    ASSERT_NE(vfx->indicator, nullptr);
    EXPECT_EQ(vfx->indicator->childCount(), 2);
    EXPECT_EQ(v->tag(), "PlayerCar");
    if (vfx->isMotorbike) {
      ++bikes;
      EXPECT_NE(v->GetComponent<BikeControl>(), nullptr);
      EXPECT_NE(vfx->fakeDriver, nullptr);
    } else {
      ++cars;
      EXPECT_NE(v->GetComponent<VehicleController>(), nullptr);
      // A new livery goes on the paint only: the glass never shows its picture.
      vfx->SetLivery(Texture::Create(4, 4, Color::Red()));
      // Slot 0 is the paint. The check starts at slot 1, so a template that gives another slot a
      // main texture of its own fails here as well.
      for (Renderer* r : vfx->liveryRenderers)
        for (int m = 1; m < r->materialCount(); ++m)
          EXPECT_EQ(r->materialAt(m)->mainTexture(), nullptr) << i << " slot " << m;
      EXPECT_NE(vfx->interior, nullptr);
      EXPECT_EQ(vfx->rotateWipers.size(), 2u);
    }
    for (int r : v->GetComponent<VehicleStats>()->GetVehicleStats()) {
      EXPECT_GE(r, 0) << i;
      EXPECT_LE(r, 10) << i;
    }
  }
  // The loop sorts every table entry into one of the two counts, so the table holds 30 vehicles;
  // adding a template means raising one of these numbers.
  EXPECT_EQ(cars, 20);
  EXPECT_EQ(bikes, 10);
}

// The lights write "_Emission" 1 for a lamp that is off and 5 for one that is
// on: off must be a dim glass, on a lamp that glows in its own colour without
// washing out to white.
TEST(VehicleTemplates, BrakeLampsGlowRedAndSignalsAmberDimWhenOffBrightWhenOn) {
  TestWorld tw;
  struct Group {
    const char* what;
    // A pointer to member lets the same loop pick the brake or signal group out of whichever
    // vehicle is being looked at.
    MaterialSetup VehicleVisualEffects::*setup;
    float greenOverRed;  // the hue: about 0 for red, about a half for amber
  } groups[] = {{"brake", &VehicleVisualEffects::brakeRenderer, 0.0f},
                {"left signal", &VehicleVisualEffects::seinLeftRenderer, 0.46f},
                {"right signal", &VehicleVisualEffects::seinRightRenderer, 0.46f}};
  for (int i = 0; i < kVehicleTemplateCount; ++i) {
    GameObject* v = BuildVehicle(tw.world, i, {float(i) * 10, 0, 0});
    auto* vfx = v->GetComponent<VehicleVisualEffects>();
    for (const Group& g : groups) {
      const MaterialSetup& lamps = vfx->*g.setup;
      ASSERT_FALSE(lamps.renderers.empty());
      for (size_t k = 0; k < lamps.renderers.size(); ++k) {
        // A copy of the material takes the two writes, so the vehicle's own lamp keeps the value
        // it was built with.
        Material lamp(*lamps.MaterialAt(k));
        float strength[2];
        for (int on = 0; on < 2; ++on) {
          lamp.SetFloat(Material::kEmission, on ? 5.0f : 1.0f);
          Color c;
          lamp.Emission(c, strength[on]);
          EXPECT_GT(c.r, 0.9f) << i << " " << g.what;
          // Green over red compares the hue apart from the brightness: amber may lie between 0.36
          // and 0.56.
          EXPECT_NEAR(c.g / c.r, g.greenOverRed, 0.1f) << i << " " << g.what;
          EXPECT_LT(c.b, 0.1f) << i << " " << g.what;
        }
        EXPECT_LE(strength[0], 0.3f) << i << " " << g.what;
        EXPECT_GE(strength[1], 0.8f) << i << " " << g.what;
        EXPECT_LE(strength[1], 1.5f) << i << " " << g.what;
      }
    }
  }
}

// Two gates share id 3, one has id 4.
struct Gates {
  TestWorld tw;
  BarrierGateController* g[3];
  GameObject* arm[3];
  Gates() {
    int ids[3] = {3, 3, 4};
    for (int i = 0; i < 3; ++i) {
      GameObject* go = tw.world.CreateGameObject("Gate");
      arm[i] = tw.world.CreateGameObject("Arm", &go->transform());
      g[i] = go->AddComponent<BarrierGateController>();
      g[i]->gateId = ids[i];
      g[i]->gateObject = arm[i];
      g[i]->rotateTo = {0, 0, 80};
    }
    tw.Frames(1);
  }
  // The angle to the unrotated pose has no sign, so it tells how far an arm has swung but not to
  // which side.
  float Angle(int i) { return Quat::Angle(arm[i]->transform().localRotation(), Quat::identity); }
};

TEST(BarrierGateController, GatesOfTheEventsIdOpenTogetherAndCloseAgain) {
  Gates gates;
  EventSystemManager::onEnterBarrierGate.Invoke(3);
  gates.tw.Run(2.1f);
  EXPECT_NEAR(gates.Angle(0), 80.0f, 0.5f);
  EXPECT_NEAR(gates.Angle(1), 80.0f, 0.5f);
  EXPECT_NEAR(gates.Angle(2), 0.0f, 1e-3f);
  EventSystemManager::onExitBarrierGate.Invoke(3);
  gates.tw.Run(1.0f);
  // One second into the closing the arm must still be off its rest, and after 2.1 seconds it must
  // be down, so a gate that snapped shut at once would fail.
  EXPECT_GT(gates.Angle(0), 0.5f);  // still swinging down
  gates.tw.Run(1.1f);
  EXPECT_NEAR(gates.Angle(0), 0.0f, 0.5f);
}

}  // namespace
}  // namespace ronda
