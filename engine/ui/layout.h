#pragma once
// Layout groups that place their active children, layout elements that state a
// child's wishes, and the content size fitter. Layouts run every frame after
// LateUpdate (UISystem) and before each hit-test; ForceRebuildLayoutImmediate
// runs them at once. A disabled group leaves its children where they are.
//
// Sizes for children a group controls come from a LayoutElement, a nested
// group's own wishes, or a Text's measured size; a child that is not
// controlled keeps its current size and is only moved.
#include <vector>

#include "engine/core/component.h"
#include "engine/ui/rect.h"

namespace ronda {

class RectTransform;

/// What a layout child asks for; negative values mean "not set".
class LayoutElement : public Component {
 public:
  bool ignoreLayout = false;
  float minWidth = -1, minHeight = -1;
  float preferredWidth = -1, preferredHeight = -1;
  float flexibleWidth = -1, flexibleHeight = -1;
};

class LayoutGroup : public Component {
 public:
  RectOffset padding;
  TextAnchor childAlignment = TextAnchor::UpperLeft;

  /// Sizes this group asks of its parent along an axis (0 = x, 1 = y); valid
  /// after a layout pass.
  float minSize(int axis) const { return min_[axis]; }
  float preferredSize(int axis) const { return preferred_[axis]; }
  float flexibleSize(int axis) const { return flexible_[axis]; }

  /// Children taking part: active, with a RectTransform, not ignoring layout.
  std::vector<RectTransform*> LayoutChildren() const;

  // Driven by the layout pass.
  virtual void CalculateLayoutInput(int axis) = 0;
  virtual void SetLayout(int axis) = 0;

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void SetLayoutInput(int axis, float min, float preferred, float flexible) {
    min_[axis] = min;
    preferred_[axis] = preferred;
    flexible_[axis] = flexible;
  }
  /// Puts a child `pos` from the left (axis 0) or top (axis 1) edge with `size`.
  static void SetChildAlongAxis(RectTransform& child, int axis, float pos, float size);
  /// The same keeping the child's current size.
  static void SetChildPositionAlongAxis(RectTransform& child, int axis, float pos);
  float min_[2] = {0, 0}, preferred_[2] = {0, 0}, flexible_[2] = {0, 0};
};

class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
 public:
  float spacing = 0;
  bool childForceExpandWidth = true;
  bool childForceExpandHeight = true;
  /// On: the group sets the child's size on that axis; off: it only moves it.
  bool childControlWidth = false;
  bool childControlHeight = false;
  bool reverseArrangement = false;

  void CalculateLayoutInput(int axis) override;
  void SetLayout(int axis) override;

 protected:
  explicit HorizontalOrVerticalLayoutGroup(bool vertical) : vertical_(vertical) {}

 private:
  bool vertical_;
};

class HorizontalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
 public:
  HorizontalLayoutGroup() : HorizontalOrVerticalLayoutGroup(false) {}
};

class VerticalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
 public:
  VerticalLayoutGroup() : HorizontalOrVerticalLayoutGroup(true) {}
};

class GridLayoutGroup : public LayoutGroup {
 public:
  enum class Corner { UpperLeft, UpperRight, LowerLeft, LowerRight };
  enum class Axis { Horizontal, Vertical };
  enum class Constraint { Flexible, FixedColumnCount, FixedRowCount };
  Vector2 cellSize{100, 100};
  Vector2 spacing{0, 0};
  Corner startCorner = Corner::UpperLeft;
  Axis startAxis = Axis::Horizontal;
  Constraint constraint = Constraint::Flexible;
  int constraintCount = 2;

  void CalculateLayoutInput(int axis) override;
  void SetLayout(int axis) override;
};

/// Resizes its own rectangle to what its content asks for (a text or a group).
class ContentSizeFitter : public Component {
 public:
  enum class FitMode { Unconstrained, MinSize, PreferredSize };
  FitMode horizontalFit = FitMode::Unconstrained;
  FitMode verticalFit = FitMode::Unconstrained;

 protected:
  void OnEnable() override;
  void OnDisable() override;
};

namespace LayoutUtility {
/// What an element asks for along an axis (0 = x, 1 = y), from its LayoutElement,
/// layout group or text, in that order of precedence.
float GetMinSize(const RectTransform& rect, int axis);
float GetPreferredSize(const RectTransform& rect, int axis);
float GetFlexibleSize(const RectTransform& rect, int axis);
}  // namespace LayoutUtility

namespace LayoutRebuilder {
/// Runs the layout of `rect`'s subtree now (both axes, inputs bottom-up, then placement top-down).
void ForceRebuildLayoutImmediate(RectTransform& rect);
}  // namespace LayoutRebuilder

}  // namespace ronda
