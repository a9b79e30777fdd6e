/*
 * Changes to the value, the bounds or the rounding go through Set, which clamps, stores, updates
 * the visuals and raises the event last, so listeners find the slider already up to date. Pointer
 * input becomes a 0..1 position along the slider's axis and joins the same path through
 * SetNormalizedValue.
 */
#include "engine/ui/slider.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"

namespace ronda {

float Slider::ClampValue(float v) const {
  // The minimum may be larger than the maximum, so the bounds are sorted before clamping.
  float lo = std::min(min_, max_), hi = std::max(min_, max_);
  v = Mathf::Clamp(v, lo, hi);
  // With bounds 0.5 to 2.5, a value of 0.5 rounds to 0 and is then lifted to 1, the lowest whole
  // number in range.
  if (whole_) v = std::nearbyint(v);
  // Rounding may step past a bound that is not whole itself.
  return Mathf::Clamp(v, whole_ ? std::ceil(lo) : lo, whole_ ? std::floor(hi) : hi);
}

void Slider::Set(float v, bool notify) {
  float nv = ClampValue(v);
  bool changed = nv != value_;
  value_ = nv;
  // Runs even when the value is unchanged, since a new bound moves the handle: value 1 goes from
  // the end to the middle when the maximum rises from 1 to 2.
  UpdateVisuals();
  if (changed && notify) onValueChanged.Invoke(value_);
}

void Slider::SetValue(float v) { Set(v, true); }
void Slider::SetValueWithoutNotify(float v) { Set(v, false); }
void Slider::SetMinValue(float v) {
  min_ = v;
  Set(value_, true);
}
void Slider::SetMaxValue(float v) {
  max_ = v;
  Set(value_, true);
}
void Slider::SetWholeNumbers(bool v) {
  whole_ = v;
  Set(value_, true);
}

float Slider::normalizedValue() const {
  if (min_ == max_) return 0;
  return Mathf::InverseLerp(min_, max_, value_);
}

void Slider::SetNormalizedValue(float t) {
  SetValue(Mathf::LerpUnclamped(min_, max_, Mathf::Clamp01(t)));
}

void Slider::UpdateVisuals() {
  int axis = (direction_ == Direction::LeftToRight || direction_ == Direction::RightToLeft) ? 0 : 1;
  bool reverse = direction_ == Direction::RightToLeft || direction_ == Direction::TopToBottom;
  float t = normalizedValue();
  if (RectTransform* fill = fillRect_.get()) {
    Vector2 amin = fill->anchorMin(), amax = fill->anchorMax();
    auto* img = fill->GetComponent<Image>();
    // A filled image is stretched over the whole axis and shows the value by its fill amount
    // instead of its anchors.
    if (img && img->type() == Image::Type::Filled) {
      img->SetFillAmount(t);
      amin[axis] = 0;
      amax[axis] = 1;
    } else if (reverse) {
      // At t = 0.25 a reversed fill spans 0.75 to 1.
      amin[axis] = 1 - t;
      amax[axis] = 1;
    } else {
      amin[axis] = 0;
      amax[axis] = t;
    }
    fill->SetAnchors(amin, amax);
  }
  if (RectTransform* handle = handleRect_.get()) {
    Vector2 amin = handle->anchorMin(), amax = handle->anchorMax();
    amin[axis] = amax[axis] = reverse ? 1 - t : t;
    handle->SetAnchors(amin, amax);
  }
}

void Slider::UpdateFromPointer(const PointerEventData& e) {
  RectTransform* area = nullptr;
  // The handle's anchors are relative to its parent, so measuring the pointer there puts the
  // handle under it.
  if (handleRect_) area = handleRect_->parentRect();
  if (!area && fillRect_) area = fillRect_->parentRect();
  if (!area) area = GetComponent<RectTransform>();
  if (!area) return;
  Vector2 local;
  if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(*area, e.position, local)) return;
  int axis = (direction_ == Direction::LeftToRight || direction_ == Direction::RightToLeft) ? 0 : 1;
  bool reverse = direction_ == Direction::RightToLeft || direction_ == Direction::TopToBottom;
  Rect r = area->rect();
  float size = r.size()[axis];
  if (size <= 0) return;
  // In an area starting at -100 with size 200, a local position of 50 gives 0.75, or 0.25 when
  // reversed.
  float t = Mathf::Clamp01((local[axis] - r.min()[axis]) / size);
  SetNormalizedValue(reverse ? 1 - t : t);
}

void Slider::OnPointerDown(PointerEventData& e) {
  Selectable::OnPointerDown(e);
  if (e.button == PointerEventData::InputButton::Left && IsInteractable()) UpdateFromPointer(e);
}

void Slider::OnDrag(PointerEventData& e) {
  if (e.button == PointerEventData::InputButton::Left && isActiveAndEnabled() && IsInteractable())
    UpdateFromPointer(e);
}

}  // namespace ronda
