/*
 * Decides each frame whether the aiming reticle is visible. A missing camera, officer or equipment
 * component hides it, while a missing movement component counts as being on foot.
 */
#include "game/player/crosshair.h"

#include "engine/core/game_object.h"
#include "engine/kits/vehicle/vehicle_camera.h"
#include "game/player/player_equipments.h"
#include "game/player/player_movements.h"

namespace ronda {

void Crosshair::LateUpdate() {
  if (!reticle) return;
  bool show = false;
  if (followCamera && officer && officer->activeInHierarchy()) {
    auto* equip = officer->GetComponent<PlayerEquipments>();
    auto* move = officer->GetComponent<PlayerMovements>();
    show = followCamera->aiming && followCamera->isPlayerOrbit && equip &&
           equip->EquipPistolHS9() && !(move && move->InsideCar());
  }
  // Switches the object only when the state changes.
  if (reticle->activeSelf() != show) reticle->SetActive(show);
}

}  // namespace ronda
