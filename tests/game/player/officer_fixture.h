/*
 * Builds the small world that the officer tests start from. The constructor registers the
 * templates, lays the floor, creates the tagged camera with its follow and pinch components, and
 * adds the officer last so the camera can be aimed at him. Tests then script input through `in`,
 * advance time with Frames or Run, and read the results through the accessors.
 */
#pragma once
// The officer template on a flat floor with the scene's follow camera, for the
// officer tests. Input is scripted.
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/input/scripted_input.h"
#include "engine/kits/vehicle/vehicle_camera.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/render/camera.h"
#include "game/player/pinch_zoom_touch.h"
#include "game/player/player_animations.h"
#include "game/player/player_equipments.h"
#include "game/player/player_inputs.h"
#include "game/player/player_manager.h"
#include "game/player/player_movements.h"
#include "game/scenes/officer_template.h"
#include "tests/testkit/test_world.h"

namespace ronda::officer_test {

inline GameObject* Floor(World& w) {
  GameObject* floor = w.CreateGameObject("Floor");
  // The box is 1 high and centred at -0.5, so its top lies at y = 0, just below the officer's
  // default start at 0.05.
  floor->transform().SetPosition({0, -0.5f, 0});
  floor->AddComponent<BoxCollider>()->SetSize({400, 1, 400});
  return floor;
}

struct OfficerWorld {
  // The order of these three matters: `world` refers into tw, and `in` is fetched through `world`,
  // so each must be initialised after the one before.
  TestWorld tw;
  World& world = tw.world;
  ScriptedInput& in = world.Get<ScriptedInput>();
  GameObject* camObject = nullptr;
  VehicleCameraController* cam = nullptr;
  GameObject* officer = nullptr;

  explicit OfficerWorld(Vector3 at = {0, 0.05f, 0}) {
    RegisterOfficerTemplates();
    World::BuildScope scope(world);
    Floor(world);
    camObject = world.CreateGameObject("MainCamera");
    camObject->SetTag("MainCamera");
    camObject->AddComponent<Camera>();
    cam = camObject->AddComponent<VehicleCameraController>();
    camObject->AddComponent<PinchZoomTouch>();
    officer = BuildOfficer(world, at);
    cam->SetTarget(&officer->transform());
  }

  // The accessors look the component up on each call and dereference it, so it must be present on
  // the officer.
  PlayerManager& manager() const { return *officer->GetComponent<PlayerManager>(); }
  PlayerInputs& inputs() const { return *officer->GetComponent<PlayerInputs>(); }
  PlayerMovements& move() const { return *officer->GetComponent<PlayerMovements>(); }
  PlayerAnimations& anims() const { return *officer->GetComponent<PlayerAnimations>(); }
  PlayerEquipments& equip() const { return *officer->GetComponent<PlayerEquipments>(); }
  CharacterController& cc() const { return *officer->GetComponent<CharacterController>(); }
  Vector3 position() const { return officer->transform().position(); }
  void Frames(int n) { tw.Frames(n); }
  void Run(float seconds) { tw.Run(seconds); }
};

}  // namespace ronda::officer_test
