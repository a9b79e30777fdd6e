/*
 * Pointer and selection callbacks record flags and then call Refresh, which derives one state from
 * them and puts its look on the target graphic as a tint or an override sprite. The state is
 * worked out on demand and not stored, so code that changes one of its inputs has to call Refresh.
 * While enabled, a control is also listed in the UISystem's controls_.
 */
#include "engine/ui/selectable.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"

namespace ronda {

void Selectable::SetInteractable(bool v) {
  if (interactable_ == v) return;
  interactable_ = v;
  // Drops a press in progress, so the control does not look pressed when it becomes interactable
  // again.
  if (!v) pressed_ = false;
  Refresh();
}

bool Selectable::IsInteractable() const {
  return interactable_ && CanvasGroup::AllowsInteraction(gameObject());
}

Graphic* Selectable::targetGraphic() const {
  if (Graphic* g = targetGraphic_.get()) return g;
  RectTransform* rt = RectTransform::Of(gameObject());
  return rt ? rt->parts().graphic : GetComponent<Graphic>();
}

Selectable::SelectionState Selectable::currentSelectionState() const {
  if (!IsInteractable()) return SelectionState::Disabled;
  // The order of the tests sets the priority. A held pointer that slides off leaves pressed_ set
  // but shows Selected or Normal; sliding back shows Pressed again.
  if (pressed_ && hovered_) return SelectionState::Pressed;
  if (hovered_) return SelectionState::Highlighted;
  if (selected_) return SelectionState::Selected;
  return SelectionState::Normal;
}

void Selectable::Select() { world().Get<EventSystem>().SetSelectedGameObject(&gameObject()); }

void Selectable::Refresh() {
  Graphic* g = targetGraphic();
  if (!g) return;
  // An inactive control gets the Normal look; Disabled is for an active one that is not
  // interactable.
  SelectionState state = isActiveAndEnabled() ? currentSelectionState() : SelectionState::Normal;
  if (transition_ == Transition::ColorTint) {
    Color c;
    switch (state) {
      case SelectionState::Normal:
        c = colors_.normalColor;
        break;
      case SelectionState::Highlighted:
        c = colors_.highlightedColor;
        break;
      case SelectionState::Pressed:
        c = colors_.pressedColor;
        break;
      case SelectionState::Selected:
        c = colors_.selectedColor;
        break;
      case SelectionState::Disabled:
        c = colors_.disabledColor;
        break;
    }
    // The multiplier scales alpha too, and each channel is capped at 1: with a multiplier of 2,
    // 0.4 becomes 0.8 and 0.784 becomes 1.
    float m = colors_.colorMultiplier;
    g->SetRendererColor({std::min(c.r * m, 1.0f), std::min(c.g * m, 1.0f), std::min(c.b * m, 1.0f),
                         std::min(c.a * m, 1.0f)});
  } else if (transition_ == Transition::SpriteSwap) {
    if (auto* img = dynamic_cast<Image*>(g)) {
      const std::string* s = nullptr;
      switch (state) {
        case SelectionState::Normal:
          break;
        case SelectionState::Highlighted:
          s = &spriteState_.highlightedSprite;
          break;
        case SelectionState::Pressed:
          s = &spriteState_.pressedSprite;
          break;
        case SelectionState::Selected:
          s = &spriteState_.selectedSprite;
          break;
        case SelectionState::Disabled:
          s = &spriteState_.disabledSprite;
          break;
      }
      img->SetOverrideSprite(s ? *s : std::string());
    }
  }
}

void Selectable::OnEnable() {
  // The list holds plain pointers, so OnDisable has to take this one out again.
  world().Get<UISystem>().controls_.push_back(this);
  Refresh();
}

void Selectable::OnDisable() {
  // Cleared so that a control enabled later does not start with a stale press or hover.
  pressed_ = hovered_ = selected_ = false;
  if (UISystem* ui = world().Find<UISystem>())
    ui->controls_.erase(std::remove(ui->controls_.begin(), ui->controls_.end(), this),
                        ui->controls_.end());
  Refresh();
}

void Selectable::OnPointerDown(PointerEventData& e) {
  if (e.button != PointerEventData::InputButton::Left) return;
  // A control that is not interactable is not selected, but the press is still recorded; its state
  // stays Disabled meanwhile.
  if (IsInteractable()) Select();
  pressed_ = true;
  Refresh();
}

void Selectable::OnPointerUp(PointerEventData& e) {
  if (e.button != PointerEventData::InputButton::Left) return;
  pressed_ = false;
  Refresh();
}

void Selectable::OnPointerEnter(PointerEventData&) {
  hovered_ = true;
  Refresh();
}

void Selectable::OnPointerExit(PointerEventData&) {
  hovered_ = false;
  Refresh();
}

void Selectable::OnSelect() {
  selected_ = true;
  Refresh();
}

void Selectable::OnDeselect() {
  selected_ = false;
  Refresh();
}

void Button::OnPointerClick(PointerEventData& e) {
  if (e.button != PointerEventData::InputButton::Left) return;
  // Checked at click time as well, because the control may have been switched off since the press.
  if (!isActiveAndEnabled() || !IsInteractable()) return;
  onClick.Invoke();
}

}  // namespace ronda
