/*
 * Places the camera around, behind or on a target each frame. SetTarget copies the target's view
 * config into the controller's fields and picks the mode; LateUpdate handles the view key, then
 * runs the one update that fits the mode. Later config edits wait for the next SetTarget, except
 * cameraIndex, which view stepping and the follow view read from the config itself. Orbit around a
 * vehicle and the follow view share PullIn to stay in front of obstacles.
 */
#include "engine/kits/vehicle/vehicle_camera.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"

namespace ronda {

namespace {
VehicleViewConfig* ViewConfigOf(Transform* t) {
  if (!t) return nullptr;
  if (auto* c = t->gameObject().GetComponent<VehicleViewConfig>()) return c;
  return t->gameObject().GetComponentInParent<VehicleViewConfig>(true);
}
}  // namespace

// An index is not a Mode value: index 0 shows Orbit, whose enum value is 1, so a cast would pick
// the wrong view. Indices 1 and 3 share a mode, and UpdateFollow tells them apart by cameraIndex.
VehicleCameraController::Mode VehicleCameraController::ModeForIndex(int cameraIndex) {
  switch (cameraIndex) {
    case 1:
      return Mode::SmoothFollow;
    case 2:
      return Mode::Attach;
    case 3:
      return Mode::SmoothFollow;  // the far follow view
    default:
      return Mode::Orbit;
  }
}

void VehicleCameraController::SetTarget(Transform* t) {
  target_ = t ? &t->gameObject() : nullptr;
  VehicleViewConfig* cfg = ViewConfigOf(t);
  // Without a config, or with a null target, the previous settings and mode stay in force.
  if (!cfg) return;
  distance = cfg->viewDistance;
  offsetY = cfg->viewHeightOffset;
  minVerticalAngle = cfg->viewMinHeight;
  maxVerticalAngle = cfg->viewMaxHeight;
  orbitDamping = cfg->viewDamping;
  minDistance = cfg->viewMinDistance;
  maxDistance = cfg->viewMaxDistance;
  isPlayerOrbit = cfg->isPlayerView;
  attachTarget = cfg->driverView;
  targetOffset = cfg->targetOffset;
  mode_ = isPlayerOrbit ? Mode::Orbit : ModeForIndex(cfg->cameraIndex);
}

void VehicleCameraController::NextCameraView() {
  VehicleViewConfig* cfg = ViewConfigOf(target());
  if (!cfg || cfg->isPlayerView) return;
  cfg->cameraIndex = (cfg->cameraIndex + 1) % 4;
  mode_ = ModeForIndex(cfg->cameraIndex);
}

void VehicleCameraController::Start() {
  // Starts the smoothed distance at the configured one, so the first frames do not zoom in from
  // the default of 10.
  orbitDistance = distance;
  tempOffsetY = offsetY;
}

void VehicleCameraController::LateUpdate() {
  Transform* t = target();
  if (!t) return;
  float dt = Time::deltaTime();
  if (!isPlayerOrbit && (Input::GetKeyDown(KeyCode::C) || Input::GetButtonDown("ChangeCamera")))
    NextCameraView();
  switch (mode_) {
    case Mode::Orbit:
      UpdateOrbit(dt);
      break;
    case Mode::SmoothFollow:
      UpdateFollow(dt);
      break;
    case Mode::Attach:
      UpdateAttach();
      break;
  }
}

void VehicleCameraController::UpdateOrbit(float dt) {
  Transform& t = *target();
  const float lookX = Input::GetAxis(horizontalAxis), lookY = Input::GetAxis(verticalAxis);
  orbitYaw += lookX * horizontalSpeed;
  orbitPitch -= lookY * verticalSpeed;
  lookIdleTime = std::fabs(lookX) > 1e-3f || std::fabs(lookY) > 1e-3f ? 0.0f : lookIdleTime + dt;
  if (!isPlayerOrbit && swingBack && lookIdleTime > swingBackDelay) {
    // Behind the car after a turn, as driving games do; the faster it goes
    // the sooner, and a parked car keeps the view the player left.
    Vector3 heading = Vec3::ProjectOnPlane(t.forward(), Vec3::up);
    float speed = 0;
    if (Rigidbody* body = t.gameObject().GetComponentInParent<Rigidbody>())
      speed = Vec3::Magnitude(body->velocity());
    // A car pointing straight up or down has no usable heading. Speed has no sign here, so a
    // reversing car also gets the view behind it.
    if (Vec3::Magnitude(heading) > 1e-3f && speed > 0.5f) {
      // Yaw is measured from +z towards +x: a car heading along +x gives atan2(1, 0) = 90 degrees,
      // the yaw at which the camera looks the same way.
      float behind = std::atan2(heading.x, heading.z) * Mathf::Rad2Deg;
      // At 2.75 m/s and dt 0.02 this is 0.5 * 1.6 * 0.02 = 0.016 of the remaining angle per frame;
      // from 5.5 m/s on it is 0.032.
      float k = Mathf::Clamp01(speed / 5.5f) * swingBackRate * dt;
      orbitYaw = Mathf::LerpAngle(orbitYaw, behind, Mathf::Clamp01(k));
    }
  }
  distance -= touchZoomDistance * distanceSpeed;
  // Clamping the stored pitch keeps input from piling up past a limit, so reversing the look axis
  // responds at once.
  orbitPitch = Mathf::Clamp(orbitPitch, minVerticalAngle, maxVerticalAngle);

  if (!aiming) {
    distance = Mathf::Clamp(distance, minDistance, maxDistance);
    tempOffsetY = offsetY;
    rotationOffset = Vec3::zero;
  } else {
    distance = 1.5f;
    tempOffsetY = 1.8f;
    rotationOffset = aimRotationOffset;
  }
  orbitDistance = Mathf::Lerp(orbitDistance, distance, distanceDamping * dt);
  // The position below uses this smoothed rotation, not the wanted one, which keeps the look point
  // centred in the vehicle view while it turns.
  Quaternion rot = Quat::Slerp(transform().rotation(), Quat::Euler(orbitPitch, orbitYaw, 0),
                               Mathf::Clamp01(orbitDamping * dt));
  transform().SetRotation(rot);

  Vector3 look = t.position() + targetOffset + Vec3::up * tempOffsetY;
  if (isPlayerOrbit) {
    if (Input::GetButtonDown(aimButton)) aiming = !aiming;
    // The officer turns to where the camera looks; his walking follows.
    t.SetRotation(
        Quat::Slerp(t.rotation(), Quat::Euler(0, orbitYaw, 0), Mathf::Clamp01(orbitDamping * dt)));
    // The offset moves the position but not the rotation. Aiming with 8 degrees at distance 1.5
    // shifts the camera about 0.21 sideways, so the target leaves the centre.
    Vector3 back = (rot * Quat::Euler(rotationOffset)) * Vector3(0, 0, -orbitDistance);
    transform().SetPosition(look + back);
  } else {
    Vector3 wanted = look + rot * Vector3(0, 0, -orbitDistance);
    transform().SetPosition(cameraCollisions ? PullIn(look, wanted) : wanted);
  }
}

void VehicleCameraController::UpdateFollow(float dt) {
  Transform& t = *target();
  VehicleViewConfig* cfg = ViewConfigOf(&t);
  // The far view scales both offsets: 7 and 2.5 become 12.6 back and 4.5 up.
  float far = cfg && cfg->cameraIndex == 3 ? 1.8f : 1.0f;
  Vector3 heading = Vec3::ProjectOnPlane(t.forward(), Vec3::up);
  if (Vec3::Magnitude(heading) < 1e-3f) heading = Vec3::forward;
  heading = Vec3::Normalized(heading);
  Vector3 look = t.position() + targetOffset + Vec3::up * offsetY;
  Vector3 wanted =
      t.position() + targetOffset - heading * followDistance * far + Vec3::up * followHeight * far;
  Vector3 pos = Vec3::Lerp(transform().position(), wanted, followDamping * dt);
  // Pulls in the smoothed position, since easing towards a free spot can still pass through a
  // wall. The next frame eases on from the shortened position.
  if (cameraCollisions) pos = PullIn(look, pos);
  transform().SetPosition(pos);
  transform().LookAt(look);
}

void VehicleCameraController::UpdateAttach() {
  Transform& t = *target();
  if (attachTarget) {
    transform().SetPositionAndRotation(attachTarget->position(), attachTarget->rotation());
  } else {
    transform().SetPositionAndRotation(t.TransformPoint(Vector3(0, 1.2f, 0.2f)), t.rotation());
  }
}

Vector3 VehicleCameraController::PullIn(const Vector3& from, const Vector3& wanted) const {
  Vector3 d = wanted - from;
  float len = Vec3::Magnitude(d);
  // Also guards the division by len below.
  if (len < 1e-3f || !World::Current().Find<PhysicsWorld>()) return wanted;
  Transform* t = target();
  Rigidbody* own = t ? t->gameObject().GetComponentInParent<Rigidbody>() : nullptr;
  auto hits =
      Physics::RaycastAll(from, d / len, len, collisionLayers, QueryTriggerInteraction::Ignore);
  for (const RaycastHit& h : hits) {
    // The ray starts at the target, so its own body and child colliders would otherwise block the
    // view.
    if (own && h.rigidbody == own) continue;
    if (t && h.transform && h.transform->IsChildOf(*t)) continue;
    // A hit at 5 puts the camera at 4.7; one closer than the margin puts it on the look point.
    float keep = std::max(0.0f, h.distance - collisionMargin);
    return from + d / len * keep;
  }
  return wanted;
}

}  // namespace ronda
