#pragma once
// The aiming reticle at the screen centre: the officer's shots go where the
// centre of the view points, so it shows while he aims with the pistol out
// (and never from a driver's seat). It takes no touches.
#include "engine/core/component.h"
#include "engine/core/object.h"

namespace ronda {

class GameObject;
class PlayerManager;
class VehicleCameraController;

class Crosshair : public Component {
 public:
  Ref<GameObject> reticle;
  VehicleCameraController* followCamera = nullptr;
  Ref<GameObject> officer;

  bool shown() const { return reticle && reticle->activeSelf(); }

 protected:
  void LateUpdate() override;
};

}  // namespace ronda
