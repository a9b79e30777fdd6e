#pragma once
// The garage camera rig: it orbits the selected vehicle, turning slowly by
// itself while nobody touches the screen; drags orbit and pinches zoom inside
// the touch pad. In skin painting the view can be locked.
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"

namespace ronda {

class Camera;
class GameObject;
class RectTransform;
class Transform;

class CameraZoomOrbit : public Component {
 public:
  static inline CameraZoomOrbit* current = nullptr;

  Transform* target = nullptr;
  RectTransform* touchpad = nullptr;
  float distance = 4.8f;
  float offsetY = 1.5f;
  float minVerticalAngle = 5, maxVerticalAngle = 80;
  /// Also the idle turn rate, degrees per second.
  float horizontalSpeed = 5, verticalSpeed = 2.5f;
  float orbitDamping = 4;
  float minDistance = 4.8f, maxDistance = 7;
  float distanceSpeed = 10, distanceDamping = 4;
  /// Distance change per mouse-wheel step (wheel up comes closer).
  float wheelSpeed = 0.4f;
  std::string scrollAxis = "Mouse ScrollWheel";
  std::string horizontalAxis = "Mouse X", verticalAxis = "Mouse Y";
  bool checkOrbitDir = false;
  float dirOrbitX = -1;
  bool isPaintable = false, isLocked = false;
  float orbitX = 0, orbitY = 0, orbitD = 0;
  float lastOrbitX = 1, tempOrbitX = 0;
  Camera* mainCamera = nullptr;
  /// x: the pitch held during the idle turn.
  Vector3 angles{15, 0, 0};
  float touchZoomDistance = 0, oldZoomDistance = 0, newZoomDistance = 0;
  bool wasZoomingLastFrame = false;
  Vector2 lastZoomPositions[2] = {{0, 0}, {0, 0}};

  void ChangeTarget(GameObject* go);
  /// The child camera moves aside (moveRight) for sticker editing.
  void ResetCameraPosition(bool canPaint, bool moveRight);
  /// Leaving painting also unlocks the view.
  void SetCameraPaintable(bool canPaint);
  void LockPaintable(bool locked) { isLocked = locked; }

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void Pinch();
  Ref<GameObject> targetObject_;
  Transform* seenTarget_ = nullptr;
};

}  // namespace ronda
