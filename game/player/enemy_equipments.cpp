/*
 * Flips the equipped flag at start and puts the pistol model under gunBase. The flag and weaponId
 * are set before the checks, so they hold even when the item, hand or template is missing and no
 * model appears.
 */
#include "game/player/enemy_equipments.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "game/core/database_manager.h"

namespace ronda {

void EnemyEquipments::Start() {
  equipPistolHS9 = !equipPistolHS9;
  weaponId = "WP-PISTOL-HS9";
  const WeaponObject* item =
      DatabaseManager::Instance ? DatabaseManager::Instance->GetWeaponByID(weaponId) : nullptr;
  if (!item || item->type != ItemType::Weapon || !gunBase || !world().HasTemplate(item->prefab))
    return;
  GameObject* gun =
      world().Instantiate(item->prefab, gunBase->position(), gunBase->rotation(), gunBase);
  if (!gun) return;
  gun->transform().SetLocalPosition(Vec3::zero);
  gun->transform().SetLocalRotation(Quat::identity);
}

}  // namespace ronda
