/*
 * Answers how canvases nest, scale and sort, and how canvas groups combine. Enabled canvases
 * register with the world's UISystem, which filters and sorts them for drawing and, late in each
 * frame, runs the layouts and then refreshes the controls. Scale and point conversion go up to the
 * root canvas, whose CanvasScaler turns the screen size into pixels per unit. Group questions walk
 * from an object up through its parents.
 */
#include "engine/ui/canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/assert.h"
#include "engine/core/game_object.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/layout.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"

namespace ronda {

// --- Canvas -----------------------------------------------------------------------

namespace {
Canvas* CanvasOn(const GameObject& go) {
  if (RectTransform* rt = RectTransform::Of(go)) return rt->parts().canvas;
  return go.GetComponent<Canvas>();
}
}  // namespace

bool Canvas::isRootCanvas() const {
  for (const Transform* t = transform().parent(); t; t = t->parent())
    if (CanvasOn(t->gameObject())) return false;
  return true;
}

// For a nested canvas whose parent has no RectTransform, the parent is still returned but
// parentRect is left unwritten, so check hasRect before using it. The mapping is then the
// identity.
GameObject* Canvas::NestedFrame(Rect& parentRect, glm::mat3& parentToCanvas, bool& hasRect) const {
  hasRect = false;
  parentToCanvas = glm::mat3(1.0f);
  if (isRootCanvas()) return nullptr;
  Transform* p = transform().parent();
  if (!p) return nullptr;
  if (RectTransform* prt = RectTransform::Of(p->gameObject())) {
    parentRect = prt->rect();
    parentToCanvas = prt->localToCanvas();
    hasRect = true;
  }
  return &p->gameObject();
}

Canvas* Canvas::rootCanvas() const {
  Canvas* root = const_cast<Canvas*>(this);
  // Goes on to the top instead of stopping at the first canvas found, so the outermost one wins. A
  // canvas with none above it is its own root.
  for (const Transform* t = transform().parent(); t; t = t->parent())
    if (Canvas* c = CanvasOn(t->gameObject())) root = c;
  return root;
}

Vector2 Canvas::screenSize() const {
  // The service is looked up on first use and remembered, as size and scale queries come through
  // here.
  if (!ui_) ui_ = &world().Get<UISystem>();
  return ui_->screenSize();
}

// Nested canvases have no scale of their own; the root's render mode and scaler decide. A
// world-space root, or a missing or disabled scaler, gives 1.
float Canvas::scaleFactor() const {
  const Canvas* root = rootCanvas();
  if (root->renderMode_ == RenderMode::WorldSpace) return 1.0f;
  const RectTransform* rt = root->rectTransform();
  const CanvasScaler* scaler = rt ? rt->parts().scaler : root->GetComponent<CanvasScaler>();
  if (!scaler || !scaler->enabled()) return 1.0f;
  return scaler->ComputeScaleFactor(root->screenSize());
}

Vector2 Canvas::size() const {
  // On a 3840x2160 screen with a factor of 2, a screen-space root measures 1920x1080 units. Nested
  // and world-space canvases use their own rect instead.
  if (isRootCanvas() && renderMode_ != RenderMode::WorldSpace) return screenSize() / scaleFactor();
  RectTransform* rt = rectTransform();
  return rt ? rt->rect().size() : Vector2(0);
}

RectTransform* Canvas::rectTransform() const { return RectTransform::Of(gameObject()); }

Vector2 Canvas::ScreenToCanvas(const Vector2& screenPoint) const {
  if (rootCanvas()->renderMode_ == RenderMode::WorldSpace) return screenPoint;
  return screenPoint / scaleFactor();
}

Vector2 Canvas::CanvasToScreen(const Vector2& canvasPoint) const {
  if (rootCanvas()->renderMode_ == RenderMode::WorldSpace) return canvasPoint;
  return canvasPoint * scaleFactor();
}

void Canvas::ForceUpdateCanvases() { World::Current().Get<UISystem>().UpdateLayouts(); }

void Canvas::OnEnable() {
  UISystem& ui = world().Get<UISystem>();
  // A new number is drawn at every enabling, so a canvas switched off and on again sorts after the
  // others with the same sortingOrder.
  order_ = ui.nextOrder_++;
  ui.canvases_.push_back(this);
}

void Canvas::OnDisable() {
  // Find, not Get: the service may already be gone while the world shuts down.
  if (UISystem* ui = world().Find<UISystem>())
    ui->canvases_.erase(std::remove(ui->canvases_.begin(), ui->canvases_.end(), this),
                        ui->canvases_.end());
}

// --- CanvasScaler -------------------------------------------------------------------

float CanvasScaler::ComputeScaleFactor(const Vector2& screen) const {
  if (uiScaleMode == ScaleMode::ConstantPixelSize) return scaleFactor > 0 ? scaleFactor : 1.0f;
  // Keeps zero and negative sizes out of the divisions and logarithms below.
  if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || screen.x <= 0 || screen.y <= 0)
    return 1.0f;
  // All inputs of the result are compared, so the public settings can be changed at any time
  // without resetting the cache. A setting added to the formula must be added here too. The
  // initial screen of -1 matches nothing that passes the check above.
  if (cache_.screen == screen && cache_.reference == referenceResolution &&
      cache_.match == matchWidthOrHeight && cache_.mode == screenMatchMode)
    return cache_.result;
  // For a 3840x1080 screen and a 1920x1080 reference, w is 2 and h is 1: Expand gives 1, Shrink
  // gives 2, and matching at 0.5 gives about 1.41.
  float w = screen.x / referenceResolution.x, h = screen.y / referenceResolution.y;
  float result = 1;
  switch (screenMatchMode) {
    case ScreenMatchMode::Expand:
      result = std::min(w, h);
      break;
    case ScreenMatchMode::Shrink:
      result = std::max(w, h);
      break;
    case ScreenMatchMode::MatchWidthOrHeight: {
      float logW = std::log2(w), logH = std::log2(h);
      // Blending logarithms treats doubling and halving as equal opposites: with w = 2 and h =
      // 0.5, a match of 0.5 gives exactly 1, where a plain average would give 1.25.
      result = std::exp2(logW + (logH - logW) * Mathf::Clamp01(matchWidthOrHeight));
      break;
    }
  }
  cache_ = {screen, referenceResolution, matchWidthOrHeight, screenMatchMode, result};
  return cache_.result;
}

