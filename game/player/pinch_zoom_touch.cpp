/*
 * Turns the changing distance between two fingers into a zoom step for the follow camera. Update
 * works only in orbit mode with at least two touches inside the area, and remembers both positions
 * from one frame to the next.
 */
#include "game/player/pinch_zoom_touch.h"

#include "engine/input/input.h"
#include "engine/kits/vehicle/vehicle_camera.h"
#include "engine/ui/rect_transform.h"

namespace ronda {

int TouchesInside(const RectTransform* area) {
  int n = 0;
  for (const Touch& t : Input::Get().touches())
    if (!area || RectTransformUtility::RectangleContainsScreenPoint(*area, t.position)) ++n;
  return n;
}

void PinchZoomTouch::Awake() { vehicleCameraController = GetComponent<VehicleCameraController>(); }

void PinchZoomTouch::Update() {
  if (!vehicleCameraController || !vehicleCameraController->IsOrbitMode()) return;
  if (TouchesInside(pinchZoomBound) <= 1) return;
  if (Input::touchCount() != 2) {
    wasZoomingLastFrame = false;
    return;
  }
  Vector2 a = Input::GetTouch(0).position, b = Input::GetTouch(1).position;
  // The first frame of a pinch only records positions, having no earlier span to compare. After
  // that a span growing from 100 to 130 gives a step of 30.
  if (wasZoomingLastFrame) {
    newDistance = glm::length(a - b);
    oldDistance = glm::length(lastZoomPositions[0] - lastZoomPositions[1]);
    distance = newDistance - oldDistance;
    vehicleCameraController->touchZoomDistance = distance;
  } else {
    wasZoomingLastFrame = true;
  }
  lastZoomPositions[0] = a;
  lastZoomPositions[1] = b;
}

}  // namespace ronda
