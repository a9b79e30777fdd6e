#pragma once
// A checkpoint of a mission route: the player's car crossing it during a
// mission counts once (the volume switches itself off) and moves the guide on.
#include <functional>

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace ronda {

class GameObject;

class PathTrigger : public Component {
 public:
  /// Its volume; switched off once crossed, back on when the checkpoint is enabled.
  Ref<Component> boxCollider;
  /// The car that crossed it last.
  Ref<GameObject> path;

  /// Whether an object entering is the player's car carrying the route
  /// follower; the player's subsystem installs the real test. Unset, any
  /// "PlayerCar" counts.
  static inline std::function<bool(GameObject&)> carriesPlayerPath;

  /// True while the checkpoint still counts.
  bool Armed() const { return armed_; }
  void HandleTriggerEnter(GameObject& other);

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnTriggerEnter(Collider& other) override;

 private:
  bool armed_ = true;
};

}  // namespace ronda
