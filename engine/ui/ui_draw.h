#pragma once
// The flat, back-to-front list of what the UI shows this frame, for the renderer.
// Canvases in sorting order, then each canvas's tree depth first (children over
// their parent, later siblings over earlier ones). Invisible items (alpha 0,
// zero size) are left out.
#include <array>
#include <vector>

#include "engine/core/math.h"
#include "engine/ui/rect.h"

namespace ronda {

class World;
class Canvas;
class Graphic;

struct UIDrawItem {
  enum class Kind { Image, RawImage, Text };
  Kind kind = Kind::Image;
  const Graphic* graphic = nullptr;  // an Image, RawImage or Text as `kind` says
  const Canvas* canvas = nullptr;    // the root canvas
  /// Screen pixels, y up (canvas units of the canvas plane for world-space canvases):
  /// lower-left, upper-left, upper-right, lower-right.
  std::array<Vector2, 4> corners;
  Rect bounds;           // of the corners
  Color color;           // final colour, canvas-group alpha applied
  bool clipped = false;  // inside a RectMask2D
  Rect clip;             // the mask, same space as corners
  float scale = 1;       // pixels per canvas unit (font sizes × this)
  bool worldSpace = false;
};

/// Fills `out` (cleared first); runs the layout pass first.
void BuildUIDrawList(World& world, std::vector<UIDrawItem>& out);

}  // namespace ronda
