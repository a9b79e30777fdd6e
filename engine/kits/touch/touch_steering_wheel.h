#pragma once
// An on-screen steering wheel: a finger on it turns it about its centre, and
// the turn (up to maxAngle either way) sets a virtual axis ("Horizontal") from
// -1 (full left) to 1 (full right). Let go, it returns to straight ahead at
// returnSpeed degrees per second. The object's z rotation shows the turn.
#include <string>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/ui/pointer_events.h"

namespace ronda {

class TouchSteeringWheel : public Component,
                           public IPointerDownHandler,
                           public IPointerUpHandler,
                           public IInitializePotentialDragHandler,
                           public IDragHandler {
 public:
  std::string axisName = "Horizontal";
  /// Degrees of turn for a full reading.
  float maxAngle = 120;
  float returnSpeed = 360;

  /// Degrees, positive clockwise (steering right).
  float angle() const { return angle_; }
  float value() const { return maxAngle > 0 ? angle_ / maxAngle : 0; }
  bool isHeld() const { return pointer_ != kNone; }

  void OnPointerDown(PointerEventData& e) override;
  void OnPointerUp(PointerEventData& e) override;
  void OnInitializePotentialDrag(PointerEventData& e) override { e.useDragThreshold = false; }
  void OnDrag(PointerEventData& e) override;

 protected:
  void Update() override;
  void OnDisable() override;

 private:
  static constexpr int kNone = -1000000;
  /// Direction of the finger from the wheel's centre, degrees counter-clockwise; false at the
  /// centre.
  bool FingerAngle(const Vector2& screen, float& degrees) const;
  void Publish();
  float angle_ = 0;
  float lastFinger_ = 0;
  bool hasFinger_ = false;
  int pointer_ = kNone;
};

}  // namespace ronda
