/*
 * Works out each frame where the camera stands relative to the lamp holder, and turns that into
 * one flare brightness and a body interpolation mode. The lamp blocks run in the order light bar,
 * brake, front, so a later lit block overwrites what an earlier one set. Nothing is updated until
 * both the camera and the vehicle's light component are found.
 */
#include "game/world/lens_flare_adjustment.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/physics/rigidbody.h"
#include "game/vehicles/vehicle_visual_effects.h"

namespace ronda {

namespace {
// Rounds halves to even, as the engine's rounding does.
float RoundEven(float v) { return std::nearbyint(v); }
}  // namespace

// With a multiplier of 4, distance 1 gives 4, held to 2; distance 8 gives 0.5; from distance 80 on
// the flare is dark.
float LensFlareAdjustment::ShownBrightness(float multiplier, float d) {
  // A camera at the holder (distance 0) sees the brightest glow, not a division by zero.
  float b = d > 0 ? multiplier / d : 2.0f;
  if (b <= 0.05f) return 0;
  return std::clamp(b, 0.05f, 2.0f);
}

void LensFlareAdjustment::OnEnable() {
  if (!cameraMain) cameraMain = world().FindWithTag("MainCamera");
  Transform* root = transform().root();
  if (!body && root) body = root->gameObject().GetComponent<Rigidbody>();
  if (!visualEffects && root)
    visualEffects = root->gameObject().GetComponent<VehicleVisualEffects>();
  SetFlaresOnOff(false);
  if (body) body->SetInterpolation(RigidbodyInterpolation::Interpolate);
}

void LensFlareAdjustment::SetInterpolation(bool extrapolate) {
  if (!body) return;
  auto want =
      extrapolate ? RigidbodyInterpolation::Extrapolate : RigidbodyInterpolation::Interpolate;
  // Update asks for a mode every frame, so the body is written only when the mode differs.
  if (body->interpolation() != want) body->SetInterpolation(want);
}

void LensFlareAdjustment::Update() {
  if (!visualEffects)  // the vehicle's light logic may be added after its lamps
    if (Transform* root = transform().root())
      visualEffects = root->gameObject().GetComponent<VehicleVisualEffects>();
  if (!cameraMain) cameraMain = world().FindWithTag("MainCamera");
  if (!cameraMain || !visualEffects) return;
  const Vector3 cam = cameraMain->transform().position();
  const Vector3 holder = transform().position();
  distance = RoundEven(Vec3::Distance(cam, holder));
  brightness = distance > 0 ? brightnessMultiplier / distance : 2.0f;
  const Vector3 d = holder - cam;
  const Vector3 fwd = transform().forward();
  angle = Vec3::Angle(d, fwd);
  // With forward along +z the cross product is +x, so a camera on the holder's -x side gets a
  // positive angle. An angle near 0 puts the camera behind the holder, one near 180 ahead of it.
  const float side = glm::dot(d, glm::cross(Vector3(0, 1, 0), fwd));
  sign = side > 0 ? 1.0f : side < 0 ? -1.0f : 0.0f;
  relativeAngle = RoundEven(sign * angle);
  const float shown = ShownBrightness(brightnessMultiplier, distance);
  const bool interior = visualEffects->CameraIndex() == 2;

  if (useSirinelight && visualEffects->SirineLightOn()) {
    if (interior) {
      SetBrightness(0);
      SetInterpolation(false);
    } else {
      if (relativeAngle > -90 && relativeAngle < 90)
        SetInterpolation(false);
      else if (std::fabs(relativeAngle) > 90 && std::fabs(relativeAngle) < 180)
        SetInterpolation(true);
      SetBrightness(shown);
      // Leaving here keeps the brake and front blocks from overwriting the light bar's result.
      return;
    }
  }
  if (useBacklight && visualEffects->BrakesLightOn()) {
    bool seen = relativeAngle > minLightAngle && relativeAngle < maxLightAngle && !interior;
    SetBrightness(seen ? shown : 0);
    SetInterpolation(false);
  }
  if (useFrontlight && (visualEffects->HeadlightOn() || visualEffects->WarningLightOn())) {
    // The window is mirrored to both sides: with limits 90 and 180, both 120 and -120 pass, while
    // 60 does not.
    bool seen = ((relativeAngle > -maxLightAngle && relativeAngle < -minLightAngle) ||
                 (relativeAngle > minLightAngle && relativeAngle < maxLightAngle)) &&
                !interior;
    SetBrightness(seen ? shown : 0);
    SetInterpolation(seen);
  }
}

}  // namespace ronda
