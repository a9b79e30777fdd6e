/*
 * Wraps whatever UI parts sit on one element behind a single handle. Awake looks the parts up,
 * Start then connects the button and slider to the current TaskControl, and the remaining methods
 * act on the parts that were found. Presses and slider moves pass the element itself to DoTask.
 */
#include "game/ui/itembar.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/ui/ui.h"
#include "game/ui/helper.h"
#include "game/ui/task_control.h"

namespace ronda {

void Itembar::Awake() {
  image = GetComponent<Image>();
  button = GetComponent<Button>();
  text = GetComponent<Text>();
  inputField = GetComponent<InputField>();
  slider = GetComponent<Slider>();
  canvasGroup = GetComponent<CanvasGroup>();
  // A root element has no parent, so the layout group stays empty and Refit only waits.
  if (Transform* p = transform().parent())
    verticalLayoutGroup = p->gameObject().GetComponent<VerticalLayoutGroup>();
}

void Itembar::Start() {
  if (button)
    button->onClick.Add(this, [this] {
      // `current` is looked up at each press, so the element follows whichever dispatcher is set
      // at that moment.
      if (TaskControl::current) TaskControl::current->DoTask(*this);
    });
  if (slider)
    slider->onValueChanged.Add(this, [this](float) {
      if (TaskControl::current) TaskControl::current->DoTask(*this);
    });
}

void Itembar::OnDestroy() { StopAllRoutines(); }

void Itembar::SetImageColor(const std::string& hexColor) {
  if (image) image->SetColor(Helper::ConvertHexColor(hexColor));
}

void Itembar::SetText(const std::string& value) {
  if (text) text->SetText(value);
}

void Itembar::SetChildText(const std::string& value) {
  if (transform().childCount() == 0) return;
  if (auto* t = transform().GetChild(0)->gameObject().GetComponent<Text>()) t->SetText(value);
}

void Itembar::SetImage(const std::string& sprite) {
  if (image) image->SetSprite(sprite);
}

void Itembar::SetChildImage(const std::string& sprite) {
  if (transform().childCount() == 0) return;
  if (auto* i = transform().GetChild(0)->gameObject().GetComponent<Image>()) i->SetSprite(sprite);
}

void Itembar::ButtonInteractable(bool interactable) {
  if (button) button->SetInteractable(interactable);
}

std::string Itembar::GetInputFieldText() const {
  return inputField ? inputField->text() : std::string();
}

// A missing slider also gives 0, so the result cannot tell the two cases apart.
int Itembar::GetSliderValue() const { return slider ? int(std::trunc(slider->value())) : 0; }

void Itembar::ShowPanel() {
  if (!canvasGroup) return;
  canvasGroup->SetAlpha(1);
  canvasGroup->SetInteractable(true);
  canvasGroup->SetBlocksRaycasts(true);
}

// The object stays active, unlike with HideObject; it is only invisible and lets touches through.
void Itembar::HidePanel() {
  if (!canvasGroup) return;
  canvasGroup->SetAlpha(0);
  canvasGroup->SetInteractable(false);
  canvasGroup->SetBlocksRaycasts(false);
}

bool Itembar::IsPanelShown() const {
  return canvasGroup && canvasGroup->alpha() > 0 && canvasGroup->blocksRaycasts();
}

void Itembar::ShowObject() { gameObject().SetActive(true); }
void Itembar::HideObject() { gameObject().SetActive(false); }

void Itembar::ResetFitter() {
  // Without this, an earlier Refit could switch the layout back on in the middle of the new wait.
  if (reset_) StopRoutine(reset_);
  reset_ = StartRoutine(Refit());
}

Routine Itembar::Refit() {
  if (verticalLayoutGroup) verticalLayoutGroup->SetEnabled(false);
  co_await WaitForSeconds{0.01f};
  if (verticalLayoutGroup) verticalLayoutGroup->SetEnabled(true);
  // Clears the handle so that the next ResetFitter does not try to stop a finished routine.
  reset_ = {};
}

}  // namespace ronda
