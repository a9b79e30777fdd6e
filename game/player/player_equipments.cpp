/*
 * Dresses and arms the officer by spawning item templates under three base transforms. Key presses
 * reach Update, which flips a flag and passes item ids to SetEquipByID or SetWeaponByID; these
 * look the item up, then either spawn it or clear the base. EquipHelmet works on the same pieces
 * when he gets on or off a motorbike, with equipPolantas telling it whether a uniform is on.
 */
#include "game/player/player_equipments.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "game/core/database_manager.h"
#include "game/player/player_inputs.h"
#include "game/player/player_manager.h"
#include "game/vehicles/vehicle_events.h"
#include "game/vehicles/vehicle_visual_effects.h"

namespace ronda {

namespace {

constexpr const char* kHat = "EQ-POLANTAS-HAT";
constexpr const char* kBelt = "EQ-POLANTAS-BELT";
constexpr const char* kVest = "EQ-POLANTAS-VEST";
constexpr const char* kHelmet = "EQ-POLANTAS-HELM";
constexpr const char* kPistol = "WP-PISTOL-HS9";

// Null means nothing was put on: no base, no template name, or a name the world does not know.
GameObject* Wear(World& world, const ItemObject& item, Transform* base) {
  if (!base || item.prefab.empty() || !world.HasTemplate(item.prefab)) return nullptr;
  GameObject* go = world.Instantiate(item.prefab, base->position(), base->rotation(), base);
  if (!go) return nullptr;
  go->transform().SetLocalPosition(Vec3::zero);
  go->transform().SetLocalRotation(Quat::identity);
  return go;
}

void DestroyChildren(Transform* base) {
  if (!base) return;
  // Walks a copy, because SetParent below takes each child out of the list being read.
  for (Transform* c : std::vector<Transform*>(base->children())) {
    // Gone from the hierarchy at once, so a piece put on in the same frame
    // is the only child left.
    GameObject& go = c->gameObject();
    go.transform().SetParent(nullptr, true);
    go.SetActive(false);
    Destroy(&go);
  }
}

}  // namespace

void PlayerEquipments::Awake() { playerManager = GetComponent<PlayerManager>(); }

void PlayerEquipments::SetEquipByID(const std::string& id, bool isEquip) {
  const EquipObject* item =
      DatabaseManager::Instance ? DatabaseManager::Instance->GetEquipByID(id) : nullptr;
  if (!item) return;
  // The id does not pick the piece to remove: any id found in the database clears the whole base.
  // Putting on never clears first, so a repeated call adds a second copy.
  if (!isEquip) {
    DestroyChildren(equipBase);
    return;
  }
  Wear(world(), *item, equipBase);
}

void PlayerEquipments::SetWeaponByID(const std::string& id, bool isEquip) {
  const WeaponObject* item =
      DatabaseManager::Instance ? DatabaseManager::Instance->GetWeaponByID(id) : nullptr;
  if (!item) return;
  if (!isEquip) {
    DestroyChildren(gunBase);
    return;
  }
  if (item->type == ItemType::Weapon) Wear(world(), *item, gunBase);
}

void PlayerEquipments::ToggleUniform() {
  equipPolantas = !equipPolantas;
  // When taking off, the first id already empties the base and the other two find nothing left.
  for (const char* id : {kHat, kBelt, kVest}) SetEquipByID(id, equipPolantas);
}

void PlayerEquipments::Update() {
  PlayerInputs* in = playerManager ? playerManager->Inputs() : nullptr;
  if (in && in->EquipPolantas()) ToggleUniform();
  if (in && in->EquipPistolHS9()) {
    equipPistolHS9 = !equipPistolHS9;
    // Stays set after the pistol is put away; equipPistolHS9 tells whether it is in the hand.
    weaponId = kPistol;
    SetWeaponByID(weaponId, equipPistolHS9);
  }
  // DestroyChildren detaches at once, so a uniform taken off by the key above already counts as 0
  // children here and is put back on in the same frame.
  if (usePolantasSet && equipBase && equipBase->childCount() == 0) ToggleUniform();
}

void PlayerEquipments::EquipHelmet(VehicleEvents* vehicle, bool enable) {
  VehicleVisualEffects* vfx = vehicle ? vehicle->VehicleEffects() : nullptr;
  if (!vfx || !vfx->isMotorbike) return;
  const EquipObject* item =
      DatabaseManager::Instance ? DatabaseManager::Instance->GetEquipByID(kHelmet) : nullptr;
  if (!item) return;
  // The helmet is spawned once and afterwards only shown or hidden. It has its own base, so
  // clearing the uniform does not touch it.
  GameObject* helmet = nullptr;
  if (helmBase && helmBase->childCount() > 0)
    helmet = &helmBase->GetChild(0)->gameObject();
  else
    helmet = Wear(world(), *item, helmBase);
  if (helmet) helmet->SetActive(enable);
  // Without the uniform only the helmet changes. With it, getting on turns hat, belt and vest into
  // belt and vest, and getting off adds the hat to those two.
  if (!equipPolantas) return;
  if (enable) {
    SetEquipByID(kHat, false);  // takes every piece off
    SetEquipByID(kBelt, true);
    SetEquipByID(kVest, true);
  } else {
    SetEquipByID(kHat, true);
  }
}

}  // namespace ronda
