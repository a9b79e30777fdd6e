#pragma once
// A dragged content area: moves `content` inside `viewport`, clamped so the
// content never leaves a gap (no inertia, no elastic bounce).
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/ui/pointer_events.h"
#include "engine/ui/rect_transform.h"

namespace ronda {

class RectTransform;

class ScrollRect : public Component,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler,
                   public IScrollHandler {
 public:
  bool horizontal = false;
  bool vertical = true;
  /// Canvas units moved per unit of mouse-wheel scroll.
  float scrollSensitivity = 20;

  RectTransform* content() const { return content_.get(); }
  void SetContent(RectTransform* r) { content_ = r; }
  /// The visible area; the ScrollRect's own rectangle when none is set.
  RectTransform* viewport() const;
  void SetViewport(RectTransform* r) { viewport_ = r; }

  /// 0..1 along each axis: (0, 0) shows the lower-left, (0, 1) the top.
  Vector2 normalizedPosition() const;
  void SetNormalizedPosition(const Vector2& p);
  bool isDragging() const { return dragging_; }
  Event<const Vector2&> onValueChanged;

  void OnInitializePotentialDrag(PointerEventData& /*e*/) override {}
  void OnBeginDrag(PointerEventData& e) override;
  void OnDrag(PointerEventData& e) override;
  void OnEndDrag(PointerEventData& e) override;
  void OnScroll(PointerEventData& e, const Vector2& delta) override;

  /// Moves the content by a canvas-space offset, clamped to the bounds.
  void MoveContent(const Vector2& delta);

 private:
  Ref<RectTransform> content_, viewport_;
  bool dragging_ = false;
};

}  // namespace ronda
