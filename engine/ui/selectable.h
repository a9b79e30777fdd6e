#pragma once
// Interactive controls: the Selectable base (interactable, press state, colour
// or sprite transition) and Button.
#include <string>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/ui/graphic.h"
#include "engine/ui/pointer_events.h"

namespace ronda {

class Graphic;
class Image;

struct ColorBlock {
  Color normalColor = Color::White();
  Color highlightedColor{0.961f, 0.961f, 0.961f, 1};
  Color pressedColor{0.784f, 0.784f, 0.784f, 1};
  Color selectedColor{0.961f, 0.961f, 0.961f, 1};
  Color disabledColor{0.784f, 0.784f, 0.784f, 0.502f};
  float colorMultiplier = 1;
};

struct SpriteState {
  std::string highlightedSprite, pressedSprite, selectedSprite, disabledSprite;
};

class Selectable : public Component,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler,
                   public ISelectHandler,
                   public IDeselectHandler {
 public:
  enum class Transition { None, ColorTint, SpriteSwap };
  enum class SelectionState { Normal, Highlighted, Pressed, Selected, Disabled };

  bool interactable() const { return interactable_; }
  void SetInteractable(bool v);
  /// interactable() and allowed by every canvas group above.
  bool IsInteractable() const;

  Transition transition() const { return transition_; }
  void SetTransition(Transition t) {
    transition_ = t;
    Refresh();
  }
  const ColorBlock& colors() const { return colors_; }
  void SetColors(const ColorBlock& c) {
    colors_ = c;
    Refresh();
  }
  const SpriteState& spriteState() const { return spriteState_; }
  void SetSpriteState(const SpriteState& s) {
    spriteState_ = s;
    Refresh();
  }
  /// The graphic the transition acts on; an Image on the same object by default.
  Graphic* targetGraphic() const;
  void SetTargetGraphic(Graphic* g) {
    targetGraphic_ = g;
    Refresh();
  }

  /// Held down by a pointer that is still over it.
  bool IsPressed() const { return IsInteractable() && pressed_ && hovered_; }
  SelectionState currentSelectionState() const;
  /// Makes this the event system's selected object.
  void Select();

  void OnPointerDown(PointerEventData& e) override;
  void OnPointerUp(PointerEventData& e) override;
  void OnPointerEnter(PointerEventData& e) override;
  void OnPointerExit(PointerEventData& e) override;
  void OnSelect() override;
  void OnDeselect() override;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 public:
  /// Applies the look of the current state to the target graphic.
  void Refresh();

 private:
  bool interactable_ = true;
  bool pressed_ = false;
  bool hovered_ = false;
  bool selected_ = false;
  Transition transition_ = Transition::ColorTint;
  ColorBlock colors_;
  SpriteState spriteState_;
  Ref<Graphic> targetGraphic_;
};

class Button : public Selectable, public IPointerClickHandler {
 public:
  /// Raised on a click: press and release over the button while interactable.
  Event<> onClick;
  void OnPointerClick(PointerEventData& e) override;
};

}  // namespace ronda
