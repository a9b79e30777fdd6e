#include "engine/ui/layout.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"

namespace ronda {

namespace {

template <class T> T* Enabled(const GameObject& go) {
  for (const auto& c : go.components())
    if (auto* p = dynamic_cast<T*>(c.get()); p && p->enabled()) return p;
  return nullptr;
}

float PaddingAlong(const RectOffset& p, int axis) { return axis == 0 ? p.horizontal() : p.vertical(); }
float PaddingStart(const RectOffset& p, int axis) { return axis == 0 ? p.left : p.top; }

}  // namespace

// --- LayoutUtility ----------------------------------------------------------------

namespace LayoutUtility {

float GetMinSize(const RectTransform& rect, int axis) {
  const GameObject& go = rect.gameObject();
  if (auto* e = Enabled<LayoutElement>(go)) {
    float v = axis == 0 ? e->minWidth : e->minHeight;
    if (v >= 0) return v;
  }
  if (auto* g = Enabled<LayoutGroup>(go)) return g->minSize(axis);
  return 0;
}

float GetPreferredSize(const RectTransform& rect, int axis) {
  const GameObject& go = rect.gameObject();
  float min = GetMinSize(rect, axis);
  if (auto* e = Enabled<LayoutElement>(go)) {
    float v = axis == 0 ? e->preferredWidth : e->preferredHeight;
    if (v >= 0) return std::max(min, v);
  }
  if (auto* g = Enabled<LayoutGroup>(go)) return std::max(min, g->preferredSize(axis));
  if (auto* t = Enabled<Text>(go)) return std::max(min, axis == 0 ? t->preferredWidth() : t->preferredHeight());
  return min;
}

float GetFlexibleSize(const RectTransform& rect, int axis) {
  const GameObject& go = rect.gameObject();
  if (auto* e = Enabled<LayoutElement>(go)) {
    float v = axis == 0 ? e->flexibleWidth : e->flexibleHeight;
    if (v >= 0) return v;
  }
  if (auto* g = Enabled<LayoutGroup>(go)) return g->flexibleSize(axis);
  return 0;
}

}  // namespace LayoutUtility

// --- LayoutGroup ------------------------------------------------------------------

std::vector<RectTransform*> LayoutGroup::LayoutChildren() const {
  std::vector<RectTransform*> out;
  for (Transform* t : transform().children()) {
    GameObject& g = t->gameObject();
    if (!g.activeInHierarchy()) continue;
    auto* rt = g.GetComponent<RectTransform>();
    if (!rt) continue;
    if (auto* e = Enabled<LayoutElement>(g); e && e->ignoreLayout) continue;
    out.push_back(rt);
  }
  return out;
}

void LayoutGroup::SetChildAlongAxis(RectTransform& child, int axis, float pos, float size) {
  child.SetInsetAndSizeFromParentEdge(axis == 0 ? RectTransform::Edge::Left : RectTransform::Edge::Top,
                                      pos, size);
}

void LayoutGroup::SetChildPositionAlongAxis(RectTransform& child, int axis, float pos) {
  SetChildAlongAxis(child, axis, pos, child.rect().size()[axis]);
}

namespace {
float StartOffset(const LayoutGroup& g, int axis, float requiredWithoutPadding) {
  const RectTransform* rt = g.GetComponent<RectTransform>();
  float available = rt ? rt->rect().size()[axis] : 0;
  float surplus = available - (requiredWithoutPadding + PaddingAlong(g.padding, axis));
  float align = axis == 0 ? HorizontalFraction(g.childAlignment) : VerticalFractionFromTop(g.childAlignment);
  return PaddingStart(g.padding, axis) + surplus * align;
}

struct ChildSizes { float min, preferred, flexible; };

ChildSizes GetChildSizes(RectTransform& child, int axis, bool control, bool forceExpand) {
  ChildSizes s;
  if (!control) {
    s.min = s.preferred = child.rect().size()[axis];
    s.flexible = 0;
  } else {
    s.min = LayoutUtility::GetMinSize(child, axis);
    s.preferred = LayoutUtility::GetPreferredSize(child, axis);
    s.flexible = LayoutUtility::GetFlexibleSize(child, axis);
  }
  if (forceExpand) s.flexible = std::max(s.flexible, 1.0f);
  return s;
}
}  // namespace

// --- Horizontal / vertical --------------------------------------------------------

void HorizontalOrVerticalLayoutGroup::CalculateLayoutInput(int axis) {
  bool alongMain = axis == (vertical_ ? 1 : 0);
  bool control = axis == 0 ? childControlWidth : childControlHeight;
  bool expand = axis == 0 ? childForceExpandWidth : childForceExpandHeight;
  float pad = PaddingAlong(padding, axis);
  float totalMin = pad, totalPref = pad, totalFlex = 0;
  auto children = LayoutChildren();
  for (RectTransform* c : children) {
    ChildSizes s = GetChildSizes(*c, axis, control, expand);
    if (alongMain) {
      totalMin += s.min + spacing;
      totalPref += s.preferred + spacing;
      totalFlex += s.flexible;
    } else {
      totalMin = std::max(s.min + pad, totalMin);
      totalPref = std::max(s.preferred + pad, totalPref);
      totalFlex = std::max(s.flexible, totalFlex);
    }
  }
  if (alongMain && !children.empty()) {
    totalMin -= spacing;
    totalPref -= spacing;
  }
  SetLayoutInput(axis, totalMin, std::max(totalMin, totalPref), totalFlex);
}

void HorizontalOrVerticalLayoutGroup::SetLayout(int axis) {
  auto* rt = GetComponent<RectTransform>();
  if (!rt) return;
  bool alongMain = axis == (vertical_ ? 1 : 0);
  bool control = axis == 0 ? childControlWidth : childControlHeight;
  bool expand = axis == 0 ? childForceExpandWidth : childForceExpandHeight;
  float align = axis == 0 ? HorizontalFraction(childAlignment) : VerticalFractionFromTop(childAlignment);
  float size = rt->rect().size()[axis];
  float pad = PaddingAlong(padding, axis);
  auto children = LayoutChildren();
  if (reverseArrangement) std::reverse(children.begin(), children.end());

  if (!alongMain) {
    float inner = size - pad;
    for (RectTransform* c : children) {
      ChildSizes s = GetChildSizes(*c, axis, control, expand);
      float required = Mathf::Clamp(inner, s.min, s.flexible > 0 ? size : s.preferred);
      float start = StartOffset(*this, axis, required);
      if (control) {
        SetChildAlongAxis(*c, axis, start, required);
      } else {
        float offsetInCell = (required - c->rect().size()[axis]) * align;
        SetChildPositionAlongAxis(*c, axis, start + offsetInCell);
      }
    }
    return;
  }

  float pos = PaddingStart(padding, axis);
  float flexMultiplier = 0;
  float surplus = size - preferredSize(axis);
  if (surplus > 0) {
    if (flexibleSize(axis) == 0)
      pos = StartOffset(*this, axis, preferredSize(axis) - pad);
    else
      flexMultiplier = surplus / flexibleSize(axis);
  }
  float minMaxLerp = 0;
  if (minSize(axis) != preferredSize(axis))
    minMaxLerp = Mathf::Clamp01((size - minSize(axis)) / (preferredSize(axis) - minSize(axis)));
  for (RectTransform* c : children) {
    ChildSizes s = GetChildSizes(*c, axis, control, expand);
    float childSize = Mathf::Lerp(s.min, s.preferred, minMaxLerp) + s.flexible * flexMultiplier;
    if (control) {
      SetChildAlongAxis(*c, axis, pos, childSize);
    } else {
      float offsetInCell = (childSize - c->rect().size()[axis]) * align;
      SetChildPositionAlongAxis(*c, axis, pos + offsetInCell);
    }
    pos += childSize + spacing;
  }
}

// --- Grid -------------------------------------------------------------------------

void GridLayoutGroup::CalculateLayoutInput(int axis) {
  int n = int(LayoutChildren().size());
  if (axis == 0) {
    int minCols = 1, prefCols = 1;
    if (constraint == Constraint::FixedColumnCount) {
      minCols = prefCols = std::max(1, constraintCount);
    } else if (constraint == Constraint::FixedRowCount) {
      minCols = prefCols = int(std::ceil(n / float(std::max(1, constraintCount)) - 0.001f));
    } else {
      prefCols = int(std::ceil(std::sqrt(float(n))));
    }
    float pad = float(padding.horizontal());
    SetLayoutInput(0, pad + (cellSize.x + spacing.x) * minCols - spacing.x,
                   pad + (cellSize.x + spacing.x) * prefCols - spacing.x, 0);
    return;
  }
  auto* rt = GetComponent<RectTransform>();
  float width = rt ? rt->rect().width : 0;
  int cellCountX = std::max(1, int(std::floor((width - padding.horizontal() + spacing.x + 0.001f) /
                                              std::max(cellSize.x + spacing.x, 0.001f))));
  int minRows;
  if (constraint == Constraint::FixedColumnCount)
    minRows = int(std::ceil(n / float(std::max(1, constraintCount)) - 0.001f));
  else if (constraint == Constraint::FixedRowCount)
    minRows = std::max(1, constraintCount);
  else
    minRows = int(std::ceil(n / float(cellCountX) - 0.001f));
  float space = padding.vertical() + (cellSize.y + spacing.y) * minRows - spacing.y;
  SetLayoutInput(1, space, space, 0);
}

void GridLayoutGroup::SetLayout(int axis) {
  auto* rt = GetComponent<RectTransform>();
  if (!rt) return;
  auto children = LayoutChildren();
  int n = int(children.size());
  if (n == 0) return;
  Vector2 size = rt->rect().size();
  int cellCountX = 1, cellCountY = 1;
  int count = std::max(1, constraintCount);
  if (constraint == Constraint::FixedColumnCount) {
    cellCountX = count;
    cellCountY = n > cellCountX ? n / cellCountX + (n % cellCountX > 0 ? 1 : 0) : 1;
  } else if (constraint == Constraint::FixedRowCount) {
    cellCountY = count;
    cellCountX = n > cellCountY ? n / cellCountY + (n % cellCountY > 0 ? 1 : 0) : 1;
  } else {
    auto fit = [&](float avail, float cell, float gap) {
      if (cell + gap <= 0) return INT_MAX;
      return std::max(1, int(std::floor((avail + gap + 0.001f) / (cell + gap))));
    };
    cellCountX = fit(size.x - padding.horizontal(), cellSize.x, spacing.x);
    cellCountY = fit(size.y - padding.vertical(), cellSize.y, spacing.y);
  }
  int cornerX = int(startCorner) % 2, cornerY = int(startCorner) / 2;
  int perMain, actualX, actualY;
  if (startAxis == Axis::Horizontal) {
    perMain = cellCountX;
    actualX = std::clamp(cellCountX, 1, n);
    actualY = std::clamp(cellCountY, 1, int(std::ceil(n / float(perMain))));
  } else {
    perMain = cellCountY;
    actualY = std::clamp(cellCountY, 1, n);
    actualX = std::clamp(cellCountX, 1, int(std::ceil(n / float(perMain))));
  }
  Vector2 required(actualX * cellSize.x + (actualX - 1) * spacing.x,
                   actualY * cellSize.y + (actualY - 1) * spacing.y);
  float start = StartOffset(*this, axis, required[axis]);
  for (int i = 0; i < n; ++i) {
    int px, py;
    if (startAxis == Axis::Horizontal) {
      px = i % perMain;
      py = i / perMain;
    } else {
      px = i / perMain;
      py = i % perMain;
    }
    if (cornerX == 1) px = actualX - 1 - px;
    if (cornerY == 1) py = actualY - 1 - py;
    int p = axis == 0 ? px : py;
    SetChildAlongAxis(*children[i], axis, start + (cellSize[axis] + spacing[axis]) * p, cellSize[axis]);
  }
}

// --- The pass ---------------------------------------------------------------------

namespace {

void CalculateInputs(RectTransform& node, int axis) {
  for (Transform* t : node.transform().children()) {
    GameObject& g = t->gameObject();
    if (!g.activeInHierarchy()) continue;
    if (auto* rt = g.GetComponent<RectTransform>()) CalculateInputs(*rt, axis);
  }
  if (auto* group = Enabled<LayoutGroup>(node.gameObject())) group->CalculateLayoutInput(axis);
}

void Apply(RectTransform& node, int axis) {
  const GameObject& go = node.gameObject();
  if (auto* fit = Enabled<ContentSizeFitter>(go)) {
    auto mode = axis == 0 ? fit->horizontalFit : fit->verticalFit;
    if (mode == ContentSizeFitter::FitMode::MinSize)
      node.SetSizeWithCurrentAnchors(axis, LayoutUtility::GetMinSize(node, axis));
    else if (mode == ContentSizeFitter::FitMode::PreferredSize)
      node.SetSizeWithCurrentAnchors(axis, LayoutUtility::GetPreferredSize(node, axis));
  }
  if (auto* group = Enabled<LayoutGroup>(go)) group->SetLayout(axis);
  for (Transform* t : node.transform().children()) {
    GameObject& g = t->gameObject();
    if (!g.activeInHierarchy()) continue;
    if (auto* rt = g.GetComponent<RectTransform>()) Apply(*rt, axis);
  }
}

}  // namespace

namespace LayoutRebuilder {
void ForceRebuildLayoutImmediate(RectTransform& rect) {
  if (!rect.gameObject().activeInHierarchy()) return;
  for (int axis = 0; axis < 2; ++axis) {
    CalculateInputs(rect, axis);
    Apply(rect, axis);
  }
}
}  // namespace LayoutRebuilder

}  // namespace ronda
