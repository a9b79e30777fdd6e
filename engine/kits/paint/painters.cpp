#include "engine/kits/paint/painters.h"

#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/render/graphics.h"
#include "engine/render/texture.h"

namespace ronda {

int DecalPainter::Paint(const PaintHit& hit) {
  if (!hit.surface || !decalTexture) return 0;
  return hit.surface->StampDecal(hit, *decalTexture, color, size * scale.x);
}

int SpherePainter::Paint(const PaintHit& hit) {
  if (!hit.surface) return 0;
  return hit.surface->BrushSphere(hit.point, radius, color);
}

int ScreenHitPainter::PaintAt(const Vector2& screen, DecalPainter* decal, SpherePainter* brush) {
  if (!camera) return 0;
  Vector2 input = camera->world().Get<InputManager>().screenSize();
  const Graphics& g = camera->world().Get<Graphics>();
  Vector2 pixels = screen;
  if (input.x > 0 && input.y > 0)
    pixels *= Vector2(float(g.screenWidth()) / input.x, float(g.screenHeight()) / input.y);
  PaintHit hit;
  if (!PaintSurface::HitScreen(*camera, pixels, hit)) return 0;
  auto paint = [&](const PaintHit& h) {
    int n = 0;
    // The stroke reaches every active surface of the body (both sides of a seam).
    if (decal)
      n += decal->Paint(h);
    else if (brush)
      n += brush->Paint(h);
    return n;
  };
  int painted = paint(hit);
  if (useMirror && mirrorRoot) {
    PaintHit m = PaintSurface::Mirror(hit, *mirrorRoot);
    // The mirrored point lies on the same surface; find its texels by a short ray.
    Ray back{m.point + m.normal * 0.5f, -m.normal};
    PaintHit mh;
    if (hit.surface->Raycast(back, mh)) painted += paint(mh);
  }
  return painted;
}

}  // namespace ronda
