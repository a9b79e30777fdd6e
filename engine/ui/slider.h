#pragma once
// A value between minValue and maxValue, set by code or by pressing and dragging.
#include "engine/core/event.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"

namespace ronda {

class RectTransform;

class Slider : public Selectable, public IInitializePotentialDragHandler, public IDragHandler {
 public:
  enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

  float minValue() const { return min_; }
  float maxValue() const { return max_; }
  void SetMinValue(float v);
  void SetMaxValue(float v);
  /// Values are rounded to whole numbers (halves to even).
  bool wholeNumbers() const { return whole_; }
  void SetWholeNumbers(bool v);
  float value() const { return value_; }
  /// Clamps (and rounds); raises onValueChanged when the value changed.
  void SetValue(float v);
  void SetValueWithoutNotify(float v);
  /// Value mapped to 0..1.
  float normalizedValue() const;
  void SetNormalizedValue(float t);
  Direction direction() const { return direction_; }
  void SetDirection(Direction d) {
    direction_ = d;
    UpdateVisuals();
  }

  /// The fill rectangle (anchored from the start edge to the value) and the handle.
  RectTransform* fillRect() const { return fillRect_.get(); }
  RectTransform* handleRect() const { return handleRect_.get(); }
  void SetFillRect(RectTransform* r) {
    fillRect_ = r;
    UpdateVisuals();
  }
  void SetHandleRect(RectTransform* r) {
    handleRect_ = r;
    UpdateVisuals();
  }

  Event<float> onValueChanged;

  void OnPointerDown(PointerEventData& e) override;
  void OnInitializePotentialDrag(PointerEventData& e) override { e.useDragThreshold = false; }
  void OnDrag(PointerEventData& e) override;

 private:
  void Set(float v, bool notify);
  float ClampValue(float v) const;
  void UpdateVisuals();
  void UpdateFromPointer(const PointerEventData& e);
  float min_ = 0, max_ = 1, value_ = 0;
  bool whole_ = false;
  Direction direction_ = Direction::LeftToRight;
  Ref<RectTransform> fillRect_, handleRect_;
};

}  // namespace ronda
