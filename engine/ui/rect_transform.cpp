/*
 * Computes where UI elements lie from their anchors, pivot, anchored position and size delta.
 * Geometry is derived from the parent chain at each query, so a change to one element shows in its
 * descendants at the next call. Each element has a 2D matrix from its own space into its parent's,
 * and these multiply up to canvas space; screen pixels come last, through the canvas. The
 * component lookup and the parent's RectTransform are cached, and const calls refill them when
 * their keys no longer match.
 */
#include "engine/ui/rect_transform.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"
#include "engine/ui/layout.h"

namespace ronda {

// Relies on TextAnchor listing its values row by row: MiddleRight is 5, so 5 % 3 = 2 gives 1 here
// and 5 / 3 = 1 gives 0.5 below.
float HorizontalFraction(TextAnchor a) { return float(int(a) % 3) * 0.5f; }
// The row of the 3 x 3 anchor grid.
float VerticalFractionFromTop(TextAnchor a) { return float(int(a) / 3) * 0.5f; }

// Moves the lower-left corner and leaves the upper-right one in place. With pivot 0.5, size delta
// 100 and position 0, changing the offset from -50 to -30 gives size delta 80 and position 10, so
// offsetMax stays 50.
void RectTransform::SetOffsetMin(const Vector2& v) {
  Vector2 offset = v - offsetMin();
  sizeDelta_ -= offset;
  anchoredPosition_ += offset * (Vector2(1) - pivot_);
}

void RectTransform::SetOffsetMax(const Vector2& v) {
  Vector2 offset = v - offsetMax();
  sizeDelta_ += offset;
  anchoredPosition_ += offset * pivot_;
}

void RectTransform::SetSizeWithCurrentAnchors(int axis, float size) {
  float parentSize = 0;
  if (RectTransform* p = parentRect()) parentSize = p->rect().size()[axis];
  // With anchors 0 and 1 in a parent 400 wide, a size of 300 stores -100. This fits the parent's
  // present size; with such anchors the element still stretches when the parent changes later.
  sizeDelta_[axis] = size - parentSize * (anchorMax_[axis] - anchorMin_[axis]);
}

void RectTransform::SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size) {
  int axis = (edge == Edge::Top || edge == Edge::Bottom) ? 1 : 0;
  bool fromEnd = edge == Edge::Top || edge == Edge::Right;
  float a = fromEnd ? 1.0f : 0.0f;
  anchorMin_[axis] = a;
  anchorMax_[axis] = a;
  sizeDelta_[axis] = size;
  // y runs upwards, so an inset from the top or right is negative: Top with inset 10, size 50 and
  // pivot 0.5 gives -35, which puts the upper edge at -10.
  anchoredPosition_[axis] =
      fromEnd ? -inset - size * (1 - pivot_[axis]) : inset + size * pivot_[axis];
}

Vector3 RectTransform::localScale() const { return transform().localScale(); }
void RectTransform::SetLocalScale(const Vector3& s) { transform().SetLocalScale(s); }

RectTransform* RectTransform::Of(const GameObject& go) {
  const auto& comps = go.components();
  if (comps.empty()) return nullptr;
  Component* first = comps.front().get();
  if (typeid(*first) == typeid(RectTransform)) return static_cast<RectTransform*>(first);
  return go.GetComponent<RectTransform>();
}

const UIParts& RectTransform::parts() const {
  const auto& comps = gameObject().components();
  uint64_t lastId = comps.empty() ? 0 : comps.back()->InstanceId();
  // The list counts as unchanged while its length and last id are both the same; otherwise all
  // slots are filled anew, so that pointers from the old list are not kept.
  if (comps.size() == partsCount_ && lastId == partsLastId_) return parts_;
  partsCount_ = comps.size();
  partsLastId_ = lastId;
  UIParts p;
  for (const auto& c : comps) {
    Component* x = c.get();
    if (x == this) continue;
    if (!p.canvas)
      if (auto* v = dynamic_cast<Canvas*>(x)) {
        p.canvas = v;
        continue;
      }
    if (!p.scaler)
      if (auto* v = dynamic_cast<CanvasScaler*>(x)) {
        p.scaler = v;
        continue;
      }
    if (!p.group)
      if (auto* v = dynamic_cast<CanvasGroup*>(x)) {
        p.group = v;
        continue;
      }
    if (!p.mask)
      if (auto* v = dynamic_cast<RectMask2D*>(x)) {
        p.mask = v;
        continue;
      }
    if (!p.element)
      if (auto* v = dynamic_cast<LayoutElement*>(x)) {
        p.element = v;
        continue;
      }
    if (!p.layout)
      if (auto* v = dynamic_cast<LayoutGroup*>(x)) {
        p.layout = v;
        continue;
      }
    if (!p.fitter)
      if (auto* v = dynamic_cast<ContentSizeFitter*>(x)) {
        p.fitter = v;
        continue;
      }
    if (dynamic_cast<ICanvasRaycastFilter*>(x)) p.hasFilter = true;
    if (!p.graphic)
      if (auto* v = dynamic_cast<Graphic*>(x)) {
        p.graphic = v;
        // Follows the first graphic: a Text that comes after another Graphic is not recorded.
        p.text = dynamic_cast<Text*>(v);
      }
  }
  parts_ = p;
  return parts_;
}