// --- UISystem -----------------------------------------------------------------------

std::vector<Canvas*> UISystem::SortedCanvases() const {
  std::vector<Canvas*> out;
  for (Canvas* c : canvases_)
    if (c->isActiveAndEnabled() && (c->overrideSorting() || c->isRootCanvas())) out.push_back(c);
  std::sort(out.begin(), out.end(), [](const Canvas* a, const Canvas* b) {
    // std::sort doesn't keep equal elements in order, so the registration number settles ties and
    // the draw order stays the same from frame to frame.
    if (a->sortingOrder() != b->sortingOrder()) return a->sortingOrder() < b->sortingOrder();
    return a->order_ < b->order_;
  });
  return out;
}

void UISystem::RefreshControls() {
  // Loops over a copy, so a change to the list during a Refresh can't invalidate the iteration.
  auto controls = controls_;
  for (Selectable* s : controls) s->Refresh();
}

void UISystem::LateFrame() {
  UpdateLayouts();
  RefreshControls();
}

// --- CanvasGroup --------------------------------------------------------------------

namespace {
template <class F>
void ForEachGroup(const GameObject& go, F&& fn) {
  // Visits the object's own group first, then those above it. A disabled group is skipped together
  // with its ignoreParentGroups setting. An enabled one with that setting still counts itself
  // before the walk ends, and fn can end it early by returning false.
  for (const Transform* t = &go.transform(); t; t = t->parent()) {
    const GameObject& g = t->gameObject();
    const CanvasGroup* group;
    if (RectTransform* rt = RectTransform::Of(g))
      group = rt->parts().group;
    else
      group = g.GetComponent<CanvasGroup>();
    if (!group || !group->enabled()) continue;
    if (!fn(*group)) return;
    if (group->ignoreParentGroups()) return;
  }
}
}  // namespace

float CanvasGroup::EffectiveAlpha(const GameObject& go) {
  float a = 1;
  ForEachGroup(go, [&](const CanvasGroup& g) {
    // Alphas multiply, so 0.5 inside 0.5 gives 0.25. Without groups the result is 1.
    a *= g.alpha();
    return true;
  });
  RONDA_ASSERT(a >= 0 && a <= 1, "a product of group alphas, each clamped to 0..1");
  return a;
}

bool CanvasGroup::AllowsInteraction(const GameObject& go) {
  bool ok = true;
  ForEachGroup(go, [&](const CanvasGroup& g) {
    // The first group that forbids interaction ends the walk, so no group further up can allow it
    // again. Without groups the answer is true.
    ok = g.interactable();
    return ok;
  });
  return ok;
}

bool CanvasGroup::AllowsRaycasts(const GameObject& go) {
  bool ok = true;
  ForEachGroup(go, [&](const CanvasGroup& g) {
    ok = g.blocksRaycasts();
    return ok;
  });
  return ok;
}

}  // namespace ronda
