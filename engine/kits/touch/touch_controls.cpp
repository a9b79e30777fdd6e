/*
 * Feeds joystick and button touches into the InputManager as virtual axes and buttons. Both
 * components remember the id of the pointer that pressed them and ignore other fingers while held.
 * The joystick turns a finger position into value_ in Follow and sends it out in Publish; the
 * button switches its names and its scale in Set. Disabling either one releases what it holds.
 */
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/kits/touch/touch_button.h"
#include "engine/kits/touch/touch_joystick.h"
#include "engine/ui/rect_transform.h"

namespace ronda {

void TouchJoystick::SetAxes(std::string horizontal, std::string vertical) {
  InputManager& in = world().Get<InputManager>();
  // Zero the old pair before the names change, or those axes would keep their last reading.
  if (isHeld()) {
    in.SetVirtualAxis(horizontal_, 0);
    in.SetVirtualAxis(vertical_, 0);
  }
  horizontal_ = std::move(horizontal);
  vertical_ = std::move(vertical);
  if (isHeld()) Publish();
}

void TouchJoystick::SetKnob(RectTransform* knob) { knob_ = knob; }

void TouchJoystick::OnPointerDown(PointerEventData& e) {
  if (isHeld()) return;  // a second finger does not take over
  pointer_ = e.pointerId;
  Follow(e.position);
}

void TouchJoystick::OnDrag(PointerEventData& e) {
  if (e.pointerId == pointer_) Follow(e.position);
}

void TouchJoystick::OnPointerUp(PointerEventData& e) {
  if (e.pointerId != pointer_) return;
  pointer_ = kNone;
  value_ = {0, 0};
  Publish();
}

void TouchJoystick::OnDisable() {
  if (!isHeld() && value_ == Vector2(0, 0)) return;
  pointer_ = kNone;
  value_ = {0, 0};
  Publish();
}

void TouchJoystick::Follow(const Vector2& screen) {
  auto* rt = GetComponent<RectTransform>();
  if (!rt) return;
  Vector2 local;
  if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(*rt, screen, local)) return;
  Rect r = rt->rect();
  Vector2 centre = r.center();
  // With range_ at 0.8, a rectangle 200 units wide has half.x = 80, so a finger 40 right of centre
  // reads 0.5.
  Vector2 half = r.size() * 0.5f * range_;
  Vector2 v{half.x > 0 ? (local.x - centre.x) / half.x : 0,
            half.y > 0 ? (local.y - centre.y) / half.y : 0};
  float len = glm::length(v);
  if (len > 1) v /= len;
  value_ = v;
  Publish();
}

void TouchJoystick::Publish() {
  float len = glm::length(value_);
  Vector2 out(0, 0);
  // The output grows from 0 at the dead zone's edge instead of jumping: with 0.1, a length of 0.5
  // becomes 0.4 / 0.9, about 0.44. The knob below follows the raw value_.
  if (len > deadZone_) out = value_ / len * ((len - deadZone_) / (1 - deadZone_));
  InputManager& in = world().Get<InputManager>();
  in.SetVirtualAxis(horizontal_, out.x);
  in.SetVirtualAxis(vertical_, out.y);
  if (knob_) {
    auto* rt = GetComponent<RectTransform>();
    Vector2 half = rt ? rt->rect().size() * 0.5f * range_ : Vector2(0);
    knob_->SetAnchoredPosition(value_ * half);
  }
}

void TouchButton::SetButtonName(std::string n) {
  if (held_ && !name_.empty()) world().Get<InputManager>().SetVirtualButton(name_, false);
  name_ = std::move(n);
  if (held_ && !name_.empty()) world().Get<InputManager>().SetVirtualButton(name_, true);
}

void TouchButton::OnPointerDown(PointerEventData& e) {
  if (held_) return;
  pointer_ = e.pointerId;
  Set(true);
}

void TouchButton::OnPointerUp(PointerEventData& e) {
  if (held_ && e.pointerId == pointer_) Set(false);
}

void TouchButton::OnDisable() {
  if (held_) Set(false);
}

void TouchButton::Set(bool held) {
  // A repeated press must not get past here: restScale_ would be read from the already shrunken
  // object.
  if (held == held_) return;
  held_ = held;
  if (!name_.empty()) world().Get<InputManager>().SetVirtualButton(name_, held);
  for (const std::string& n : also_) world().Get<InputManager>().SetVirtualButton(n, held);
  Transform& t = transform();
  if (held) {
    restScale_ = t.localScale();
    t.SetLocalScale(restScale_ * pressedScale_);
  } else {
    t.SetLocalScale(restScale_);
  }
}

}  // namespace ronda