RectTransform* RectTransform::parentRect() const {
  const Transform* p = transform().parent();
  // While the parent has no RectTransform the lookup is repeated on each call, so one added later
  // is found.
  if (p != parentSeen_ || (p && !parentRect_)) {
    parentSeen_ = p;
    parentRect_ = p ? RectTransform::Of(p->gameObject()) : nullptr;
  }
  return parentRect_.get();
}

Canvas* RectTransform::ownRootCanvas() const {
  Canvas* c = parts().canvas;
  return c && c->isRootCanvas() ? c : nullptr;
}

Canvas* RectTransform::canvas() const { return GetComponentInParent<Canvas>(true); }

Canvas* RectTransform::rootCanvas() const {
  Canvas* found = nullptr;
  // Going on to the top makes the outermost canvas win; the walk stops at a parent without a
  // RectTransform.
  for (const RectTransform* r = this; r; r = r->parentRect())
    if (Canvas* c = r->parts().canvas) found = c;
  return found;
}

// The root canvas's own rectangle is made by the canvas; every other rectangle
// follows from its parent's through the anchors.
Rect RectTransform::rect() const {
  if (Canvas* own = ownRootCanvas()) {
    if (own->renderMode() == RenderMode::WorldSpace)
      return {-pivot_.x * sizeDelta_.x, -pivot_.y * sizeDelta_.y, sizeDelta_.x, sizeDelta_.y};
    Vector2 s = own->size();
    return {0, 0, s.x, s.y};
  }
  Vector2 size = sizeDelta_;
  // Anchors 0.25 and 0.75 in a parent 800 wide add 400, so a sizeDelta of 20 gives 420; equal
  // anchors add nothing.
  if (RectTransform* p = parentRect()) size += p->rect().size() * (anchorMax_ - anchorMin_);
  return {-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y};
}

Vector2 RectTransform::localPivotPosition() const {
  RectTransform* p = parentRect();
  if (!p) return anchoredPosition_;
  Rect pr = p->rect();
  // The pivot picks the point between the two anchors. In a parent 400 wide with pivot 0.5, min is
  // -200, so anchors at 1 and an anchored position of -30 give -200 + 400 - 30 = 170.
  Vector2 anchorRef = anchorMin_ + (anchorMax_ - anchorMin_) * pivot_;
  return pr.min() + pr.size() * anchorRef + anchoredPosition_;
}

namespace {
// Pivot position, z rotation and scale as a 2D affine map into the parent's space.
glm::mat3 LocalMatrix(const Transform& t, const Vector2& pos) {
  Vector3 s = t.localScale();
  const Quaternion& q = t.localRotation();
  glm::mat3 m;
  // Without rotation the trigonometry can be skipped; otherwise just the z angle counts.
  if (q.x == 0 && q.y == 0 && q.z == 0) {
    m = glm::mat3(s.x, 0, 0, 0, s.y, 0, pos.x, pos.y, 1);
  } else {
    float angle = t.localEulerAngles().z * Mathf::Deg2Rad;
    float c = std::cos(angle), sn = std::sin(angle);
    // Column-major: columns are the images of x, y and the translation.
    m = glm::mat3(c * s.x, sn * s.x, 0, -sn * s.y, c * s.y, 0, pos.x, pos.y, 1);
  }
  return m;
}
}  // namespace

