#pragma once
// The lens flares of one lamp group of a vehicle, dimmed by the camera's
// distance (`brightnessMultiplier` / distance) and shown only within the
// group's angle seen from the camera: brake lamps from behind, headlamps from
// ahead, the light bar from anywhere but the interior view (camera index 2).
// It also sets the vehicle body's interpolation mode: extrapolate while the
// camera looks at lit headlamps or a light bar from behind, else interpolate.
// Switching (on/off, left/right, one brightness) is the plain flare set's.
#include "game/vehicles/vehicle_fx_links.h"

namespace ronda {

class GameObject;
class Rigidbody;
class VehicleVisualEffects;

class LensFlareAdjustment : public VehicleFlareSet {
 public:
  bool useFrontlight = false, useBacklight = false, useSirinelight = false;
  float brightnessMultiplier = 4;
  float minLightAngle = -90, maxLightAngle = 90;
  GameObject* cameraMain = nullptr;
  VehicleVisualEffects* visualEffects = nullptr;
  Rigidbody* body = nullptr;
  float relativeAngle = 0, distance = 0, brightness = 0, angle = 0, sign = 0;

  /// The brightness shown for a camera at `distance` (already rounded).
  static float ShownBrightness(float multiplier, float distance);

 protected:
  void OnEnable() override;
  void Update() override;

 private:
  void SetInterpolation(bool extrapolate);
};

}  // namespace ronda
