#pragma once
// Opacity and interaction of a whole subtree. Panels are shown with alpha 1,
// interactable and blocksRaycasts on, and hidden with alpha 0 and both off.
#include "engine/core/component.h"

namespace ronda {

class GameObject;

class CanvasGroup : public Component {
 public:
  float alpha() const { return alpha_; }
  /// Clamped to 0..1; NaN counts as 0 (hidden).
  void SetAlpha(float a) { alpha_ = a > 0 ? (a < 1 ? a : 1) : 0; }
  bool interactable() const { return interactable_; }
  void SetInteractable(bool v) { interactable_ = v; }
  /// Off: touches pass through this subtree to whatever lies below.
  bool blocksRaycasts() const { return blocksRaycasts_; }
  void SetBlocksRaycasts(bool v) { blocksRaycasts_ = v; }
  /// On: groups above this one do not affect this subtree.
  bool ignoreParentGroups() const { return ignoreParentGroups_; }
  void SetIgnoreParentGroups(bool v) { ignoreParentGroups_ = v; }

  /// Product of the alphas of the enabled groups on and above `go`.
  static float EffectiveAlpha(const GameObject& go);
  /// False when an enabled group on or above `go` is not interactable.
  static bool AllowsInteraction(const GameObject& go);
  /// False when an enabled group on or above `go` does not block raycasts.
  static bool AllowsRaycasts(const GameObject& go);

 private:
  float alpha_ = 1;
  bool interactable_ = true;
  bool blocksRaycasts_ = true;
  bool ignoreParentGroups_ = false;
};

/// Clips what is drawn and hit under it to its own rectangle (scroll views).
class RectMask2D : public Component {};

}  // namespace ronda
