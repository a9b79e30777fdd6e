#pragma once
// The rectangle of a UI element, placed relative to its parent's rectangle.
//
// Canvas space: canvas units, origin at the canvas's lower-left corner, y up.
// Screen space: pixels, origin at the screen's lower-left corner, y up (the
// convention of touches and the mouse in Input). Scale and z rotation come from
// the object's Transform (localScale, localEulerAngles.z); its localPosition is
// not used by UI elements.
//
//   auto* panel = CreateUIObject("Panel", canvas->rectTransform());
//   panel->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
//   panel->SetSizeDelta({400, 300});
//   panel->SetAnchoredPosition({0, 50});
#include <array>
#include <string>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/ui/rect.h"

namespace ronda {

class Canvas;
class CanvasGroup;
class CanvasScaler;
class ContentSizeFitter;
class Graphic;
class LayoutElement;
class LayoutGroup;
class RectMask2D;
class Text;

/// The UI components found on one object (first of each kind), for passes that
/// visit many objects. Enabled flags are not part of it: check them at use.
struct UIParts {
  Canvas* canvas = nullptr;
  CanvasScaler* scaler = nullptr;
  CanvasGroup* group = nullptr;
  Graphic* graphic = nullptr;
  Text* text = nullptr;
  RectMask2D* mask = nullptr;
  LayoutElement* element = nullptr;
  LayoutGroup* layout = nullptr;
  ContentSizeFitter* fitter = nullptr;
  bool hasFilter = false;  // some component is an ICanvasRaycastFilter
};

class RectTransform final : public Component {
 public:
  /// The RectTransform of an object, or null (quick when it was added first).
  static RectTransform* Of(const GameObject& go);
  /// The UI components on this object, looked up again only when its component list changed.
  const UIParts& parts() const;

  const Vector2& anchorMin() const { return anchorMin_; }
  const Vector2& anchorMax() const { return anchorMax_; }
  const Vector2& pivot() const { return pivot_; }
  const Vector2& anchoredPosition() const { return anchoredPosition_; }
  const Vector2& sizeDelta() const { return sizeDelta_; }
  void SetAnchorMin(const Vector2& v) { anchorMin_ = v; }
  void SetAnchorMax(const Vector2& v) { anchorMax_ = v; }
  void SetAnchors(const Vector2& min, const Vector2& max) {
    anchorMin_ = min;
    anchorMax_ = max;
  }
  void SetPivot(const Vector2& v) { pivot_ = v; }
  void SetAnchoredPosition(const Vector2& v) { anchoredPosition_ = v; }
  void SetSizeDelta(const Vector2& v) { sizeDelta_ = v; }
  /// Lower-left corner relative to the lower-left anchor, and upper-right relative to the
  /// upper-right one.
  Vector2 offsetMin() const { return anchoredPosition_ - sizeDelta_ * pivot_; }
  Vector2 offsetMax() const { return anchoredPosition_ + sizeDelta_ * (Vector2(1) - pivot_); }
  void SetOffsetMin(const Vector2& v);
  void SetOffsetMax(const Vector2& v);
  /// Sets the size along one axis (0 = x, 1 = y) keeping the anchors (adjusts sizeDelta).
  void SetSizeWithCurrentAnchors(int axis, float size);
  /// Anchors both ends to one parent edge, `inset` from it, with `size` along that axis.
  enum class Edge { Left, Right, Top, Bottom };
  void SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size);

  Vector3 localScale() const;
  void SetLocalScale(const Vector3& s);

  /// The rectangle in this element's own space (origin at the pivot), in canvas units.
  Rect rect() const;
  /// Where the pivot lies in the parent's space (the parent's rect() coordinates).
  Vector2 localPivotPosition() const;
  /// Corners in canvas space: lower-left, upper-left, upper-right, lower-right.
  std::array<Vector2, 4> GetWorldCorners() const;
  /// Axis-aligned bounds of the corners in canvas space.
  Rect GetWorldRect() const;
  /// The same in screen pixels (canvas space times the canvas scale factor).
  Rect GetScreenRect() const;
  /// Canvas-space position of the pivot, and a setter that moves the anchored position so it lands
  /// there.
  Vector2 position() const;
  void SetPosition(const Vector2& canvasPoint);
  /// 2D affine map of this element's space into canvas space.
  glm::mat3 localToCanvas() const;
  /// A canvas-space point in this element's own space (origin at the pivot).
  Vector2 CanvasToLocal(const Vector2& canvasPoint) const;

  /// This element's rectangle and canvas map from its parent's (`parentRect` null at
  /// the top), without walking up: for passes that go down the tree.
  void ComputeGeometry(const Rect* parentRect, const glm::mat3& parentToCanvas, Rect& rect,
                       glm::mat3& toCanvas) const;

  RectTransform* parentRect() const;
  /// The root canvas above (or on) this element; null outside any canvas.
  Canvas* rootCanvas() const;
  /// The nearest canvas above (or on) this element.
  Canvas* canvas() const;

 private:
  Canvas* ownRootCanvas() const;  // the canvas on this object when it is a root canvas
  Vector2 anchorMin_{0.5f, 0.5f};
  Vector2 anchorMax_{0.5f, 0.5f};
  Vector2 pivot_{0.5f, 0.5f};
  Vector2 anchoredPosition_{0, 0};
  Vector2 sizeDelta_{100, 100};
  mutable UIParts parts_;
  mutable size_t partsCount_ = 0;     // component count and last component's id
  mutable uint64_t partsLastId_ = 0;  // when parts_ was filled
  mutable const Transform* parentSeen_ = nullptr;
  mutable Ref<RectTransform> parentRect_;  // cached for parentSeen_
};

/// A new active object with a RectTransform under `parent` (or at the scene root).
RectTransform* CreateUIObject(const std::string& name, RectTransform* parent = nullptr);

/// Helpers named as game code expects them.
namespace RectTransformUtility {
/// True when the screen point (pixels, y up) lies inside the element's rectangle.
bool RectangleContainsScreenPoint(const RectTransform& rect, const Vector2& screenPoint);
/// The screen point in the element's own space (origin at its pivot); false off-canvas.
bool ScreenPointToLocalPointInRectangle(const RectTransform& rect, const Vector2& screenPoint,
                                        Vector2& localPoint);
}  // namespace RectTransformUtility

}  // namespace ronda
