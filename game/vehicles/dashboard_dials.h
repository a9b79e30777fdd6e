#pragma once
// The cockpit's speedometer and rev counter: each needle turns about its
// local z from `startAngle` (at zero) through `sweep` degrees (at the dial's
// top value) as the vehicle's speed and engine speed change.
#include "engine/core/component.h"

namespace ronda {

class Transform;
class VehicleController;

class DashboardDials : public Component {
 public:
  Transform* speedNeedle = nullptr;
  Transform* rpmNeedle = nullptr;
  VehicleController* vehicle = nullptr;  // on the same object when unset
  float maxKmh = 200;
  float maxRpm = 8000;
  float startAngle = 120, sweep = -240;  // clockwise from lower left to lower right

  /// The needle angle for `value` on a dial reading 0..`top`.
  static float NeedleAngle(float value, float top, float startAngle, float sweep);

 protected:
  void LateUpdate() override;
};

}  // namespace ronda
