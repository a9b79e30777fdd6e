#pragma once
// Keyboard and gamepad play of a menu: the arrow keys (or the pad's cross)
// move a focus frame to the nearest usable button in that direction, Return
// (or the pad's A) presses it as a tap would, and left/right move a focused
// slider by a tenth of its range; the pad's B answers "No" to an open
// question. The mouse and fingers keep working as ever.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "game/ui/menu_steps.h"

namespace ronda {

class GameObject;
class Selectable;
class RectTransform;

class MenuNavigator : public Component {
 public:
  static inline MenuNavigator* current = nullptr;

  /// The element with the focus (null until an arrow or Return is pressed).
  GameObject* focused() const;
  /// Moves the focus toward a direction in screen space (x right, y up);
  /// false when nothing lies that way.
  bool Move(Vector2 direction);
  /// Presses the focused element; false when there is none.
  bool Submit();
  /// An element pressed some other way (a tap): steps start from it when
  /// nothing has the focus.
  void Pressed(GameObject& element);

 protected:
  void Awake() override { current = this; }
  void OnDestroy() override;
  void Update() override;
  /// Which elements it may focus at all (every one here).
  virtual bool InScope(const Selectable&) const { return true; }

  bool Usable(Selectable& s, Vector2& centre) const;
  std::vector<Selectable*> UsableNow() const;
  void Focus(Selectable* s);
  Ref<Selectable> focus_;
  MenuSteps steps_;

 private:
  Ref<GameObject> lastPressed_;
  bool submitting_ = false;
  Ref<GameObject> frame_;
};

}  // namespace ronda
