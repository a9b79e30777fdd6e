#pragma once
// Canvases, the canvas scaler and the UI service of a world.
//
// A root canvas covers the screen (screen-space modes) or sits in the 3D world
// (WorldSpace, e.g. a health bar over a head). Its RectTransform is sized by the
// canvas: screen size divided by the scale factor, origin at the lower-left.
// The app tells the UI the screen size: world.Get<UISystem>().SetScreenSize(w, h).
#include <vector>

#include "engine/core/component.h"
#include "engine/core/world.h"
#include "engine/ui/rect.h"

namespace ronda {

class RectTransform;
class Selectable;
class Transform;
class UISystem;

enum class RenderMode { ScreenSpaceOverlay, ScreenSpaceCamera, WorldSpace };

class Canvas : public Component {
 public:
  RenderMode renderMode() const { return renderMode_; }
  void SetRenderMode(RenderMode m) { renderMode_ = m; }
  /// Higher draws on top and is hit-tested first.
  int sortingOrder() const { return sortingOrder_; }
  void SetSortingOrder(int order) { sortingOrder_ = order; }
  /// A nested canvas with overrideSorting draws and hit-tests as its own root.
  bool overrideSorting() const { return overrideSorting_; }
  void SetOverrideSorting(bool v) { overrideSorting_ = v; }

  bool isRootCanvas() const;
  /// For a nested canvas: its parent object, whose groups apply from above, and
  /// (when `hasRect`) the parent's rect and canvas mapping. Null for a root.
  GameObject* NestedFrame(Rect& parentRect, glm::mat3& parentToCanvas, bool& hasRect) const;
  Canvas* rootCanvas() const;
  /// Pixels per canvas unit: from the CanvasScaler on the root canvas, else 1.
  float scaleFactor() const;
  /// Canvas size in canvas units.
  Vector2 size() const;
  RectTransform* rectTransform() const;

  /// Screen pixels (y up) to canvas units and back (screen-space canvases).
  Vector2 ScreenToCanvas(const Vector2& screenPoint) const;
  Vector2 CanvasToScreen(const Vector2& canvasPoint) const;

  /// Runs every enabled layout group and size fitter under every canvas now.
  static void ForceUpdateCanvases();

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  Vector2 screenSize() const;
  mutable UISystem* ui_ = nullptr;
  RenderMode renderMode_ = RenderMode::ScreenSpaceOverlay;
  int sortingOrder_ = 0;
  bool overrideSorting_ = false;
  uint64_t order_ = 0;  // registration order, breaks sorting ties
  friend class UISystem;
};

/// Scales a screen-space canvas so layouts made for a reference resolution fit any screen.
class CanvasScaler : public Component {
 public:
  enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };
  ScaleMode uiScaleMode = ScaleMode::ScaleWithScreenSize;
  Vector2 referenceResolution{1920, 1080};
  /// MatchWidthOrHeight blends by matchWidthOrHeight; Expand scales so the whole
  /// reference rectangle fits the screen (the canvas grows along the longer
  /// side, so nothing placed inside the reference is cut off); Shrink scales so
  /// the reference covers the screen.
  enum class ScreenMatchMode { MatchWidthOrHeight, Expand, Shrink };
  ScreenMatchMode screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
  /// 0 matches the width, 1 the height, in between blends (logarithmically).
  float matchWidthOrHeight = 0.5f;
  /// Used by ConstantPixelSize.
  float scaleFactor = 1.0f;

  /// The scale for a screen of this size.
  float ComputeScaleFactor(const Vector2& screenSize) const;

 private:
  struct Cache {
    Vector2 screen{-1, -1}, reference;
    float match = 0;
    ScreenMatchMode mode = ScreenMatchMode::MatchWidthOrHeight;
    float result = 1;
  };
  mutable Cache cache_;  // the last answer, as rectangles ask for it often
};

/// Per-world UI state: screen size, the registered canvases, and the layout pass
/// that runs after LateUpdate (before rendering) every frame.
class UISystem : public WorldSystem {
 public:
  explicit UISystem(World& world) : world_(world) {}

  /// Screen size in pixels (set by the app and on resize; 1920x1080 until then).
  void SetScreenSize(float width, float height) { screen_ = {width, height}; }
  const Vector2& screenSize() const { return screen_; }

  /// Enabled root canvases, lowest sortingOrder first (the draw order).
  /// Nested canvases with overrideSorting are included as roots.
  std::vector<Canvas*> SortedCanvases() const;
  /// Runs layout groups and size fitters under every enabled canvas.
  void UpdateLayouts();
  /// The same for the groups and fitters under `root` only.
  void UpdateLayouts(const RectTransform& root);

  /// Layout groups and size fitters enlist while enabled.
  void AddLayout(Component* c) { layouts_.push_back(c); }
  void RemoveLayout(Component* c) { std::erase(layouts_, c); }

  /// Re-applies every control's look (a canvas group above may have changed).
  void RefreshControls();

  void LateFrame() override;

  World& world() const { return world_; }

 private:
  void UpdateLayouts(const RectTransform* root);
  friend class Canvas;
  friend class Selectable;
  World& world_;
  Vector2 screen_{1920, 1080};
  std::vector<Canvas*> canvases_;
  std::vector<Selectable*> controls_;
  std::vector<Component*> layouts_;  // enabled layout groups and size fitters
  uint64_t nextOrder_ = 1;
};

}  // namespace ronda
