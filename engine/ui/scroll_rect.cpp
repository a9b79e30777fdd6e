/*
 * Drag and wheel input end in MoveContent, which clamps the offset against the viewport, shifts
 * the content's anchored position and reports the new normalized position to listeners. The
 * comparisons happen in the viewport's space, into which the content's corners are converted
 * first. SetNormalizedPosition works out an offset and sends it through the same clamp.
 */
#include "engine/ui/scroll_rect.h"

#include "engine/core/game_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"

namespace ronda {

RectTransform* ScrollRect::viewport() const {
  if (RectTransform* v = viewport_.get()) return v;
  return GetComponent<RectTransform>();
}

namespace {
// Content bounds in the viewport's space.
Rect ContentInViewport(const RectTransform& content, const RectTransform& view) {
  auto corners = content.GetWorldCorners();
  Vector2 lo(1e30f), hi(-1e30f);
  for (const Vector2& c : corners) {
    Vector2 p = view.CanvasToLocal(c);
    lo = glm::min(lo, p);
    hi = glm::max(hi, p);
  }
  return Rect::MinMax(lo.x, lo.y, hi.x, hi.y);
}
}  // namespace

void ScrollRect::MoveContent(const Vector2& delta) {
  RectTransform* c = content_.get();
  RectTransform* v = viewport();
  if (!c || !v) return;
  Vector2 d(horizontal ? delta.x : 0, vertical ? delta.y : 0);
  Rect view = v->rect();
  Rect bounds = ContentInViewport(*c, *v);
  // Keep the viewport covered: content larger than the view may not leave a gap,
  // smaller content stays pinned to the top-left.
  for (int axis = 0; axis < 2; ++axis) {
    float lo = bounds.min()[axis] + d[axis], hi = bounds.max()[axis] + d[axis];
    float vlo = view.min()[axis], vhi = view.max()[axis];
    // Content that fits ignores the requested offset and the axis flags: x goes to the left edge,
    // y to the top edge.
    if (hi - lo <= vhi - vlo) {
      d[axis] = axis == 0 ? vlo - bounds.min()[axis] : vhi - bounds.max()[axis];
    } else if (lo > vlo) {
      // With a view of 0..100, content at -20..200 and an offset of 50, lo becomes 30, so the
      // offset is cut to 20 and the edges meet.
      d[axis] -= lo - vlo;
    } else if (hi < vhi) {
      d[axis] += vhi - hi;
    }
  }
  if (d == Vector2(0)) return;
  c->SetAnchoredPosition(c->anchoredPosition() + d);
  onValueChanged.Invoke(normalizedPosition());
}

Vector2 ScrollRect::normalizedPosition() const {
  RectTransform* c = content_.get();
  RectTransform* v = viewport();
  if (!c || !v) return {0, 0};
  Rect view = v->rect();
  Rect b = ContentInViewport(*c, *v);
  Vector2 out;
  for (int axis = 0; axis < 2; ++axis) {
    // A view of 0..100 over content at -50..250 has a range of 200 and gives 50 / 200 = 0.25.
    float range = b.size()[axis] - view.size()[axis];
    out[axis] = range <= 0 ? 0 : Mathf::Clamp01((view.min()[axis] - b.min()[axis]) / range);
  }
  return out;
}

void ScrollRect::SetNormalizedPosition(const Vector2& p) {
  RectTransform* c = content_.get();
  RectTransform* v = viewport();
  if (!c || !v) return;
  Rect view = v->rect();
  Rect b = ContentInViewport(*c, *v);
  Vector2 d(0);
  for (int axis = 0; axis < 2; ++axis) {
    float range = b.size()[axis] - view.size()[axis];
    if (range <= 0) continue;
    float wantMin = view.min()[axis] - Mathf::Clamp01(p[axis]) * range;
    d[axis] = wantMin - b.min()[axis];
  }
  bool h = horizontal, vert = vertical;
  // MoveContent zeroes the offset on a switched-off axis, so both are on for this call. Listeners
  // of onValueChanged run before the flags are restored.
  horizontal = vertical = true;
  MoveContent(d);
  horizontal = h;
  vertical = vert;
}

void ScrollRect::OnBeginDrag(PointerEventData& e) {
  if (e.button == PointerEventData::InputButton::Left && isActiveAndEnabled()) dragging_ = true;
}

void ScrollRect::OnDrag(PointerEventData& e) {
  if (!dragging_ || !isActiveAndEnabled()) return;
  Canvas* root = content_ ? content_->rootCanvas() : nullptr;
  float scale = root ? root->scaleFactor() : 1.0f;
  // The pointer delta is divided by the canvas scale: 30 at scale 2 moves the content 15 units.
  MoveContent(e.delta / scale);
}

void ScrollRect::OnEndDrag(PointerEventData&) { dragging_ = false; }

void ScrollRect::OnScroll(PointerEventData&, const Vector2& delta) {
  if (!isActiveAndEnabled()) return;
  MoveContent(Vector2(-delta.x, -delta.y) * scrollSensitivity);
}

}  // namespace ronda
