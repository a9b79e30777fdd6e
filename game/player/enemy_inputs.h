#pragma once
// An enemy's scripted behaviour: one of four timed patterns that set its
// movement and action flags, repeating while it is enabled (restarted from the
// first step on every enable). Walking translates the enemy in world axes at
// `speed`; enemies never path-find.
//   LOGIC_1 crouch, pop up and shoot, side-step (alternating sides)
//   LOGIC_2 crouch and pop up in place
//   LOGIC_3 strafe and shoot, reversing after each shot
//   LOGIC_4 advance and retreat along z, reversing after each shot
#include "engine/core/component.h"
#include "engine/core/routine.h"

namespace ronda {

enum class EnemyLogic { LOGIC_1 = 0, LOGIC_2 = 1, LOGIC_3 = 2, LOGIC_4 = 3 };

class EnemyInputs : public Component {
 public:
  float vertical = 0, horizontal = 0;
  bool jumping = false, shooting = false, crouching = false;
  EnemyLogic enemyLogic = EnemyLogic::LOGIC_1;
  bool useLogic = true;
  bool moveLeft = false;
  float crouchTime = 2, shootTime = 2, delayTime = 1, moveTime = 1;  // seconds
  float speed = 5;
  bool canMove = true;
  bool tempMove = false;  // true: the negative direction
  Vector3 move{0, 0, 0};

  float Vertical() const { return vertical; }
  float Horizontal() const { return horizontal; }
  bool Jumping() const { return jumping; }
  bool Shooting() const { return shooting; }
  bool Crouching() const { return crouching; }

  /// Manual control (not used by the patterns).
  void MoveLeftRight(bool isLeft, bool none);
  void MoveUpDown(bool isUp, bool none);
  void DoCrouching(bool crouch);
  void DoShooting(bool shoot);
  void DoJumping(bool jump);

 protected:
  void OnEnable() override;
  void Update() override;

 private:
  Routine Pattern();
  Routine MoveThenShoot(float& axis);
  void Stop() { vertical = horizontal = 0; }
};

}  // namespace ronda
