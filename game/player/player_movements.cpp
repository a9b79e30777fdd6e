/*
 * Moves the officer on foot and keeps him in the seat of a vehicle. Update takes the jump press
 * and follows the seat; FixedUpdate combines direction, smoothed speed and jumpVelocity into one
 * Move. EnterExitCar switches between the two modes through insideCar and retargets the camera.
 * The character controller goes off at once on entering but comes back only after a delay on
 * leaving.
 */
#include "game/player/player_movements.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/kits/vehicle/vehicle_camera.h"
#include "engine/physics/character_controller.h"
#include "game/player/player_inputs.h"
#include "game/player/player_manager.h"
#include "game/vehicles/vehicle_events.h"
#include "game/vehicles/vehicle_visual_effects.h"

namespace ronda {

void PlayerMovements::Awake() {
  characterController = GetComponent<CharacterController>();
  playerManager = GetComponent<PlayerManager>();
  vehicleCameraController = world().FindObjectOfType<VehicleCameraController>();
}

// The stored seat pointer is handed out only while driveCarOwner_, the object it belongs to, still
// tests true.
Transform* PlayerMovements::driveCarPos() const { return driveCarOwner_ ? driveCarPos_ : nullptr; }

bool PlayerMovements::Grounded() const {
  return !(characterController && characterController->isGrounded());
}

void PlayerMovements::Update() {
  // The jump is read here because the press lasts a single frame, which a fixed step could miss.
  // The launch speed is the square root of 2 * height * gravity: a height of 1 with gravity 9.81
  // gives about 4.43.
  PlayerInputs* in = playerManager ? playerManager->Inputs() : nullptr;
  if (characterController && characterController->isGrounded() && in && in->Jumping())
    jumpVelocity = std::sqrt(jumpHeight * 2.0f * gravity);
  // He is not parented to the vehicle, so the seat's pose is copied every frame.
  if (insideCar)
    if (Transform* seat = driveCarPos())
      transform().SetPositionAndRotation(seat->position(), seat->rotation());
}

void PlayerMovements::FixedUpdate() {
  if (insideCar) return;
  PlayerInputs* in = playerManager ? playerManager->Inputs() : nullptr;
  float dt = Time::deltaTime();
  direction =
      in ? Vector2(Quantise(in->HorizontalRaw()), Quantise(in->VerticalRaw())) : Vector2(0, 0);
  // Keeps diagonals from being faster: (1, 1) becomes about (0.71, 0.71), while shorter input is
  // left as it is.
  if (glm::dot(direction, direction) > 1.0f) direction = glm::normalize(direction);
  desiredMove = transform().forward() * direction.y + transform().right() * direction.x;
  tempSpeed = speed;
  // Halves only the target; the smoothing below eases into and out of the crouching speed.
  if (in && in->Crouching()) tempSpeed *= 0.5f;
  moveSmoothSpeed =
      Mathf::SmoothDamp(moveSmoothSpeed, tempSpeed, moveSmoothVelocity, moveSmoothTime, dt);
  // Falls on without a floor: the controller's collision holds him on the
  // ground and the next jump replaces the value.
  jumpVelocity -= gravity * dt;
  if (characterController)
    characterController->Move((desiredMove * moveSmoothSpeed + Vec3::up * jumpVelocity) * dt);
}

void PlayerMovements::EnterExitCar(VehicleEvents* vehicle, bool isEnter) {
  VehicleVisualEffects* vfx = vehicle ? vehicle->VehicleEffects() : nullptr;
  if (isEnter) {
    insideCar = true;
    // A vehicle without a seat transform still sets insideCar, so he stops walking but stays where
    // he is.
    driveCarPos_ = vfx ? vfx->driveCarTrans : nullptr;
    driveCarOwner_ = driveCarPos_ ? &driveCarPos_->gameObject() : nullptr;
    if (vehicleCameraController && vehicle)
      vehicleCameraController->SetTarget(vehicle->transform().root());
    // A re-enable still pending from a quick exit must not switch the
    // controller on while he sits in the car.
    if (enableRoutine_) StopRoutine(enableRoutine_);
    enableRoutine_ = {};
    if (characterController) characterController->SetEnabled(false);
    return;
  }
  driveCarPos_ = nullptr;
  driveCarOwner_ = nullptr;
  insideCar = false;
  // Placed while the controller is still off from entering. Without an exit point he stays at his
  // last seated pose.
  if (vfx && vfx->enterCarTrans)
    transform().SetPositionAndRotation(vfx->enterCarTrans->position(),
                                       vfx->enterCarTrans->rotation());
  if (vehicleCameraController) vehicleCameraController->SetTarget(&transform());
  // A second exit during the wait starts the delay again, leaving one routine pending.
  if (enableRoutine_) StopRoutine(enableRoutine_);
  enableRoutine_ = StartRoutine(EnableAfterExit());
}

Routine PlayerMovements::EnableAfterExit() {
  co_await WaitForSeconds{kExitGhostSeconds};
  // Cleared before finishing, so EnterExitCar does not try to stop a routine that has already run.
  enableRoutine_ = {};
  EnableCharacterController();
}

void PlayerMovements::EnableCharacterController() {
  if (characterController) characterController->SetEnabled(true);
}

}  // namespace ronda
