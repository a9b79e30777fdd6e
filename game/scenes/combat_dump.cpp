/*
 * Turns the state of a shoot-out into one JSON object for automation scripts.
 * RegisterCombatDumpSection hands Combat to the automation layer under the name "combat". Combat
 * reads the current world afresh on a call and keeps nothing between calls: enemies first, then
 * the officer, ragdolls, ammunition and the hostage. It only reads, so the game's components stay
 * as they were. Missing objects and managers give empty, null or default values instead of
 * stopping the dump.
 */
#include "game/scenes/combat_dump.h"

#include <nlohmann/json.hpp>

#include "engine/automation/automation.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/render/text_mesh.h"
#include "game/core/database_manager.h"
#include "game/core/game_manager.h"
#include "game/duty/girl_kids_manager.h"
#include "game/player/crosshair.h"
#include "game/player/enemy_health.h"
#include "game/player/enemy_inputs.h"
#include "game/player/object_poolings.h"
#include "game/player/player_equipments.h"
#include "game/player/player_health.h"
#include "game/player/player_shoots.h"
#include "game/player/ragdoll.h"
#include "game/player/shot_hit.h"

namespace ronda {

namespace {

// The returned text is both the "pattern" value of an enemy and its key in the "alive" table, so a
// new pattern must be added here and to the list that fills that table.
const char* LogicName(EnemyLogic l) {
  switch (l) {
    case EnemyLogic::LOGIC_1:
      return "LOGIC_1";
    case EnemyLogic::LOGIC_2:
      return "LOGIC_2";
    case EnemyLogic::LOGIC_3:
      return "LOGIC_3";
    case EnemyLogic::LOGIC_4:
      return "LOGIC_4";
  }
  return "";
}

// Built member by member (see dump_sections.cpp).
nlohmann::json Combat() {
  if (!World::HasCurrent()) return nullptr;
  World& w = World::Current();
  nlohmann::json j;
  nlohmann::json alive = nlohmann::json::object();
  // Filling in zeros first keeps the four keys present when no enemy uses a pattern, and gives the
  // count below a number to read back and raise.
  for (const char* n : {"LOGIC_1", "LOGIC_2", "LOGIC_3", "LOGIC_4"}) alive[n] = 0;
  nlohmann::json enemies = nlohmann::json::array();
  int total = 0;
  for (EnemyHealth* h : w.FindObjectsOfType<EnemyHealth>(true)) {
    auto* in = h->GetComponent<EnemyInputs>();
    // A criminal counts as up only while his object is active and he is not dead; one switched off
    // is still listed, with "alive" false.
    bool up = h->gameObject().activeInHierarchy() && !h->isDead();
    nlohmann::json e;
    e["name"] = h->gameObject().name();
    e["pattern"] = in ? LogicName(in->enemyLogic) : "";
    e["health"] = h->tempHealth;
    e["alive"] = up;
    e["active"] = h->gameObject().activeInHierarchy();
    Vector3 p = h->transform().position();
    e["position"] = {p.x, p.y, p.z};
    enemies.push_back(e);
    // The totals need a pattern as well, so an enemy without EnemyInputs appears in the list but
    // in neither count.
    if (up && in) {
      alive[LogicName(in->enemyLogic)] = alive[LogicName(in->enemyLogic)].get<int>() + 1;
      ++total;
    }
  }
  j["alive"] = alive;
  j["aliveTotal"] = total;
  j["enemies"] = enemies;

  nlohmann::json officer;
  GameObject* player = w.FindWithTag("Player");
  // The tag search comes first; the game manager's own reference steps in when it finds no
  // officer.
  if (!player && GameManager::Instance && GameManager::Instance->playerPolice)
    player = GameManager::Instance->playerPolice.get();
  if (player) {
    officer["active"] = player->activeInHierarchy();
    Vector3 p = player->transform().position();
    officer["position"] = {p.x, p.y, p.z};
    if (auto* h = player->GetComponent<PlayerHealth>()) {
      officer["health"] = h->tempHealth;
      officer["maxHealth"] = h->currHealth;
    }
    if (auto* e = player->GetComponent<PlayerEquipments>()) {
      officer["pistolOut"] = e->EquipPistolHS9();
      officer["weapon"] = e->WeaponId();
      officer["uniform"] = e->EquipPolantas();
    }
    if (auto* s = player->GetComponent<PlayerShoots>()) officer["shotsFired"] = s->shotsFired();
  }
  if (Crosshair* c = w.FindObjectOfType<Crosshair>()) officer["crosshair"] = c->shown();
  officer["dead"] = GameManager::Instance ? GameManager::Instance->isPlayerDead : false;
  j["officer"] = officer;
  // Fallen officer, criminals and pedestrians alike (each lasts 2 s).
  j["ragdolls"] = int(w.FindObjectsOfType<Ragdoll>().size());

  // The pistol never runs dry: its rate is the only limit.
  nlohmann::json ammo;
  const WeaponObject* pistol = DatabaseManager::Instance
                                   ? DatabaseManager::Instance->GetWeaponByID("WP-PISTOL-HS9")
                                   : nullptr;
  ammo["unlimited"] = true;
  ammo["fireRate"] = pistol ? pistol->fireRate : 0.0f;
  // Here -1 means there is no pool at all, while 0 means a pool with no effect free.
  ammo["impactEffectsFree"] =
      ObjectPoolings::Instance ? ObjectPoolings::Instance->FreeCount(kBulletEffect) : -1;
  j["ammunition"] = ammo;

  nlohmann::json hostage;
  if (GirlKidsManager* g = w.FindObjectOfType<GirlKidsManager>(true)) {
    hostage["active"] = g->gameObject().activeInHierarchy();
    // The finished rescue is tested first: gameWin without rescued reads "rescuing", both together
    // read "rescued".
    hostage["state"] = g->rescued() ? "rescued" : g->gameWin ? "rescuing" : "scared";
    hostage["text"] = g->helpText ? g->helpText->text() : "";
  }
  // With no hostage in the world this stays null, not an empty object.
  j["hostage"] = hostage;
  j["criminalWin"] = GameManager::Instance ? GameManager::Instance->isCriminalWin : false;
  return j;
}

}  // namespace

void RegisterCombatDumpSection() { Automation::RegisterDumpSection("combat", Combat); }

}  // namespace ronda
