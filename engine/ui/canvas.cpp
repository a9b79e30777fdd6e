#include "engine/ui/canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/layout.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"

namespace ronda {

// --- Canvas -----------------------------------------------------------------------

bool Canvas::isRootCanvas() const {
  for (const Transform* t = transform().parent(); t; t = t->parent())
    if (t->gameObject().GetComponent<Canvas>()) return false;
  return true;
}

Canvas* Canvas::rootCanvas() const {
  Canvas* root = const_cast<Canvas*>(this);
  for (const Transform* t = transform().parent(); t; t = t->parent())
    if (Canvas* c = t->gameObject().GetComponent<Canvas>()) root = c;
  return root;
}

float Canvas::scaleFactor() const {
  const Canvas* root = rootCanvas();
  if (root->renderMode_ == RenderMode::WorldSpace) return 1.0f;
  const CanvasScaler* scaler = root->GetComponent<CanvasScaler>();
  if (!scaler || !scaler->enabled()) return 1.0f;
  UISystem* ui = world().Find<UISystem>();
  Vector2 screen = ui ? ui->screenSize() : Vector2(1920, 1080);
  return scaler->ComputeScaleFactor(screen);
}

Vector2 Canvas::size() const {
  if (isRootCanvas() && renderMode_ != RenderMode::WorldSpace) {
    UISystem* ui = world().Find<UISystem>();
    Vector2 screen = ui ? ui->screenSize() : Vector2(1920, 1080);
    return screen / scaleFactor();
  }
  RectTransform* rt = rectTransform();
  return rt ? rt->rect().size() : Vector2(0);
}

RectTransform* Canvas::rectTransform() const { return GetComponent<RectTransform>(); }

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
  if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || screen.x <= 0 || screen.y <= 0)
    return 1.0f;
  float logW = std::log2(screen.x / referenceResolution.x);
  float logH = std::log2(screen.y / referenceResolution.y);
  float m = Mathf::Clamp01(matchWidthOrHeight);
  return std::exp2(logW + (logH - logW) * m);
}

// --- UISystem -----------------------------------------------------------------------

std::vector<Canvas*> UISystem::SortedCanvases() const {
  std::vector<Canvas*> out;
  for (Canvas* c : canvases_)
    if (c->isActiveAndEnabled() && (c->overrideSorting() || c->isRootCanvas())) out.push_back(c);
  std::sort(out.begin(), out.end(), [](const Canvas* a, const Canvas* b) {
    if (a->sortingOrder() != b->sortingOrder()) return a->sortingOrder() < b->sortingOrder();
    return a->order_ < b->order_;
  });
  return out;
}

void UISystem::UpdateLayouts() {
  // Copy: a layout pass never enables canvases, but stay safe against it.
  std::vector<Canvas*> roots;
  for (Canvas* c : canvases_)
    if (c->isActiveAndEnabled() && c->isRootCanvas()) roots.push_back(c);
  for (Canvas* c : roots)
    if (RectTransform* rt = c->rectTransform()) LayoutRebuilder::ForceRebuildLayoutImmediate(*rt);
}

void UISystem::RefreshControls() {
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
  for (const Transform* t = &go.transform(); t; t = t->parent()) {
    bool stop = false;
    for (const auto& c : t->gameObject().components()) {
      auto* g = dynamic_cast<const CanvasGroup*>(c.get());
      if (!g || !g->enabled()) continue;
      if (!fn(*g)) return;
      if (g->ignoreParentGroups()) stop = true;
    }
    if (stop) return;
  }
}
}  // namespace

float CanvasGroup::EffectiveAlpha(const GameObject& go) {
  float a = 1;
  ForEachGroup(go, [&](const CanvasGroup& g) { a *= g.alpha(); return true; });
  return a;
}

bool CanvasGroup::AllowsInteraction(const GameObject& go) {
  bool ok = true;
  ForEachGroup(go, [&](const CanvasGroup& g) { ok = g.interactable(); return ok; });
  return ok;
}

bool CanvasGroup::AllowsRaycasts(const GameObject& go) {
  bool ok = true;
  ForEachGroup(go, [&](const CanvasGroup& g) { ok = g.blocksRaycasts(); return ok; });
  return ok;
}

}  // namespace ronda
