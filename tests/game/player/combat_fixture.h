#pragma once
// The officer with his pistol drawn on a flat floor, with the item database,
// the event hub, the mission controller and the scene's effect pool, and a
// camera placed by hand (the follow camera is off), for the shooting, enemy
// and hostage tests.
#include "engine/physics/physics.h"
#include "game/core/database_manager.h"
#include "game/core/event_system_manager.h"
#include "game/core/game_manager.h"
#include "game/player/enemy_health.h"
#include "game/player/muzzle_effect.h"
#include "game/player/object_poolings.h"
#include "game/player/player_health.h"
#include "game/player/player_shoots.h"
#include "game/player/shot_hit.h"
#include "game/scenes/combat_templates.h"
#include "tests/game/player/officer_fixture.h"

namespace ronda::officer_test {

struct CombatWorld : OfficerWorld {
  GameManager* gm = nullptr;
  ObjectPoolings* pool = nullptr;

  explicit CombatWorld(bool drawPistol = true) {
    RegisterCombatTemplates();
    {
      World::BuildScope scope(world);
      world.CreateGameObject("Database")->AddComponent<DatabaseManager>();
      world.CreateGameObject("EventSystem")->AddComponent<EventSystemManager>();
      gm = world.CreateGameObject("GameManager")->AddComponent<GameManager>();
      pool = world.CreateGameObject("Pool")->AddComponent<ObjectPoolings>();
      pool->objectLists = {kBulletEffect};
      pool->amountToBuffer = {3};
    }
    cam->SetEnabled(false);
    Frames(2);
    if (drawPistol) {
      in.Press("EquipPistolHS9");
      Frames(3);
    }
    // Past the weapon's first interval, so the first press may fire.
    Run(0.5f);
  }

  PlayerShoots& shoots() const { return *officer->GetComponent<PlayerShoots>(); }
  MuzzleEffect* muzzle() const { return officer->GetComponentInChildren<MuzzleEffect>(true); }
  /// The camera at `pos` looking along +z (level), and a few frames for the
  /// officer's arms to aim where it looks.
  void PlaceCamera(Vector3 pos, Quaternion rotation = Quat::identity) {
    camObject->transform().SetPositionAndRotation(pos, rotation);
    officer->transform().SetRotation(Quat::identity);
    Frames(3);
  }
  GameObject* Box(const std::string& name, Vector3 centre, Vector3 size,
                  const std::string& tag = {}) {
    World::BuildScope scope(world);
    GameObject* go = world.CreateGameObject(name);
    go->transform().SetPosition(centre);
    go->AddComponent<BoxCollider>()->SetSize(size);
    if (!tag.empty()) go->SetTag(tag);
    return go;
  }
  void Shoot() {
    in.Press("Shoot");
    Frames(2);
  }
  int FreeEffects() const { return pool->FreeCount(kBulletEffect); }
};

}  // namespace ronda::officer_test