// The root canvas's own space is canvas space, hence the identity. The child's matrix stands on
// the right because it applies first. Each level also asks for its parent's rect(), which walks up
// again; ComputeGeometry spares passes over many elements that cost.
glm::mat3 RectTransform::localToCanvas() const {
  if (ownRootCanvas()) return glm::mat3(1.0f);
  glm::mat3 local = LocalMatrix(transform(), localPivotPosition());
  RectTransform* p = parentRect();
  return p ? p->localToCanvas() * local : local;
}

// Must agree with rect() and localToCanvas(): a change to the anchor arithmetic there belongs here
// too. Parents have to be computed before their children, as their results are the inputs.
void RectTransform::ComputeGeometry(const Rect* parent, const glm::mat3& parentToCanvas, Rect& r,
                                    glm::mat3& toCanvas) const {
  if (ownRootCanvas()) {
    r = rect();
    toCanvas = glm::mat3(1.0f);
    return;
  }
  Vector2 size = sizeDelta_;
  Vector2 pos = anchoredPosition_;
  if (parent) {
    size += parent->size() * (anchorMax_ - anchorMin_);
    pos += parent->min() + parent->size() * (anchorMin_ + (anchorMax_ - anchorMin_) * pivot_);
  }
  r = {-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y};
  toCanvas = parentToCanvas * LocalMatrix(transform(), pos);
}

std::array<Vector2, 4> RectTransform::GetWorldCorners() const {
  Rect r = rect();
  glm::mat3 m = localToCanvas();
  auto map = [&](float x, float y) {
    Vector3 v = m * Vector3(x, y, 1);
    return Vector2(v.x, v.y);
  };
  return {map(r.xMin(), r.yMin()), map(r.xMin(), r.yMax()), map(r.xMax(), r.yMax()),
          map(r.xMax(), r.yMin())};
}

Rect RectTransform::GetWorldRect() const {
  auto c = GetWorldCorners();
  Vector2 lo = c[0], hi = c[0];
  for (const auto& p : c) {
    lo = glm::min(lo, p);
    hi = glm::max(hi, p);
  }
  return Rect::MinMax(lo.x, lo.y, hi.x, hi.y);
}

Rect RectTransform::GetScreenRect() const {
  Rect r = GetWorldRect();
  Canvas* c = rootCanvas();
  float s = c ? c->scaleFactor() : 1.0f;
  return {r.x * s, r.y * s, r.width * s, r.height * s};
}

Vector2 RectTransform::position() const {
  Vector3 v = localToCanvas() * Vector3(0, 0, 1);
  return {v.x, v.y};
}

void RectTransform::SetPosition(const Vector2& canvasPoint) {
  RectTransform* p = parentRect();
  Vector2 inParent = p ? p->CanvasToLocal(canvasPoint) : canvasPoint;
  // The anchor part of the pivot position does not depend on anchoredPosition_, so adding the
  // difference lands on the target: with the pivot at 30 and the target at 50, it grows by 20.
  anchoredPosition_ += inParent - localPivotPosition();
}

Vector2 RectTransform::CanvasToLocal(const Vector2& canvasPoint) const {
  glm::mat3 inv = glm::inverse(localToCanvas());
  Vector3 v = inv * Vector3(canvasPoint, 1);
  return {v.x, v.y};
}

RectTransform* CreateUIObject(const std::string& name, RectTransform* parent) {
  World& w = parent ? parent->world() : World::Current();
  GameObject* go = w.CreateGameObject(name, parent ? &parent->transform() : nullptr);
  if (parent) go->SetLayer(parent->gameObject().layer());
  return go->AddComponent<RectTransform>();
}

namespace RectTransformUtility {

bool ScreenPointToLocalPointInRectangle(const RectTransform& rect, const Vector2& screenPoint,
                                        Vector2& localPoint) {
  Canvas* c = rect.rootCanvas();
  if (!c || c->renderMode() == RenderMode::WorldSpace) return false;
  glm::mat3 m = rect.localToCanvas();
  // A zero scale on the element or above it makes the matrix singular; localPoint is then left
  // untouched.
  if (std::fabs(glm::determinant(m)) < 1e-12f) return false;
  Vector3 v = glm::inverse(m) * Vector3(c->ScreenToCanvas(screenPoint), 1);
  localPoint = {v.x, v.y};
  return true;
}

bool RectangleContainsScreenPoint(const RectTransform& rect, const Vector2& screenPoint) {
  Vector2 local;
  return ScreenPointToLocalPointInRectangle(rect, screenPoint, local) &&
         rect.rect().Contains(local);
}

}  // namespace RectTransformUtility

}  // namespace ronda
