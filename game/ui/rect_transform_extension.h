#pragma once
// Sets a UI rectangle's anchors or pivot from a named preset. The preset names
// (including the spelling "BottonCenter") are the ones stored in scene data.
#include "engine/core/math.h"

namespace ronda {

class RectTransform;

enum class AnchorPresets {
  TopLeft,
  TopCenter,
  TopRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  BottomLeft,
  BottonCenter,
  BottomRight,
  BottomStretch,
  VertStretchLeft,
  VertStretchRight,
  VertStretchCenter,
  HorStretchTop,
  HorStretchMiddle,
  HorStretchBottom,
  StretchAll,
};

enum class PivotPresets {
  TopLeft,
  TopCenter,
  TopRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  BottomLeft,
  BottomCenter,
  BottomRight,
};

struct RectTransformExtension {
  /// Anchored position becomes (offsetX, offsetY), then the anchors follow the
  /// preset; BottomStretch leaves the anchors as they are.
  static void SetAnchor(RectTransform& rect, AnchorPresets preset, int offsetX = 0,
                        int offsetY = 0);
  static void SetPivot(RectTransform& rect, PivotPresets preset);
  /// The anchors (min, max) a preset gives; false for BottomStretch (unchanged).
  static bool AnchorsOf(AnchorPresets preset, Vector2& min, Vector2& max);
  static Vector2 PivotOf(PivotPresets preset);
};

}  // namespace ronda
