#pragma once
// The hostage of the criminal mission. She cowers under a "HELP" label until
// the on-foot officer reaches her with every criminal down; then the screen
// fades, she turns round, says "THANK_YOU", and a second later the mission
// controller learns she is free. Once per activation.
#include "engine/core/component.h"
#include "engine/core/routine.h"

namespace ronda {

class Animator;
class TextMesh;
class Transform;

class GirlKidsManager : public Component {
 public:
  Transform* helpTrans = nullptr;  // the label above her
  Transform* player = nullptr;     // the on-foot officer
  TextMesh* helpText = nullptr;
  Animator* animator = nullptr;
  bool gameWin = false;
  Quaternion startRot = Quat::identity;

  /// Whether the rescue routine has run to its end.
  bool rescued() const { return rescued_; }

 protected:
  void Awake() override;
  void OnEnable() override;
  void Update() override;
  void OnTriggerEnter(Collider& other) override;

 private:
  Routine Rescue();
  bool rescued_ = false;
};

}  // namespace ronda
