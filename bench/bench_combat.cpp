// One frame of the firefight at the criminals' hideout: the four criminals
// all standing and firing every frame, the officer pressing the trigger, the
// impact effects, bullet holes and muzzle flashes, physics, animation and IK.
#include <benchmark/benchmark.h>

#include "bench/bench_world.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/input/scripted_input.h"
#include "engine/kits/vehicle/vehicle_camera.h"
#include "engine/physics/collider.h"
#include "engine/render/camera.h"
#include "game/core/database_manager.h"
#include "game/core/event_system_manager.h"
#include "game/core/game_manager.h"
#include "game/duty/trigger_mission.h"
#include "game/player/enemy_inputs.h"
#include "game/player/enemy_shoots.h"
#include "game/player/player_health.h"
#include "game/player/player_shoots.h"
#include "game/scenes/city_hideout.h"
#include "game/scenes/officer_template.h"
#include "game/scenes/world_kit.h"

namespace ronda {
namespace {

// Builds the scene and brings the fight to full swing in its constructor, so a benchmark that
// creates one before its timed loop measures only the running fight.
struct Firefight : BenchWorld {
  GameObject* officer = nullptr;
  std::vector<EnemyShoots*> shooters;

  Firefight() {
    RegisterOfficerTemplates();
    {
      // The braces close the build scope before the first frames are stepped, so the whole scene
      // is in place by then.
      World::BuildScope scope(world);
      world.CreateGameObject("Database")->AddComponent<DatabaseManager>();
      world.CreateGameObject("EventSystem")->AddComponent<EventSystemManager>();
      auto* gm = world.CreateGameObject("GameManager")->AddComponent<GameManager>();
      gm->vehicleMax = 4;
      GameObject* floor = world.CreateGameObject("Floor");
      // The slab is 1 high and centred at -0.5, so its top lies at y = 0. It spans x 30 to 110 and
      // z 75 to 155, which takes in both the officer and the trigger.
      floor->transform().SetPosition({70, -0.5f, 115});
      floor->AddComponent<BoxCollider>()->SetSize({80, 1, 80});
      GameObject* cam = world.CreateGameObject("MainCamera");
      cam->SetTag("MainCamera");
      cam->AddComponent<Camera>();
      auto* follow = cam->AddComponent<VehicleCameraController>();
      officer = BuildOfficer(world, {72, 0.05f, 115});
      follow->SetTarget(&officer->transform());
      // A criminal trigger whose props are out, as while its mission runs.
      GameObject* trigger = world.CreateGameObject("TriggerCriminal");
      trigger->transform().SetPosition({70, 0, 96});
      auto* tm = trigger->AddComponent<TriggerMission>();
      tm->container = world.CreateGameObject("Container", &trigger->transform());
      WorldKit k(world);
      BuildCityHideout(k, tm, officer);
    }
    world.StepFrames(2);
    officer->GetComponent<PlayerHealth>()->tempHealth = 1 << 30;  // he must stand the whole run
    // The frames stepped after the press keep drawing the pistol in the set-up, out of the timed
    // loop.
    world.Get<ScriptedInput>().Press("EquipPistolHS9");
    world.StepFrames(3);
    for (EnemyShoots* s : world.FindObjectsOfType<EnemyShoots>()) {
      auto* in = s->GetComponent<EnemyInputs>();
      // The order matters: the object is switched off and on with useLogic already false, and the
      // shooting state and fire rate are set afterwards, so nothing the switch resets can undo
      // them.
      in->useLogic = false;
      s->gameObject().SetActive(false);
      s->gameObject().SetActive(true);
      in->DoShooting(true);
      s->fireRate = 60;  // every frame
      shooters.push_back(s);
    }
    world.StepFrames(3);
  }
};

void BM_Combat_Frame(benchmark::State& state) {
  Firefight f;
  ScriptedInput& in = f.world.Get<ScriptedInput>();
  int frame = 0;
  for (auto _ : state) {
    // Presses on frames 2, 4, 6 and so on, leaving a frame without a new press between two pulls
    // of the trigger.
    if (++frame % 2 == 0) in.Press("Shoot");
    f.world.Step(1.0f / 30.0f);
  }
  // Summed over all shooters, so four criminals firing once a frame give a figure of about 4 per
  // frame.
  int enemyShots = 0;
  for (EnemyShoots* s : f.shooters) enemyShots += s->shotsFired();
  state.counters["enemyShotsPerFrame"] = double(enemyShots) / double(frame);
  state.counters["officerShots"] = f.officer->GetComponent<PlayerShoots>()->shotsFired();
  // Marks the run as failed when the scene was not the one described, so that a quiet hideout
  // cannot pass for a fast frame.
  if (f.shooters.size() != 4 || enemyShots == 0) state.SkipWithError("the criminals did not fire");
}
BENCHMARK(BM_Combat_Frame)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace ronda

BENCHMARK_MAIN();
