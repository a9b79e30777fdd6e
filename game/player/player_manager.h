#pragma once
// The officer's hub: every other officer component reaches its siblings
// through it. All of them sit on the one scene object tagged "Player".
#include "engine/core/component.h"

namespace ronda {

class Camera;
class CharacterController;
class PlayerAudio;
class PlayerInputs;
class PlayerMovements;
class PlayerEquipments;
class PlayerShoots;
class PlayerAnimations;

class PlayerManager : public Component {
 public:
  Camera* mainCamera = nullptr;
  PlayerAudio* playerAudio = nullptr;
  PlayerInputs* playerInputs = nullptr;
  PlayerMovements* playerMovements = nullptr;
  PlayerEquipments* playerEquipments = nullptr;
  /// The shooting component registers itself here (it is built with the weapons).
  PlayerShoots* playerShoots = nullptr;
  PlayerAnimations* playerAnimations = nullptr;
  CharacterController* playerController = nullptr;

  Camera* MainCamera() const { return mainCamera; }
  PlayerAudio* Audios() const { return playerAudio; }
  PlayerInputs* Inputs() const { return playerInputs; }
  PlayerMovements* Movements() const { return playerMovements; }
  PlayerEquipments* Equipments() const { return playerEquipments; }
  PlayerShoots* Shoots() const { return playerShoots; }
  PlayerAnimations* Animations() const { return playerAnimations; }
  CharacterController* PlayerController() const { return playerController; }
  void SetPlayerController(CharacterController* c) { playerController = c; }

 protected:
  void Awake() override;
};

}  // namespace ronda
