#pragma once
// Mesh painting: a renderer's livery becomes a paintable texture that decals
// and a sphere brush paint into, found from a screen point by a ray against
// the mesh's triangles.
//
//   auto* s = body->AddComponent<PaintSurface>();   // on a MeshRenderer's object
//   s->SetSource(liveryTexture);                     // copied, then shown on slot 0
//   PaintHit hit;
//   if (PaintSurface::HitScreen(camera, {x, y}, hit))
//     hit.surface->StampDecal(hit, sticker, white, 0.5f);
//
// Texture coordinates are those of the mesh; texel rows run bottom to top.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/physics/physics_types.h"

namespace ronda {

class Camera;
class MeshRenderer;
class Texture;
class PaintSurface;

struct PaintHit {
  PaintSurface* surface = nullptr;
  Vector3 point{0, 0, 0};   // world
  Vector3 normal{0, 1, 0};  // world, of the triangle hit
  Vector2 uv{0, 0};
  float distance = 0;
};

class PaintSurface : public Component {
 public:
  /// Painting only reaches active surfaces.
  bool paintingActive = false;

  /// Copies `source` into this surface's own texture and shows it on the
  /// renderer's slot 0; a null source paints on white.
  void SetSource(const std::shared_ptr<Texture>& source, int size = 512);
  const std::shared_ptr<Texture>& texture() const { return texture_; }
  /// The painted picture as PNG bytes (empty before SetSource).
  std::vector<uint8_t> EncodeToPNG() const;

  /// The nearest triangle the world ray hits, inactive surfaces included.
  bool Raycast(const Ray& ray, PaintHit& hit) const;
  /// The nearest hit among the active surfaces of the current world.
  static bool HitScreen(const Camera& camera, const Vector2& screen, PaintHit& hit);

  /// Paints every texel whose surface point lies within `radius` of `centre`
  /// with `color` (its alpha blended, softer toward the rim). Returns texels painted.
  int BrushSphere(const Vector3& centre, float radius, const Color& color);
  /// Projects `decal` along the hit normal, `size` world units across, tinted.
  int StampDecal(const PaintHit& at, const Texture& decal, const Color& tint, float size);

  /// The point and normal mirrored through the plane x = 0 of `root`.
  static PaintHit Mirror(const PaintHit& hit, const Transform& root);

 private:
  // Calls `paint(world point, world normal of the triangle)` for each texel of
  // the triangles reaching within `radius` of `centre`; it returns the colour
  // to blend (alpha 0: leave the texel).
  int Rasterise(const Vector3& centre, float radius,
                const std::function<Color(const Vector3&, const Vector3&)>& paint);
  MeshRenderer* renderer() const;
  std::shared_ptr<Texture> texture_;
};

}  // namespace ronda
