/*
 * Measures the children of layout groups and places them, one axis at a time. CalculateLayoutInput
 * adds up the children's sizes and stores the group's own minimum, preferred and flexible size;
 * SetLayout later reads those stored values back to divide the space the group really got.
 * LayoutSizes links the levels, since a parent reads a child group's stored values through it.
 * UpdateLayouts drives both steps for the registered groups and fitters, so on each axis the
 * measuring must come before the placing.
 */
#include "engine/ui/layout.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"

namespace ronda {

namespace {

template <class T>
T* On(T* p) {
  // A disabled part is treated as if it weren't there, so callers need only one null test.
  return p && p->enabled() ? p : nullptr;
}
LayoutElement* ElementOf(const RectTransform& r) { return On(r.parts().element); }

float PaddingAlong(const RectOffset& p, int axis) {
  return axis == 0 ? p.horizontal() : p.vertical();
}
float PaddingStart(const RectOffset& p, int axis) { return axis == 0 ? p.left : p.top; }

}  // namespace

// --- LayoutUtility ----------------------------------------------------------------

namespace {
// min, preferred and flexible size in one look at the object's parts.
void LayoutSizes(const RectTransform& rect, int axis, float& min, float& preferred,
                 float& flexible) {
  // A negative value in a LayoutElement means "not set" and falls through to the group, then, for
  // the preferred size, to the text. Preferred never ends up below min: an element with minWidth
  // 50 and preferredWidth 30 yields 50 for both.
  const UIParts& p = rect.parts();
  LayoutElement* e = On(p.element);
  LayoutGroup* g = On(p.layout);
  float em = e ? (axis == 0 ? e->minWidth : e->minHeight) : -1;
  float ep = e ? (axis == 0 ? e->preferredWidth : e->preferredHeight) : -1;
  float ef = e ? (axis == 0 ? e->flexibleWidth : e->flexibleHeight) : -1;
  min = em >= 0 ? em : g ? g->minSize(axis) : 0;
  if (ep >= 0)
    preferred = std::max(min, ep);
  else if (g)
    preferred = std::max(min, g->preferredSize(axis));
  else if (Text* t = On(p.text))
    preferred = std::max(min, axis == 0 ? t->preferredWidth() : t->preferredHeight());
  else
    preferred = min;
  flexible = ef >= 0 ? ef : g ? g->flexibleSize(axis) : 0;
}
}  // namespace

namespace LayoutUtility {

float GetMinSize(const RectTransform& rect, int axis) {
  float min, pref, flex;
  LayoutSizes(rect, axis, min, pref, flex);
  return min;
}

float GetPreferredSize(const RectTransform& rect, int axis) {
  float min, pref, flex;
  LayoutSizes(rect, axis, min, pref, flex);
  return pref;
}

float GetFlexibleSize(const RectTransform& rect, int axis) {
  float min, pref, flex;
  LayoutSizes(rect, axis, min, pref, flex);
  return flex;
}

}  // namespace LayoutUtility

// --- LayoutGroup ------------------------------------------------------------------

std::vector<RectTransform*> LayoutGroup::LayoutChildren() const {
  std::vector<RectTransform*> out;
  for (Transform* t : transform().children()) {
    GameObject& g = t->gameObject();
    if (!g.activeInHierarchy()) continue;
    auto* rt = RectTransform::Of(g);
    if (!rt) continue;
    // ElementOf returns null for a disabled element, so ignoreLayout has an effect only while its
    // LayoutElement is enabled.
    if (auto* e = ElementOf(*rt); e && e->ignoreLayout) continue;
    out.push_back(rt);
  }
  return out;
}

void LayoutGroup::SetChildAlongAxis(RectTransform& child, int axis, float pos, float size) {
  child.SetInsetAndSizeFromParentEdge(
      axis == 0 ? RectTransform::Edge::Left : RectTransform::Edge::Top, pos, size);
}

void LayoutGroup::SetChildPositionAlongAxis(RectTransform& child, int axis, float pos) {
  // Passes the child's present size back in, so only its position changes.
  SetChildAlongAxis(child, axis, pos, child.rect().size()[axis]);
}

namespace {
float StartOffset(const LayoutGroup& g, float available, int axis, float requiredWithoutPadding) {
  // Splits the space left over by the alignment fraction. With 200 available, padding of 10 on
  // both sides and 100 required, the surplus is 80; a fraction of 0.5 gives a start of 10 + 40 =
  // 50. When the content is too big the surplus is negative, and any fraction above 0 moves the
  // start back past the padding.
  float surplus = available - (requiredWithoutPadding + PaddingAlong(g.padding, axis));
  float align =
      axis == 0 ? HorizontalFraction(g.childAlignment) : VerticalFractionFromTop(g.childAlignment);
  return PaddingStart(g.padding, axis) + surplus * align;
}

struct ChildSizes {
  float min, preferred, flexible;
};

ChildSizes GetChildSizes(RectTransform& child, int axis, bool control, bool forceExpand) {
  ChildSizes s;
  if (!control) {
    // A child whose size the group doesn't control can neither shrink nor grow, so its present
    // size serves as both minimum and preferred.
    s.min = s.preferred = child.rect().size()[axis];
    s.flexible = 0;
  } else {
    LayoutSizes(child, axis, s.min, s.preferred, s.flexible);
  }
  // Raises the flexible share to at least 1 even for an uncontrolled child; its cell then grows
  // while the child itself keeps its size.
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
    // Along the main axis sizes add up, across it the largest child decides. With 10 of padding,
    // spacing 5 and preferred sizes 30 and 50, the main total is 10 + 35 + 55 - 5 = 95.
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
  // Each child added one spacing, but there is one gap fewer than children. With no children
  // nothing was added, so nothing is taken off.
  if (alongMain && !children.empty()) {
    totalMin -= spacing;
    totalPref -= spacing;
  }
  SetLayoutInput(axis, totalMin, std::max(totalMin, totalPref), totalFlex);
}

void HorizontalOrVerticalLayoutGroup::SetLayout(int axis) {
  auto* rt = RectTransform::Of(gameObject());
  if (!rt) return;
  bool alongMain = axis == (vertical_ ? 1 : 0);
  bool control = axis == 0 ? childControlWidth : childControlHeight;
  bool expand = axis == 0 ? childForceExpandWidth : childForceExpandHeight;
  float align =
      axis == 0 ? HorizontalFraction(childAlignment) : VerticalFractionFromTop(childAlignment);
  float size = rt->rect().size()[axis];
  float pad = PaddingAlong(padding, axis);
  auto children = LayoutChildren();
  // Reverses only this local list. Measuring needs no such step, as sums and maxima don't depend
  // on order.
  if (reverseArrangement) std::reverse(children.begin(), children.end());

  if (!alongMain) {
    float inner = size - pad;
    for (RectTransform* c : children) {
      ChildSizes s = GetChildSizes(*c, axis, control, expand);
      // A flexible child fills the inner space, others stop at their preferred size. With a size
      // of 120 and padding of 20, a child preferring 40 gets 100 if flexible and 40 if not; min
      // holds even when the inner space is smaller.
      float required = Mathf::Clamp(inner, s.min, s.flexible > 0 ? size : s.preferred);
      float start = StartOffset(*this, size, axis, required);
      if (control) {
        SetChildAlongAxis(*c, axis, start, required);
      } else {
        // The child keeps its size and is aligned inside its cell: a child of 40 in a cell of 100
        // with a fraction of 0.5 moves in by 30.
        float offsetInCell = (required - c->rect().size()[axis]) * align;
        SetChildPositionAlongAxis(*c, axis, start + offsetInCell);
      }
    }
    return;
  }

  float pos = PaddingStart(padding, axis);
  float flexMultiplier = 0;
  // Space beyond the preferred total. If no child is flexible the whole row or column is aligned
  // as one block; otherwise the space is shared by flexible weight, so 60 over a total of 3 gives
  // 20 per unit, and a child of weight 2 grows by 40.
  float surplus = size - preferredSize(axis);
  if (surplus > 0) {
    if (flexibleSize(axis) == 0)
      pos = StartOffset(*this, size, axis, preferredSize(axis) - pad);
    else
      flexMultiplier = surplus / flexibleSize(axis);
  }
  float minMaxLerp = 0;
  // Between minimum and preferred, all children move the same fraction of the way. A group with
  // 100 and 200 that gets 150 has a fraction of 0.5, so a child with 20 and 60 becomes 40. Below
  // the minimum the fraction stays 0 and the children overflow. The test avoids dividing by zero.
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
      // Rounds up to whole columns: 7 children in 3 rows need 3. The small subtraction keeps float
      // error from turning an exact quotient into one column more.
      minCols = prefCols = int(std::ceil(n / float(std::max(1, constraintCount)) - 0.001f));
    } else {
      // Without a constraint the grid can shrink to one column but prefers a roughly square shape:
      // 10 children ask for 4 columns.
      prefCols = int(std::ceil(std::sqrt(float(n))));
    }
    float pad = float(padding.horizontal());
    SetLayoutInput(0, pad + (cellSize.x + spacing.x) * minCols - spacing.x,
                   pad + (cellSize.x + spacing.x) * prefCols - spacing.x, 0);
    return;
  }
  auto* rt = RectTransform::Of(gameObject());
  float width = rt ? rt->rect().width : 0;
  // Height depends on how many columns fit the current width, which is why the width pass must
  // have finished. Adding one spacing makes up for the last cell having no gap: width 320, padding
  // 20, cells of 90 and spacing 10 give 310 / 100, so 3 columns.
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
  auto* rt = RectTransform::Of(gameObject());
  if (!rt) return;
  auto children = LayoutChildren();
  int n = int(children.size());
  // Needed before the clamps below, because std::clamp requires an upper bound no lower than its
  // lower bound of 1.
  if (n == 0) return;
  Vector2 size = rt->rect().size();
  int cellCountX = 1, cellCountY = 1;
  int count = std::max(1, constraintCount);
  if (constraint == Constraint::FixedColumnCount) {
    cellCountX = count;
    // Integer division rounded up: 7 children in 3 columns take 2 full rows and one more.
    cellCountY = n > cellCountX ? n / cellCountX + (n % cellCountX > 0 ? 1 : 0) : 1;
  } else if (constraint == Constraint::FixedRowCount) {
    cellCountY = count;
    cellCountX = n > cellCountY ? n / cellCountY + (n % cellCountY > 0 ? 1 : 0) : 1;
  } else {
    auto fit = [&](float avail, float cell, float gap) {
      // With a cell pitch of zero or less any number fits, and dividing by it would make no sense.
      // The clamps to the child count later bring INT_MAX back into range.
      if (cell + gap <= 0) return INT_MAX;
      return std::max(1, int(std::floor((avail + gap + 0.001f) / (cell + gap))));
    };
    cellCountX = fit(size.x - padding.horizontal(), cellSize.x, spacing.x);
    cellCountY = fit(size.y - padding.vertical(), cellSize.y, spacing.y);
  }
  // An odd startCorner fills from the far side in x, a value of 2 or 3 from the far side in y.
  int cornerX = int(startCorner) % 2, cornerY = int(startCorner) / 2;
  int perMain, actualX, actualY;
  if (startAxis == Axis::Horizontal) {
    perMain = cellCountX;
    // Counts the cells in use rather than those that would fit. Five children with room for eight
    // columns use 5 by 1, so the alignment centres or shifts the visible block and not the empty
    // cells.
    actualX = std::clamp(cellCountX, 1, n);
    actualY = std::clamp(cellCountY, 1, int(std::ceil(n / float(perMain))));
  } else {
    perMain = cellCountY;
    actualY = std::clamp(cellCountY, 1, n);
    actualX = std::clamp(cellCountX, 1, int(std::ceil(n / float(perMain))));
  }
  Vector2 required(actualX * cellSize.x + (actualX - 1) * spacing.x,
                   actualY * cellSize.y + (actualY - 1) * spacing.y);
  // `required` leaves the padding out, as StartOffset expects.
  float start = StartOffset(*this, size[axis], axis, required[axis]);
  for (int i = 0; i < n; ++i) {
    int px, py;
    if (startAxis == Axis::Horizontal) {
      px = i % perMain;
      py = i / perMain;
    } else {
      px = i / perMain;
      py = i % perMain;
    }
    // Mirrors within the used cells, so with 3 columns in use column 0 becomes 2.
    if (cornerX == 1) px = actualX - 1 - px;
    if (cornerY == 1) py = actualY - 1 - py;
    int p = axis == 0 ? px : py;
    // Writes one axis only; the other coordinate is set when SetLayout runs for that axis.
    SetChildAlongAxis(*children[i], axis, start + (cellSize[axis] + spacing[axis]) * p,
                      cellSize[axis]);
  }
}

