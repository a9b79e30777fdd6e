#include "engine/ui/rect_transform.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/ui/canvas.h"

namespace ronda {

float HorizontalFraction(TextAnchor a) { return float(int(a) % 3) * 0.5f; }
float VerticalFractionFromTop(TextAnchor a) { return float(int(a) / 3) * 0.5f; }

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
  sizeDelta_[axis] = size - parentSize * (anchorMax_[axis] - anchorMin_[axis]);
}

void RectTransform::SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size) {
  int axis = (edge == Edge::Top || edge == Edge::Bottom) ? 1 : 0;
  bool fromEnd = edge == Edge::Top || edge == Edge::Right;
  float a = fromEnd ? 1.0f : 0.0f;
  anchorMin_[axis] = a;
  anchorMax_[axis] = a;
  sizeDelta_[axis] = size;
  anchoredPosition_[axis] = fromEnd ? -inset - size * (1 - pivot_[axis]) : inset + size * pivot_[axis];
}

Vector3 RectTransform::localScale() const { return transform().localScale(); }
void RectTransform::SetLocalScale(const Vector3& s) { transform().SetLocalScale(s); }

RectTransform* RectTransform::parentRect() const {
  Transform* p = transform().parent();
  return p ? p->gameObject().GetComponent<RectTransform>() : nullptr;
}

Canvas* RectTransform::canvas() const { return GetComponentInParent<Canvas>(true); }

Canvas* RectTransform::rootCanvas() const {
  Canvas* found = nullptr;
  for (const Transform* t = &transform(); t; t = t->parent())
    if (Canvas* c = t->gameObject().GetComponent<Canvas>()) found = c;
  return found;
}

// The root canvas's own rectangle is made by the canvas; every other rectangle
// follows from its parent's through the anchors.
Rect RectTransform::rect() const {
  Canvas* own = gameObject().GetComponent<Canvas>();
  if (own && own->isRootCanvas()) {
    if (own->renderMode() == RenderMode::WorldSpace)
      return {-pivot_.x * sizeDelta_.x, -pivot_.y * sizeDelta_.y, sizeDelta_.x, sizeDelta_.y};
    Vector2 s = own->size();
    return {0, 0, s.x, s.y};
  }
  Vector2 size = sizeDelta_;
  if (RectTransform* p = parentRect()) size += p->rect().size() * (anchorMax_ - anchorMin_);
  return {-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y};
}

Vector2 RectTransform::localPivotPosition() const {
  RectTransform* p = parentRect();
  if (!p) return anchoredPosition_;
  Rect pr = p->rect();
  Vector2 anchorRef = anchorMin_ + (anchorMax_ - anchorMin_) * pivot_;
  return pr.min() + pr.size() * anchorRef + anchoredPosition_;
}

glm::mat3 RectTransform::localToCanvas() const {
  Canvas* own = gameObject().GetComponent<Canvas>();
  if (own && own->isRootCanvas()) return glm::mat3(1.0f);
  Vector2 pos = localPivotPosition();
  Vector3 s = transform().localScale();
  float angle = transform().localEulerAngles().z * Mathf::Deg2Rad;
  float c = std::cos(angle), sn = std::sin(angle);
  // Column-major: columns are the images of x, y and the translation.
  glm::mat3 local(c * s.x, sn * s.x, 0, -sn * s.y, c * s.y, 0, pos.x, pos.y, 1);
  RectTransform* p = parentRect();
  return p ? p->localToCanvas() * local : local;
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
  if (std::fabs(glm::determinant(m)) < 1e-12f) return false;
  Vector3 v = glm::inverse(m) * Vector3(c->ScreenToCanvas(screenPoint), 1);
  localPoint = {v.x, v.y};
  return true;
}

bool RectangleContainsScreenPoint(const RectTransform& rect, const Vector2& screenPoint) {
  Vector2 local;
  return ScreenPointToLocalPointInRectangle(rect, screenPoint, local) && rect.rect().Contains(local);
}

}  // namespace RectTransformUtility

}  // namespace ronda
