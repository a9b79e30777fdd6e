/*
 * Drives an enemy by timed patterns. Enabling the component starts Pattern, a routine that loops
 * without end and writes the axes, canMove and the crouching and shooting flags between waits;
 * Update turns the axes into a step in each frame that canMove allows. The manual setters write
 * the same fields, so a running pattern overwrites what they set when it reaches its next step.
 */
#include "game/player/enemy_inputs.h"

#include "engine/core/transform.h"
#include "engine/core/world.h"

namespace ronda {

void EnemyInputs::MoveLeftRight(bool isLeft, bool none) {
  vertical = 0;
  if (none) {
    horizontal = 0;
    return;
  }
  horizontal = isLeft ? -1.0f : 1.0f;
  canMove = true;
}

void EnemyInputs::MoveUpDown(bool isUp, bool none) {
  if (none) {
    Stop();
    return;
  }
  horizontal = 0;
  // Up is -1 because Update copies vertical into the z component: up walks toward negative z.
  vertical = isUp ? -1.0f : 1.0f;
  canMove = true;
}

void EnemyInputs::DoCrouching(bool crouch) {
  canMove = false;
  crouching = crouch;
}

void EnemyInputs::DoShooting(bool shoot) { shooting = shoot; }

void EnemyInputs::DoJumping(bool jump) {
  canMove = false;
  jumping = jump;
}

void EnemyInputs::OnEnable() {
  if (useLogic) StartRoutine(Pattern());
}

// The strafer and the advancer: one leg along `axis` (the other axis at
// rest), shoot standing, pause; the next leg goes the other way.
Routine EnemyInputs::MoveThenShoot(float& axis) {
  // Both axes are cleared because the reference covers only one. It refers to a member of this
  // component, so it stays valid across the waits.
  Stop();
  axis = tempMove ? -1.0f : 1.0f;
  canMove = true;
  shooting = false;
  co_await WaitForSeconds(moveTime);
  Stop();
  shooting = true;
  tempMove = !tempMove;
  co_await WaitForSeconds(shootTime);
  shooting = false;
  co_await WaitForSeconds(delayTime);
}

Routine EnemyInputs::Pattern() {
  // Seeded outside the loop: every enable starts from the same side, while the flips below carry
  // over from round to round.
  tempMove = moveLeft;
  while (true) {
    // The pattern is read again each round, so a change takes effect once the current round ends.
    // Each case has to wait somewhere, or the loop would never hand back control.
    switch (enemyLogic) {
      case EnemyLogic::LOGIC_1:
        canMove = false;
        crouching = true;
        co_await WaitForSeconds(crouchTime);
        crouching = false;
        shooting = true;
        co_await WaitForSeconds(shootTime);
        shooting = false;
        tempMove = !tempMove;
        vertical = 0;
        horizontal = tempMove ? -1.0f : 1.0f;
        canMove = true;
        co_await WaitForSeconds(moveTime);
        Stop();
        co_await WaitForSeconds(delayTime);
        break;
      case EnemyLogic::LOGIC_2:
        canMove = false;
        crouching = true;
        co_await WaitForSeconds(crouchTime);
        crouching = false;
        shooting = true;
        co_await WaitForSeconds(shootTime);
        shooting = false;
        co_await WaitForSeconds(delayTime);
        break;
      case EnemyLogic::LOGIC_3:
        co_await MoveThenShoot(horizontal);
        break;
      case EnemyLogic::LOGIC_4:
        co_await MoveThenShoot(vertical);
        break;
    }
  }
}

void EnemyInputs::Update() {
  if (!canMove) return;
  move = Vector3(horizontal, 0, vertical);
  // A zero vector has no direction to normalize. Normalizing keeps diagonals from being faster:
  // (1, 0, 1) at speed 5 over 0.02 s still moves 0.1 units.
  if (glm::dot(move, move) > 0) {
    move = Vec3::Normalized(move) * speed * Time::deltaTime();
    transform().Translate(move, true);
  }
}

}  // namespace ronda
