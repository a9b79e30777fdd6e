/*
 * Turns a circling finger into a steering axis and a visible wheel rotation. A press only records
 * the finger's direction; each drag adds the change since the last one to angle_, so the wheel
 * does not jump to the finger. Once let go, Update winds angle_ back to zero, and Publish passes
 * the new angle to the axis and the transform.
 */
#include "engine/kits/touch/touch_steering_wheel.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/ui/rect_transform.h"

namespace ronda {

bool TouchSteeringWheel::FingerAngle(const Vector2& screen, float& degrees) const {
  auto* rt = GetComponent<RectTransform>();
  if (!rt) return false;
  // The bounds of a turned square keep its centre.
  Vector2 d = screen - rt->GetScreenRect().center();
  if (glm::length(d) < 1.0f) return false;
  degrees = std::atan2(d.y, d.x) * Mathf::Rad2Deg;
  return true;
}

void TouchSteeringWheel::OnPointerDown(PointerEventData& e) {
  if (isHeld()) return;
  pointer_ = e.pointerId;
  hasFinger_ = FingerAngle(e.position, lastFinger_);
}

void TouchSteeringWheel::OnDrag(PointerEventData& e) {
  if (e.pointerId != pointer_) return;
  float a = 0;
  if (!FingerAngle(e.position, a)) return;
  if (hasFinger_) {
    // Counter-clockwise finger motion is a turn to the left.
    angle_ = Mathf::Clamp(angle_ - Mathf::DeltaAngle(lastFinger_, a), -maxAngle, maxAngle);
    Publish();
  }
  // Stored even when the clamp held the wheel, so turning back from full lock responds at once.
  lastFinger_ = a;
  hasFinger_ = true;
}

void TouchSteeringWheel::OnPointerUp(PointerEventData& e) {
  if (e.pointerId == pointer_) pointer_ = kNone;
}

void TouchSteeringWheel::Update() {
  if (isHeld() || angle_ == 0) return;
  float step = returnSpeed * Time::deltaTime();
  // At 360 degrees per second a 0.02 s frame takes off 7.2; the last part snaps to 0 instead of
  // overshooting.
  angle_ = std::abs(angle_) <= step ? 0 : angle_ - std::copysign(step, angle_);
  Publish();
}

void TouchSteeringWheel::OnDisable() {
  pointer_ = kNone;
  if (angle_ == 0) return;
  angle_ = 0;
  Publish();
}

void TouchSteeringWheel::Publish() {
  world().Get<InputManager>().SetVirtualAxis(axisName, value());
  transform().SetLocalEulerAngles({0, 0, -angle_});
}

}  // namespace ronda
