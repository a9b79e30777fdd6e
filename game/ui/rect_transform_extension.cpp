/*
 * Turns presets into anchor and pivot values and applies them to a rectangle. Coordinates run from
 * 0 to 1, with y = 1 at the top. Anchors are chosen by preset name, but pivots are computed from
 * the preset's position in its enum, so reordering PivotPresets would change the results.
 */
#include "game/ui/rect_transform_extension.h"

#include "engine/ui/rect_transform.h"

namespace ronda {

// Writes min and max only when it returns true, so a caller must check the result before using
// them. Equal values pin the rectangle to a point; values that differ on an axis stretch it along
// that axis.
bool RectTransformExtension::AnchorsOf(AnchorPresets preset, Vector2& min, Vector2& max) {
  using A = AnchorPresets;
  switch (preset) {
    case A::TopLeft:
      min = max = {0, 1};
      return true;
    case A::TopCenter:
      min = max = {0.5f, 1};
      return true;
    case A::TopRight:
      min = max = {1, 1};
      return true;
    case A::MiddleLeft:
      min = max = {0, 0.5f};
      return true;
    case A::MiddleCenter:
      min = max = {0.5f, 0.5f};
      return true;
    case A::MiddleRight:
      min = max = {1, 0.5f};
      return true;
    case A::BottomLeft:
      min = max = {0, 0};
      return true;
    case A::BottonCenter:
      min = max = {0.5f, 0};
      return true;
    case A::BottomRight:
      min = max = {1, 0};
      return true;
    case A::HorStretchTop:
      min = {0, 1};
      max = {1, 1};
      return true;
    case A::HorStretchMiddle:
      min = {0, 0.5f};
      max = {1, 0.5f};
      return true;
    case A::HorStretchBottom:
      min = {0, 0};
      max = {1, 0};
      return true;
    case A::VertStretchLeft:
      min = {0, 0};
      max = {0, 1};
      return true;
    case A::VertStretchCenter:
      min = {0.5f, 0};
      max = {0.5f, 1};
      return true;
    case A::VertStretchRight:
      min = {1, 0};
      max = {1, 1};
      return true;
    case A::StretchAll:
      min = {0, 0};
      max = {1, 1};
      return true;
    case A::BottomStretch:
      return false;
  }
  // Reached only by a number that matches no preset; min and max stay untouched.
  return false;
}

// BottomCenter is 7: column 7 % 3 = 1 gives x = 0.5, row 7 / 3 = 2 gives y = 0. Numbers outside 0
// to 8 give the centre.
Vector2 RectTransformExtension::PivotOf(PivotPresets preset) {
  int i = int(preset);
  if (i < 0 || i > 8) return {0.5f, 0.5f};
  // Rows top, middle, bottom; columns left, centre, right.
  return {0.5f * float(i % 3), 1.0f - 0.5f * float(i / 3)};
}

void RectTransformExtension::SetAnchor(RectTransform& rect, AnchorPresets preset, int offsetX,
                                       int offsetY) {
  rect.SetAnchoredPosition({float(offsetX), float(offsetY)});
  Vector2 min, max;
  if (AnchorsOf(preset, min, max)) rect.SetAnchors(min, max);
}

void RectTransformExtension::SetPivot(RectTransform& rect, PivotPresets preset) {
  rect.SetPivot(PivotOf(preset));
}

}  // namespace ronda
