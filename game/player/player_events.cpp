/*
 * Passes the enter/exit event on to the officer's movement, animation and equipment components,
 * each skipped if absent. The subscription lasts only while the component is enabled, so Add and
 * Remove have to stay a matching pair.
 */
#include "game/player/player_events.h"

#include "engine/core/game_object.h"
#include "game/core/event_system_manager.h"
#include "game/core/game_manager.h"
#include "game/player/player_animations.h"
#include "game/player/player_equipments.h"
#include "game/player/player_manager.h"
#include "game/player/player_movements.h"
#include "game/vehicles/vehicle_events.h"

namespace ronda {

void PlayerEvents::Awake() { playerManager = GetComponent<PlayerManager>(); }

void PlayerEvents::OnEnable() {
  EventSystemManager::onAnyPlayerEnterExitCar.Add(this, &PlayerEvents::OnAnyPlayerEnterExitCar);
}

void PlayerEvents::OnDisable() {
  EventSystemManager::onAnyPlayerEnterExitCar.Remove(this, &PlayerEvents::OnAnyPlayerEnterExitCar);
}

void PlayerEvents::OnAnyPlayerEnterExitCar(VehicleEvents* vehicle, bool enter) {
  if (playerManager) {
    if (PlayerMovements* m = playerManager->Movements()) m->EnterExitCar(vehicle, enter);
    if (PlayerAnimations* a = playerManager->Animations()) a->SetDrivePosition(vehicle, enter);
    if (PlayerEquipments* e = playerManager->Equipments()) e->EquipHelmet(vehicle, enter);
  }
  // Set on leaving as well as entering, so the vehicle he just left remains the one PlayerCulling
  // spares.
  if (GameManager::Instance && vehicle)
    GameManager::Instance->playerVehicle = &vehicle->gameObject();
}

void PlayerEvents::FakePlayerEnterExitCar(VehicleEvents* vehicle, bool enter) {
  if (!playerManager) return;
  if (PlayerAnimations* a = playerManager->Animations()) a->SetDrivePosition(vehicle, enter);
  if (PlayerEquipments* e = playerManager->Equipments()) {
    // Set directly, without spawning anything: EquipHelmet stops after the helmet when this flag
    // is off. With it on, entering a motorbike also puts on belt and vest.
    e->equipPolantas = true;
    e->EquipHelmet(vehicle, enter);
  }
}

}  // namespace ronda