// --- The pass ---------------------------------------------------------------------

namespace {

void Register(World& w, Component* c) { w.Get<UISystem>().AddLayout(c); }
void Unregister(World& w, Component* c) {
  // Uses Find and a null test, unlike Register, so a component can still be disabled in a world
  // that has no UISystem.
  if (UISystem* ui = w.Find<UISystem>()) ui->RemoveLayout(c);
}

}  // namespace

void LayoutGroup::OnEnable() { Register(world(), this); }
void LayoutGroup::OnDisable() { Unregister(world(), this); }
void ContentSizeFitter::OnEnable() { Register(world(), this); }
void ContentSizeFitter::OnDisable() { Unregister(world(), this); }

// Only the enabled groups and fitters take part, so a big tree without layouts
// costs nothing. Inputs are gathered deepest first (a parent group asks its
// child groups), placement goes shallowest first (a parent sizes its children
// before they place theirs); widths are settled before heights, which may
// depend on them (wrapped text).
void UISystem::UpdateLayouts(const RectTransform* root) {
  struct Entry {
    RectTransform* rect;
    LayoutGroup* group;
    ContentSizeFitter* fitter;
    int depth;
  };
  // The entries hold raw pointers, so no listed object may be destroyed until the pass ends.
  std::vector<Entry> list;
  for (Component* c : layouts_) {
    if (!c->isActiveAndEnabled()) continue;
    if (root && !c->transform().IsChildOf(root->transform())) continue;
    auto* rt = RectTransform::Of(c->gameObject());
    if (!rt) continue;
    int depth = 0;
    // Counts ancestors up to the top of the hierarchy, not up to `root`; only the order of the
    // depths matters for sorting.
    for (const Transform* t = c->transform().parent(); t; t = t->parent()) ++depth;
    list.push_back({rt, dynamic_cast<LayoutGroup*>(c), dynamic_cast<ContentSizeFitter*>(c), depth});
  }
  if (list.empty()) return;
  // A stable sort keeps entries that compare equal in the order of layouts_, so the result doesn't
  // vary between passes.
  std::stable_sort(list.begin(), list.end(), [](const Entry& a, const Entry& b) {
    if (a.depth != b.depth) return a.depth < b.depth;
    return a.fitter && !b.fitter;  // on one object the fitter sizes it before its group places
  });
  for (int axis = 0; axis < 2; ++axis) {
    for (auto it = list.rbegin(); it != list.rend(); ++it)
      if (it->group) it->group->CalculateLayoutInput(axis);
    for (Entry& e : list) {
      // The fitter reads sizes that the loop above has just stored, then resizes the rect, so the
      // SetLayout below already divides the fitted size. Any other mode leaves the rect alone on
      // this axis.
      if (e.fitter) {
        auto mode = axis == 0 ? e.fitter->horizontalFit : e.fitter->verticalFit;
        if (mode == ContentSizeFitter::FitMode::MinSize)
          e.rect->SetSizeWithCurrentAnchors(axis, LayoutUtility::GetMinSize(*e.rect, axis));
        else if (mode == ContentSizeFitter::FitMode::PreferredSize)
          e.rect->SetSizeWithCurrentAnchors(axis, LayoutUtility::GetPreferredSize(*e.rect, axis));
      }
      if (e.group) e.group->SetLayout(axis);
    }
  }
}

void UISystem::UpdateLayouts() { UpdateLayouts(nullptr); }
void UISystem::UpdateLayouts(const RectTransform& root) { UpdateLayouts(&root); }

namespace LayoutRebuilder {
void ForceRebuildLayoutImmediate(RectTransform& rect) {
  // Runs both axes before returning, so callers can read the new rects straight away; layouts
  // outside this subtree are left as they are.
  rect.world().Get<UISystem>().UpdateLayouts(rect);
}
}  // namespace LayoutRebuilder

}  // namespace ronda
