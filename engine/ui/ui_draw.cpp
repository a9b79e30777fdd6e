#include "engine/ui/ui_draw.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"

namespace ronda {

namespace {

Rect Intersect(const Rect& a, const Rect& b) {
  float x0 = std::max(a.xMin(), b.xMin()), y0 = std::max(a.yMin(), b.yMin());
  float x1 = std::min(a.xMax(), b.xMax()), y1 = std::min(a.yMax(), b.yMax());
  return Rect::MinMax(x0, y0, std::max(x0, x1), std::max(y0, y1));
}

struct Walker {
  const Canvas* root;
  float scale;
  bool worldSpace;
  std::vector<UIDrawItem>& out;

  Rect Bounds(const std::array<Vector2, 4>& c) const {
    Vector2 lo = c[0], hi = c[0];
    for (const auto& p : c) {
      lo = glm::min(lo, p);
      hi = glm::max(hi, p);
    }
    return Rect::MinMax(lo.x, lo.y, hi.x, hi.y);
  }

  void Walk(const GameObject& node, float alpha, bool clipped, Rect clip) {
    if (!node.activeInHierarchy()) return;
    const RectTransform* rt = nullptr;
    const Graphic* graphic = nullptr;
    bool mask = false;
    for (const auto& c : node.components()) {
      Component* comp = c.get();
      if (auto* r = dynamic_cast<const RectTransform*>(comp)) { rt = r; continue; }
      if (!comp->enabled()) continue;
      if (auto* g = dynamic_cast<const CanvasGroup*>(comp)) {
        alpha = g->ignoreParentGroups() ? g->alpha() : alpha * g->alpha();
      } else if (auto* cv = dynamic_cast<const Canvas*>(comp)) {
        if (cv != root && cv->overrideSorting()) return;  // its own root
      } else if (dynamic_cast<const RectMask2D*>(comp)) {
        mask = true;
      } else if (!graphic) {
        graphic = dynamic_cast<const Graphic*>(comp);
      }
    }
    if (alpha <= 0 || !rt) return;
    std::array<Vector2, 4> corners = rt->GetWorldCorners();
    if (!worldSpace)
      for (auto& p : corners) p *= scale;
    Rect bounds = Bounds(corners);
    if (mask) {
      clip = clipped ? Intersect(clip, bounds) : bounds;
      clipped = true;
    }
    if (graphic) Emit(*graphic, corners, bounds, alpha, clipped, clip);
    for (Transform* t : node.transform().children()) Walk(t->gameObject(), alpha, clipped, clip);
  }

  void Emit(const Graphic& g, const std::array<Vector2, 4>& corners, const Rect& bounds, float alpha,
            bool clipped, const Rect& clip) {
    UIDrawItem item;
    if (dynamic_cast<const Image*>(&g)) {
      item.kind = UIDrawItem::Kind::Image;
    } else if (dynamic_cast<const RawImage*>(&g)) {
      item.kind = UIDrawItem::Kind::RawImage;
    } else if (auto* t = dynamic_cast<const Text*>(&g)) {
      if (t->text().empty()) return;
      item.kind = UIDrawItem::Kind::Text;
    } else {
      return;
    }
    const Color& a = g.color();
    const Color& b = g.rendererColor();
    item.color = {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a * alpha};
    if (item.color.a <= 0 || bounds.width <= 0 || bounds.height <= 0) return;
    if (clipped && !clip.Overlaps(bounds)) return;
    item.graphic = &g;
    item.canvas = root;
    item.corners = corners;
    item.bounds = bounds;
    item.clipped = clipped;
    item.clip = clip;
    item.scale = worldSpace ? 1.0f : scale;
    item.worldSpace = worldSpace;
    out.push_back(item);
  }
};

}  // namespace

void BuildUIDrawList(World& world, std::vector<UIDrawItem>& out) {
  out.clear();
  UISystem& ui = world.Get<UISystem>();
  ui.UpdateLayouts();
  for (Canvas* c : ui.SortedCanvases()) {
    const Canvas* top = c->rootCanvas();
    bool worldSpace = top->renderMode() == RenderMode::WorldSpace;
    Walker w{c, worldSpace ? 1.0f : c->scaleFactor(), worldSpace, out};
    // A nested root starts with the opacity of the groups above it; its own are
    // applied by the walk.
    float alpha = 1.0f;
    if (!c->isRootCanvas())
      if (Transform* p = c->transform().parent()) alpha = CanvasGroup::EffectiveAlpha(p->gameObject());
    w.Walk(c->gameObject(), alpha, false, Rect());
  }
}

}  // namespace ronda
