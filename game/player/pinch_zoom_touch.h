#pragma once
// Two-finger pinches inside a screen area zoom the follow camera while it
// orbits: the change of the finger span between frames becomes the camera's
// touchZoomDistance (spreading the fingers zooms in). The camera keeps the
// last step after the fingers lift.
#include "engine/core/component.h"
#include "engine/core/math.h"

namespace ronda {

class RectTransform;
class VehicleCameraController;

class PinchZoomTouch : public Component {
 public:
  /// Where pinches count; none: the whole screen.
  RectTransform* pinchZoomBound = nullptr;
  float oldDistance = 0, newDistance = 0, distance = 0;
  bool wasZoomingLastFrame = false;
  Vector2 lastZoomPositions[2] = {{0, 0}, {0, 0}};
  VehicleCameraController* vehicleCameraController = nullptr;

 protected:
  void Awake() override;
  void Update() override;
};

/// Touches (of the current frame) inside a screen rectangle; null: all of them.
int TouchesInside(const RectTransform* area);

}  // namespace ronda
