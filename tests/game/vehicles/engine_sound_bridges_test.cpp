#include "game/vehicles/engine_sound_bridges.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/core.h"
#include "engine/input/scripted_input.h"
#include "engine/kits/engine_sound/engine_sound.h"
#include "engine/kits/vehicle/vehicle_audio.h"
#include "engine/kits/vehicle/vehicle_camera.h"
#include "engine/kits/vehicle/vehicle_controller.h"
#include "engine/kits/vehicle/vehicle_test_drive.h"
#include "game/scenes/vehicle_templates.h"
#include "game/vehicles/bike_control.h"
#include "game/vehicles/vehicle_standard_input.h"
#include "game/vehicles/vehicle_visual_effects.h"
#include "tests/testkit/test_world.h"

namespace ronda {
namespace {

constexpr float kFps = 30;

// A vehicle template on flat ground with the driver in and its engine running,
// the pedals written by the test; its engine-sound object is on.
struct SoundRig {
  TestWorld tw;
  ScriptedInput& in = tw.world.Get<ScriptedInput>();
  GameObject* go = nullptr;
  GameObject* engineSound = nullptr;
  explicit SoundRig(int index) {
    CreateFlatGround(tw.world, 200);
    go = BuildVehicle(tw.world, index, {0, 0.05f, 0});
    go->GetComponent<VehicleStandardInput>()->SetEnabled(false);
    go->GetComponent<VehicleVisualEffects>()->vehicleOccupied = true;
    engineSound = &go->transform().Find("EngineSound")->gameObject();
    Frames(3);
  }
  void Frames(int n) { tw.Frames(n, kFps); }
  template <class T>
  T* On(const char* child) {
    return go->transform()
        .Find(std::string("EngineSound/") + child)
        ->gameObject()
        .GetComponent<T>();
  }
};

struct CarRig : SoundRig {
  VehicleController* vc;
  VehicleAudio* va;
  CarRig() : SoundRig(kStandardPoliceCar) {
    vc = go->GetComponent<VehicleController>();
    va = go->GetComponent<VehicleAudio>();
    vc->handbrakeInput = 1;  // stands still whatever the throttle
    Frames(20);
  }
};

TEST(EngineSoundBridges, TheCarBridgeFeedsTheKitAndReleasesThePedalWhileTheGearChanges) {
  CarRig r;
  ASSERT_TRUE(r.engineSound->activeSelf());
  auto* bridge = r.On<OrvikToRes>("ExteriorRES");
  auto* res = r.On<EngineSound>("ExteriorRES");
  EXPECT_FLOAT_EQ(res->maxRPMLimit, r.va->maxRpm);
  EXPECT_FLOAT_EQ(res->carMaxSpeed, r.vc->maxSpeedForward);

  // The engine revs against the handbrake; the kit follows the car audio.
  r.vc->throttleInput = 1;
  r.Frames(30);
  EXPECT_GT(r.va->engineRpm(), 1500.0f);
  EXPECT_NEAR(res->engineCurrentRPM, r.va->engineRpm(), r.va->gearUpRate * 100 / kFps + 1);
  EXPECT_FLOAT_EQ(res->carCurrentSpeed, r.vc->speed());
  EXPECT_TRUE(res->gasPedalPressing);
  r.vc->throttleInput = 0;
  r.Frames(1);
  EXPECT_FALSE(res->gasPedalPressing);

  // Pulling back at a standstill selects reverse: a gear change, heard as a
  // released pedal for waitAtShifting.
  r.vc->throttleInput = -1;
  r.Frames(2);
  ASSERT_EQ(r.va->simulatedGear(), -1);
  EXPECT_TRUE(bridge->gearChanging);
  EXPECT_TRUE(res->isShifting);
  EXPECT_FALSE(res->gasPedalPressing);
  EXPECT_TRUE(res->isReversing);
  r.Frames(int(bridge->waitAtShifting * kFps) + 1);
  EXPECT_FALSE(res->isShifting);
  EXPECT_TRUE(res->gasPedalPressing);  // a backwards pedal counts as pressed
  EXPECT_EQ(bridge->lastGear, -1);

  // Without the release setting a gear change keeps the pedal as it is.
  bridge->ReleasePedalSetting();
  EXPECT_EQ(bridge->ReleaseGasPedalAtShifting, ReleaseGasPedal::False);
  r.vc->throttleInput = 1;
  r.Frames(2);
  ASSERT_EQ(r.va->simulatedGear(), 1);
  EXPECT_FALSE(res->isShifting);
  EXPECT_TRUE(res->gasPedalPressing);
  EXPECT_FALSE(res->isReversing);
}

// The mobile car bridge is not on the templates (they use the desktop kit):
// it is added beside them here, with a car audio engine loop to silence.
struct MobileCarRig : CarRig {
  OrvikToResMob* bridge = nullptr;
  EngineSoundLite* res = nullptr;
  AudioClipPtr silent;
  MobileCarRig() {
    std::vector<float> loud(2205, 0.5f), quiet(2205, 0.0f);
    va->engineAudio = go->AddComponent<AudioSource>();
    va->engineAudio->SetClip(
        AudioClip::CreateFromFloat("engine", loud.data(), loud.size(), 1, 22050));
    silent = AudioClip::CreateFromFloat("none", quiet.data(), quiet.size(), 1, 22050);
    GameObject* mob = tw.world.CreateGameObject("MobileRES", &engineSound->transform());
    res = mob->AddComponent<EngineSoundLite>();
    bridge = mob->AddComponent<OrvikToResMob>();
    bridge->noneClip = silent;
    Frames(1);
  }
};

TEST(EngineSoundBridges, TheMobileCarBridgeRevsAHeldCarInSmallStepsAndSilencesTheKitsLoop) {
  MobileCarRig r;
  EXPECT_EQ(r.va->engineAudio->clip(), r.silent);
  const float dt = 1.0f / kFps;

  r.vc->throttleInput = 1;
  r.res->engineCurrentRPM = 1000;
  r.Frames(30);
  EXPECT_NEAR(r.res->engineCurrentRPM, 1000 + 30 * r.bridge->accelerationSpeed * dt, 1.0f);
  // It stops climbing once past the maximum.
  r.res->engineCurrentRPM = r.res->maxRPMLimit - 10;
  r.Frames(10);
  EXPECT_NEAR(r.res->engineCurrentRPM, r.res->maxRPMLimit - 10 + r.bridge->accelerationSpeed * dt,
              1.0f);

  // Off the pedal it falls towards idle, and no further.
  r.vc->throttleInput = 0;
  float top = r.res->engineCurrentRPM;
  r.Frames(15);
  EXPECT_NEAR(r.res->engineCurrentRPM, top - 15 * r.bridge->decelerationSpeed * dt, 1.0f);
  r.res->engineCurrentRPM = r.va->idleRpm + 10;
  r.Frames(10);
  EXPECT_NEAR(r.res->engineCurrentRPM, r.va->idleRpm + 10 - r.bridge->decelerationSpeed * dt, 1.0f);

  // Off the handbrake the kit follows the car audio again.
  r.vc->handbrakeInput = 0;
  r.vc->brakeInput = 1;
  r.Frames(3);
  EXPECT_NEAR(r.res->engineCurrentRPM, r.va->engineRpm(), r.va->gearDownRate * 100 * dt + 1);
}

TEST(EngineSoundBridges,
     TheMobileCarBridgeReportsReverseOnlyWithTheOptionAndShiftsLikeTheDesktopOne) {
  for (bool option : {false, true}) {
    MobileCarRig r;
    r.res->enableReverseGear = option;
    r.res->isReversing = false;
    r.vc->throttleInput = -1;
    r.Frames(2);
    ASSERT_EQ(r.va->simulatedGear(), -1);
    EXPECT_EQ(r.res->isReversing, option);
    EXPECT_TRUE(r.res->isShifting);
    EXPECT_FALSE(r.res->gasPedalPressing);
    r.Frames(int(r.bridge->waitAtShifting * kFps) + 1);
    EXPECT_FALSE(r.res->isShifting);
    EXPECT_FALSE(r.res->gasPedalPressing);  // only a forward pedal counts here
  }
}

struct BikeRig : SoundRig {
  BikeControl* bike;
  MSKToRES_Mobile* bridge;
  EngineSoundLite* res;
  BikeRig() : SoundRig(kStandardPoliceBike) {
    bike = go->GetComponent<BikeControl>();
    bike->bikeSetting.automaticGear = false;  // the test picks the gears
    bike->NeutralGear = false;
    bike->currentGear = 1;
    bridge = On<MSKToRES_Mobile>("ExteriorRES");
    res = On<EngineSoundLite>("ExteriorRES");
    Frames(3);
  }
  void Axis(float v) {
    in.SetAxis("Vertical", v);
    Frames(1);
  }
};

TEST(EngineSoundBridges, TheBikeBridgeReplacesTheBikesOwnEngineLoopsAndFeedsTheKit) {
  BikeRig r;
  EXPECT_FLOAT_EQ(r.res->maxRPMLimit, 5400.0f);
  EXPECT_FLOAT_EQ(r.res->carMaxSpeed, r.bike->bikeSetting.LimitForwardSpeed);
  r.Frames(20);
  for (AudioSource* s : {r.bike->bikeSounds.IdleEngine, r.bike->bikeSounds.LowEngine,
                         r.bike->bikeSounds.HighEngine}) {
    EXPECT_FALSE(s->gameObject().activeSelf());
    EXPECT_FALSE(s->isPlaying());
  }
  r.bike->motorRPM = 1234;
  r.bike->speed = 42;
  r.bike->shift = true;
  r.bike->myRigidbody = nullptr;  // keeps the physics step from changing the fields
  r.Frames(1);
  EXPECT_FLOAT_EQ(r.res->engineCurrentRPM, 1234 + r.bike->bikeSetting.idleRPM);
  EXPECT_FLOAT_EQ(r.res->carCurrentSpeed, 42.0f);
  EXPECT_TRUE(r.res->isShifting);
}

TEST(EngineSoundBridges, TheBikeBridgeReadsThePedalFromTheAxisAndHearsAGearChangeAsARelease) {
  BikeRig r;
  // The bridge took the gear the bike started in (reverse); pressing in first
  // is heard as a gear change: released with the shifting flag, then pressed.
  EXPECT_EQ(r.bridge->currentSavedGear, 0);
  r.Axis(1);
  EXPECT_FALSE(r.res->gasPedalPressing);
  EXPECT_TRUE(r.res->isShifting);
  r.Frames(int(r.bridge->waitAtShifting * kFps) + 1);
  EXPECT_EQ(r.bridge->currentSavedGear, 1);
  EXPECT_TRUE(r.res->gasPedalPressing);
  EXPECT_FALSE(r.res->isShifting);
  r.Axis(0);

  struct Step {
    float axis;
    bool pressed;
  };
  // At or above the sensitivity pressed, inside it released, at or below its
  // negative the pedal keeps what it was.
  const Step steps[] = {{0.5f, true},    {-0.5f, true}, {0.01f, true}, {0.005f, false},
                        {-0.01f, false}, {0.02f, true}, {0.0f, false}};
  for (const Step& s : steps) {
    r.Axis(s.axis);
    EXPECT_EQ(r.res->gasPedalPressing, s.pressed) << s.axis;
  }
  r.Axis(1);
  r.bike->currentGear = 2;
  r.Frames(1);
  EXPECT_FALSE(r.res->gasPedalPressing);
  EXPECT_TRUE(r.res->isShifting);
  r.Frames(int(r.bridge->waitAtShifting * kFps) + 1);
  EXPECT_EQ(r.bridge->currentSavedGear, 2);
  EXPECT_TRUE(r.res->gasPedalPressing);
  EXPECT_FALSE(r.res->isShifting);
}

TEST(EngineSoundBridges, TheHelmetViewSwapsTheEngineSoundsOncePerCameraChange) {
  CarRig r;
  auto* view = r.go->GetComponent<VehicleViewConfig>();
  GameObject* exterior = &r.go->transform().Find("EngineSound/ExteriorRES")->gameObject();
  GameObject* helmet = &r.go->transform().Find("EngineSound/HelmetRES")->gameObject();
  EXPECT_TRUE(exterior->activeSelf());
  EXPECT_FALSE(helmet->activeSelf());

  view->cameraIndex = 2;
  r.Frames(1);
  EXPECT_FALSE(exterior->activeSelf());
  EXPECT_TRUE(helmet->activeSelf());
  // Nothing is switched again while the view stays.
  exterior->SetActive(true);
  r.Frames(5);
  EXPECT_TRUE(exterior->activeSelf());
  EXPECT_TRUE(helmet->activeSelf());

  for (int other : {1, 3, 0}) {
    view->cameraIndex = other;
    r.Frames(1);
    EXPECT_TRUE(exterior->activeSelf()) << other;
    EXPECT_FALSE(helmet->activeSelf()) << other;
  }
}

}  // namespace
}  // namespace ronda
