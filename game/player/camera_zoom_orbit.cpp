/*
 * Orbits a camera rig around a target from accumulated yaw, pitch and distance. Update adds input
 * to the angles, clamps and damps, places the rig and calls Pinch last, so a pinch measured in one
 * frame changes the distance in the next. Without a target nothing moves, and a locked paint view
 * leaves the rig where it is.
 */
#include "game/player/camera_zoom_orbit.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "game/player/pinch_zoom_touch.h"

namespace ronda {

namespace {
// Maps 350 to -10; left as 350, a slight upward tilt would be clamped to the maximum pitch.
float Signed(float degrees) { return degrees > 180 ? degrees - 360 : degrees; }
}  // namespace

void CameraZoomOrbit::Awake() { current = this; }

// A newer rig may have replaced the pointer, so only its own entry is cleared.
void CameraZoomOrbit::OnDestroy() {
  if (current == this) current = nullptr;
}

void CameraZoomOrbit::Start() {
  mainCamera = GetComponentInChildren<Camera>(true);
  orbitD = distance;
  Vector3 e = transform().eulerAngles();
  orbitX = e.y;
  orbitY = Signed(e.x);
}

void CameraZoomOrbit::ChangeTarget(GameObject* go) {
  targetObject_ = go;
  // Setting seenTarget_ too keeps Update from treating this as an outside assignment.
  target = seenTarget_ = go ? &go->transform() : nullptr;
}

void CameraZoomOrbit::ResetCameraPosition(bool canPaint, bool moveRight) {
  if (mainCamera)
    mainCamera->transform().SetLocalPosition(moveRight ? Vector3(1, 0, 0) : Vec3::zero);
  SetCameraPaintable(canPaint);
}

void CameraZoomOrbit::SetCameraPaintable(bool canPaint) {
  isPaintable = canPaint;
  if (!canPaint) isLocked = false;
}

void CameraZoomOrbit::Update() {
  // The showroom swaps vehicles: a target that was destroyed is dropped.
  if (target != seenTarget_) {
    seenTarget_ = target;
    targetObject_ = target ? &target->gameObject() : nullptr;
  }
  // The raw target pointer cannot tell that its object is gone; the reference can.
  if (target && !targetObject_) target = seenTarget_ = nullptr;
  if (!target) return;
  float dt = Time::deltaTime();
  float lookX = Input::GetAxis(horizontalAxis), lookY = Input::GetAxis(verticalAxis);

  if (isPaintable) {
    if (isLocked) return;
    orbitY -= lookY * verticalSpeed;
    orbitX += lookX * horizontalSpeed;
    checkOrbitDir = false;
    lastOrbitX = orbitX;
  } else {
    orbitY -= lookY * verticalSpeed;
    if (Input::touchCount() > 0) {
      orbitX += lookX * horizontalSpeed;
      checkOrbitDir = false;
      lastOrbitX = orbitX;
    } else {
      if (!checkOrbitDir) {
        checkOrbitDir = true;
        dirOrbitX = -1;
      }
      // Replaces the pitch change made above, so without touches the pitch rests at angles.x.
      orbitY = angles.x;
      orbitX += horizontalSpeed * dirOrbitX * dt;
      tempOrbitX = orbitX;
    }
  }

  // The desktop's wheel zooms like a pinch step that does not linger.
  float wheel = Input::GetAxisRaw(scrollAxis);
  // With no pinch, one wheel step from 5 gives 5 - 0.4 = 4.6, which the default minimum raises to
  // 4.8.
  distance = Mathf::Clamp(distance - touchZoomDistance * distanceSpeed - wheel * wheelSpeed,
                          minDistance, maxDistance);
  orbitD = Mathf::Lerp(orbitD, distance, distanceDamping * dt);
  orbitY = Mathf::Clamp(orbitY, minVerticalAngle, maxVerticalAngle);

  Quaternion rot =
      Quat::Slerp(transform().rotation(), Quat::Euler(orbitY, orbitX, 0), orbitDamping * dt);
  transform().SetRotation(rot);
  // Uses the damped rotation for the offset as well, so the rig keeps facing the point above the
  // target while it catches up.
  transform().SetPosition(target->position() + Vec3::up * offsetY + rot * Vector3(0, 0, -orbitD));

  Pinch();
}

void CameraZoomOrbit::Pinch() {
  if (TouchesInside(touchpad) < 2) return;
  if (Input::touchCount() != 2) {
    wasZoomingLastFrame = false;
    return;
  }
  Vector2 a = Input::GetTouch(0).position, b = Input::GetTouch(1).position;
  // The first frame of a pinch only records positions, having no earlier pair to compare.
  // Spreading fingers give a positive change, which brings the camera closer.
  if (wasZoomingLastFrame) {
    newZoomDistance = glm::length(a - b);
    oldZoomDistance = glm::length(lastZoomPositions[0] - lastZoomPositions[1]);
    touchZoomDistance = newZoomDistance - oldZoomDistance;
  } else {
    wasZoomingLastFrame = true;
  }
  lastZoomPositions[0] = a;
  lastZoomPositions[1] = b;
}

}  // namespace ronda
