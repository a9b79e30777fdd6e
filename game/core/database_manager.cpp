/*
 * Fills the item tables and looks entries up by id. The tables come from Default() through a
 * member initialiser, so they are complete before Awake runs. Lookups scan the lists in order and
 * hand out pointers into the manager's own vectors.
 */
#include "game/core/database_manager.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"

namespace ronda {

ItemDatabaseObject ItemDatabaseObject::Default() {
  ItemDatabaseObject db;
  // The template path follows from the id, so "EQ-POLANTAS-HAT" becomes "Items/EQ-POLANTAS-HAT";
  // renaming an id therefore also moves its template.
  auto equip = [&](const char* id, const char* name, const char* description) {
    EquipObject e;
    e.id = id;
    e.name = name;
    e.description = description;
    e.prefab = std::string("Items/") + id;
    db.equipObjectLists.push_back(std::move(e));
  };
  equip("EQ-POLANTAS-HAT", "Polantas Hat", "Traffic police uniform hat");
  equip("EQ-POLANTAS-BELT", "Polantas Belt", "Traffic police uniform belt");
  equip("EQ-POLANTAS-VEST", "Polantas Vest", "Traffic police reflective vest");
  equip("EQ-POLANTAS-HELM", "Polantas Helmet", "Traffic police motorbike helmet");

  WeaponObject pistol;
  pistol.id = "WP-PISTOL-HS9";
  pistol.name = "HS-9";
  pistol.description = "Service pistol";
  pistol.prefab = "Items/WP-PISTOL-HS9";
  pistol.impactObject = "Effects/BulletImpact";
  pistol.fireRate = 4;
  pistol.damage = 25;
  pistol.soundClip = "Audios/pistol_shot";
  db.weaponObjectLists.push_back(std::move(pistol));
  return db;
}

void DatabaseManager::Awake() {
  // A duplicate must leave here, before it is marked persistent.
  if (!ClaimInstance()) return;
  DontDestroyOnLoad(&gameObject());
}

// The pointer aims into the vector, so adding or removing entries can leave it dangling.
const EquipObject* DatabaseManager::GetEquipByID(const std::string& id) const {
  for (const EquipObject& e : itemDatabase.equipObjectLists)
    if (e.id == id) return &e;
  return nullptr;
}

const WeaponObject* DatabaseManager::GetWeaponByID(const std::string& id) const {
  for (const WeaponObject& w : itemDatabase.weaponObjectLists)
    if (w.id == id) return &w;
  return nullptr;
}

}  // namespace ronda
