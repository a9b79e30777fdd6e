/*
 * Looks up the officer's sibling components once, in Awake, and keeps the pointers for the others
 * to share. Those users test each pointer before use, so keep that habit when adding one.
 */
#include "game/player/player_manager.h"

#include "engine/core/game_object.h"
#include "engine/physics/character_controller.h"
#include "engine/render/camera.h"
#include "game/player/player_animations.h"
#include "game/player/player_audio.h"
#include "game/player/player_equipments.h"
#include "game/player/player_inputs.h"
#include "game/player/player_movements.h"

namespace ronda {

void PlayerManager::Awake() {
  // Without a tagged camera mainCamera stays null, and PlayerHealth then neither turns its bar nor
  // checks the distance.
  if (GameObject* cam = GameObject::FindWithTag("MainCamera"))
    mainCamera = cam->GetComponent<Camera>();
  playerAudio = GetComponent<PlayerAudio>();
  playerInputs = GetComponent<PlayerInputs>();
  playerMovements = GetComponent<PlayerMovements>();
  playerEquipments = GetComponent<PlayerEquipments>();
  playerAnimations = GetComponent<PlayerAnimations>();
  playerController = GetComponent<CharacterController>();
}

}  // namespace ronda
