#pragma once
// The painting tools of the mesh-painting kit, each a component on a tool
// object: a decal stamp, a sphere brush and the screen-hit painter that
// finds the surface under a screen point and hands the hit to a tool.
// Mirror painting repeats every stroke through the plane x = 0 of `mirrorRoot`.
#include <memory>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/kits/paint/paint_surface.h"

namespace ronda {

class Camera;
class Texture;
class Transform;

class DecalPainter : public Component {
 public:
  std::shared_ptr<Texture> decalTexture;
  Color color = Color::White();
  /// World units across at scale 1.
  float size = 0.6f;
  Vector3 scale{1, 1, 1};
  int Paint(const PaintHit& hit);
};

class SpherePainter : public Component {
 public:
  Color color = Color(0.9f, 0.1f, 0.1f, 1);
  float radius = 0.12f;
  int Paint(const PaintHit& hit);
};

class ScreenHitPainter : public Component {
 public:
  Camera* camera = nullptr;
  /// Non-null: strokes are repeated mirrored through this root's x = 0 plane.
  Transform* mirrorRoot = nullptr;
  bool useMirror = false;

  /// Paints with the decal (or, when null, the brush) at a point given in the
  /// input's screen pixels (converted to the camera's when the sizes differ).
  /// Returns texels painted; 0 when the point hits no active surface.
  int PaintAt(const Vector2& screen, DecalPainter* decal, SpherePainter* brush);
};

}  // namespace ronda
