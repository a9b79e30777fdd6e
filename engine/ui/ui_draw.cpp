/*
 * Flattens the UI into a list of draw items, canvas by canvas in sorted order and each parent
 * before its children. Layouts are updated first because the walk reads the resulting rectangles.
 * The walk hands the parent's rectangle, matrix, opacity and clip down the tree and emits items
 * for graphics that can show. Items point at the live graphics and canvases, so the list must not
 * outlive them.
 */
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
  // Rectangles that do not meet give an empty result instead of a negative size: 0..10 and 20..30
  // become 20..20.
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

  // Opacity and clip are passed by value, so a node's group or mask affects its own subtree and
  // not its siblings. An early return leaves out the whole subtree.
  void Walk(const GameObject& node, const Rect* parentRect, const glm::mat3& parentToCanvas,
            float alpha, bool clipped, Rect clip) {
    if (!node.activeInHierarchy()) return;
    RectTransform* rt = RectTransform::Of(node);
    if (!rt) return;
    const UIParts& parts = rt->parts();
    // The root itself is exempt, otherwise its own walk would end here at once.
    if (parts.canvas && parts.canvas != root && parts.canvas->enabled() &&
        parts.canvas->overrideSorting())
      return;  // drawn as a root of its own
    // A group of 0.5 under an opacity of 0.5 gives 0.25, or 0.5 when it ignores its parents.
    if (parts.group && parts.group->enabled())
      alpha =
          parts.group->ignoreParentGroups() ? parts.group->alpha() : alpha * parts.group->alpha();
    if (alpha <= 0) return;
    Rect r;
    glm::mat3 m;
    rt->ComputeGeometry(parentRect, parentToCanvas, r, m);
    auto map = [&](float x, float y) {
      Vector3 v = m * Vector3(x, y, 1);
      return worldSpace ? Vector2(v.x, v.y) : Vector2(v.x, v.y) * scale;
    };
    // Corners run lower-left, upper-left, upper-right, lower-right in the rectangle's own axes.
    std::array<Vector2, 4> corners = {map(r.xMin(), r.yMin()), map(r.xMin(), r.yMax()),
                                      map(r.xMax(), r.yMax()), map(r.xMax(), r.yMin())};
    Rect bounds = Bounds(corners);
    // Set before Emit, so the mask also clips the graphic on its own node. The clip is the
    // bounding box of the corners, and nested masks narrow it further.
    if (parts.mask && parts.mask->enabled()) {
      clip = clipped ? Intersect(clip, bounds) : bounds;
      clipped = true;
    }
    if (parts.graphic && parts.graphic->enabled())
      Emit(*parts.graphic, corners, bounds, alpha, clipped, clip);
    for (Transform* t : node.transform().children())
      Walk(t->gameObject(), &r, m, alpha, clipped, clip);
  }

  void Emit(const Graphic& g, const std::array<Vector2, 4>& corners, const Rect& bounds,
            float alpha, bool clipped, const Rect& clip) {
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
    // Only graphics wholly outside the clip are dropped; partly covered ones carry the clip in
    // their item.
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
    // The topmost canvas decides the render mode, also for a nested one that is drawn separately.
    const Canvas* top = c->rootCanvas();
    bool worldSpace = top->renderMode() == RenderMode::WorldSpace;
    Walker w{c, worldSpace ? 1.0f : c->scaleFactor(), worldSpace, out};
    // A nested root starts with the opacity and place of what is above it; its
    // own groups are applied by the walk.
    glm::mat3 parentToCanvas;
    Rect parentRect;
    bool hasRect;
    GameObject* above = c->NestedFrame(parentRect, parentToCanvas, hasRect);
    float alpha = above ? CanvasGroup::EffectiveAlpha(*above) : 1.0f;
    // The walk starts unclipped, so masks above a nested root do not cut it.
    w.Walk(c->gameObject(), hasRect ? &parentRect : nullptr, parentToCanvas, alpha, false, Rect());
  }
}

}  // namespace ronda
