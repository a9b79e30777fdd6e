#pragma once
// An on-screen joystick: a finger pressed on its rectangle and dragged moves
// the knob and sets two virtual axes (by default "Horizontal" and "Vertical")
// to -1..1; releasing springs back to 0.
#include <string>

#include "engine/core/component.h"
#include "engine/ui/pointer_events.h"

namespace ronda {

class RectTransform;

class TouchJoystick : public Component,
                      public IPointerDownHandler,
                      public IPointerUpHandler,
                      public IInitializePotentialDragHandler,
                      public IDragHandler {
 public:
  const std::string& horizontalAxis() const { return horizontal_; }
  const std::string& verticalAxis() const { return vertical_; }
  void SetAxes(std::string horizontal, std::string vertical);
  /// The knob moved with the finger (optional); it stays inside the rectangle.
  void SetKnob(RectTransform* knob);
  /// Readings below this length count as 0; the rest is rescaled to 0..1.
  float deadZone() const { return deadZone_; }
  void SetDeadZone(float d) { deadZone_ = Mathf::Clamp(d, 0.0f, 0.95f); }
  /// How far the knob travels, as a fraction of half the rectangle's size.
  float range() const { return range_; }
  void SetRange(float r) { range_ = std::max(0.05f, r); }

  /// The current reading, x right and y up, length at most 1.
  Vector2 value() const { return value_; }
  bool isHeld() const { return pointer_ != kNone; }

  void OnPointerDown(PointerEventData& e) override;
  void OnPointerUp(PointerEventData& e) override;
  void OnInitializePotentialDrag(PointerEventData& e) override { e.useDragThreshold = false; }
  void OnDrag(PointerEventData& e) override;

 protected:
  void OnDisable() override;

 private:
  static constexpr int kNone = -1000000;
  void Follow(const Vector2& screen);
  void Publish();
  std::string horizontal_ = "Horizontal", vertical_ = "Vertical";
  RectTransform* knob_ = nullptr;
  float deadZone_ = 0.1f;
  float range_ = 0.8f;
  Vector2 value_{0, 0};
  int pointer_ = kNone;
};

}  // namespace ronda
