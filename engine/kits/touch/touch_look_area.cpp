/*
 * Collects one finger's drag and publishes it as look axes once per frame. OnDrag may run several
 * times between updates, so it adds into pending_, and Update sends the sum and clears it.
 * published_ remembers whether the axes were last set to something other than zero.
 */
#include "engine/kits/touch/touch_look_area.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"

namespace ronda {

void TouchLookArea::OnPointerDown(PointerEventData& e) {
  if (pointer_ == kNone) pointer_ = e.pointerId;
}

void TouchLookArea::OnPointerUp(PointerEventData& e) {
  if (e.pointerId == pointer_) pointer_ = kNone;
}

void TouchLookArea::OnDrag(PointerEventData& e) {
  if (e.pointerId != pointer_) return;
  // Canvas units, so a swipe across the screen looks as far on any resolution.
  float scale = 1;
  if (auto* rt = GetComponent<RectTransform>())
    if (Canvas* c = rt->rootCanvas()) scale = c->scaleFactor() > 0 ? c->scaleFactor() : 1;
  // At scale factor 2, 30 pixels add 15 units, which read 1.5 at the default sensitivity.
  pending_ += e.delta / scale;
}

void TouchLookArea::Update() {
  Vector2 v = pending_ * sensitivity;
  pending_ = {0, 0};
  // One zero goes out after the motion stops; later idle frames leave the axes alone.
  if (v == Vector2(0, 0) && !published_) return;
  Publish(v);
}

void TouchLookArea::OnDisable() {
  pointer_ = kNone;
  pending_ = {0, 0};
  if (published_) Publish({0, 0});
}

void TouchLookArea::Publish(const Vector2& v) {
  InputManager& in = world().Get<InputManager>();
  in.SetVirtualAxis(horizontalAxis, v.x);
  in.SetVirtualAxis(verticalAxis, v.y);
  published_ = v != Vector2(0, 0);
}

}  // namespace ronda
