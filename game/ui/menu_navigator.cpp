#include "game/ui/menu_navigator.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/ui/ui.h"
#include "game/core/key_bindings.h"
#include "game/ui/confirm_dialog.h"
#include "game/ui/onscreen_keyboard.h"

namespace ronda {

void MenuNavigator::OnDestroy() {
  if (current == this) current = nullptr;
}

GameObject* MenuNavigator::focused() const { return focus_ ? &focus_->gameObject() : nullptr; }

// Usable: active, interactable, drawn, and the first thing a tap at its centre hits.
bool MenuNavigator::Usable(Selectable& s, Vector2& centre) const {
  if (!InScope(s) || !s.isActiveAndEnabled() || !s.IsInteractable()) return false;
  if (!EventSystem::ScreenCenterOf(s.gameObject(), centre)) return false;
  if (CanvasGroup::EffectiveAlpha(s.gameObject()) <= 0.01f) return false;
  RaycastResult hit = world().Get<EventSystem>().Raycast(centre);
  if (!hit.isValid()) return false;
  for (Transform* t = &hit.gameObject->transform(); t; t = t->parent())
    if (&t->gameObject() == &s.gameObject()) return true;
  return false;
}

void MenuNavigator::Focus(Selectable* s) {
  focus_ = s;
  if (!frame_) {
    RectTransform* rt = CreateUIObject("NavigatorFocus");
    auto* img = rt->gameObject().AddComponent<Image>();
    img->SetSprite("Textures/UI/white");
    img->SetColor(Color(1.0f, 0.84f, 0.2f, 0.35f));
    img->SetRaycastTarget(false);
    frame_ = &rt->gameObject();
  }
  if (!s) {
    frame_->SetActive(false);
    return;
  }
  // The frame lies over the element as its last child.
  RectTransform* rt = frame_->GetComponent<RectTransform>();
  rt->transform().SetParent(&s->transform(), false);
  rt->SetAnchors({0, 0}, {1, 1});
  rt->SetSizeDelta({8, 8});
  rt->SetAnchoredPosition({0, 0});
  frame_->SetActive(true);
}

bool MenuNavigator::Move(Vector2 direction) {
  Vector2 from(0, 0);
  bool haveFrom = focus_ && Usable(*focus_, from);
  // Without a focus, steps start from what the pointer pressed last.
  if (!haveFrom)
    if (GameObject* picked = lastPressed_.get())
      if (auto* s = picked->GetComponent<Selectable>(); s && Usable(*s, from)) {
        focus_ = s;
        haveFrom = true;
      }
  Vector2 screen = world().Get<InputManager>().screenSize();
  std::vector<std::pair<Selectable*, Vector2>> candidates;
  for (Selectable* s : world().FindObjectsOfType<Selectable>(false)) {
    Vector2 c;
    if (s != focus_.get() && Usable(*s, c)) candidates.push_back({s, c});
  }
  Selectable* best = nullptr;
  float bestScore = 0;
  // First what lies within 45 degrees of the direction, then anything ahead.
  for (float cone : {1.0f, 2.5f}) {
    for (const auto& [s, c] : candidates) {
      float score;
      if (!haveFrom) {
        score = (screen.y - c.y) * 2 + c.x;  // nothing focused yet: start at the top left
      } else {
        Vector2 d = c - from;
        float along = glm::dot(d, direction);
        if (along <= 1) continue;
        float across = std::fabs(d.x * direction.y - d.y * direction.x);
        if (across > along * cone) continue;
        score = along + across * 2;
      }
      if (!best || score < bestScore) {
        best = s;
        bestScore = score;
      }
    }
    if (best) break;
  }
  if (!best) return false;
  Focus(best);
  return true;
}

std::vector<Selectable*> MenuNavigator::UsableNow() const {
  std::vector<Selectable*> out;
  Vector2 c;
  for (Selectable* s : world().FindObjectsOfType<Selectable>(false))
    if (Usable(*s, c)) out.push_back(s);
  return out;
}

void MenuNavigator::Pressed(GameObject& element) {
  if (submitting_ || (focus_ && &focus_->gameObject() == &element)) return;
  lastPressed_ = &element;
  Focus(nullptr);  // the pointer took over; the keys start again from here
}

bool MenuNavigator::Submit() {
  Vector2 c;
  if (!focus_ || !Usable(*focus_, c)) return false;
  std::vector<Selectable*> before = UsableNow();
  submitting_ = true;
  bool tapped = world().Get<EventSystem>().Tap(focus_->gameObject());
  submitting_ = false;
  if (!tapped) return false;
  // A panel or pop-up the press opened takes the focus: its top-left button.
  world().Get<UISystem>().UpdateLayouts();
  Selectable* first = nullptr;
  Vector2 firstAt(0, 0);
  float screenH = world().Get<InputManager>().screenSize().y;
  for (Selectable* s : UsableNow()) {
    if (std::find(before.begin(), before.end(), s) != before.end() || !Usable(*s, c)) continue;
    if (!first || (screenH - c.y) * 2 + c.x < (screenH - firstAt.y) * 2 + firstAt.x) {
      first = s;
      firstAt = c;
    }
  }
  if (first) Focus(first);
  return true;
}

void MenuNavigator::Update() {
  InputManager& in = Input::Get();
  InputManager::MenuReads menus(in);  // the menus answer a modal question
  Vector2 dir = steps_.Read(in);
  // Typing in a text field: the arrows and Return are the field's, and the
  // pad's buttons the on-screen keyboard's.
  if (world().Get<EventSystem>().WantsTextInput() || OnScreenKeyboard::TakesMenuInput()) return;
  // A focus that went away (its panel closed) is dropped.
  Vector2 c;
  if (focus_ && !Usable(*focus_, c)) Focus(nullptr);
  if (dir != Vector2(0, 0)) {
    // A focused slider takes left and right itself.
    if (auto* slider = focus_ ? focus_->GetComponent<Slider>() : nullptr; slider && dir.y == 0) {
      slider->SetValue(slider->value() + dir.x * (slider->maxValue() - slider->minValue()) / 10.0f);
    } else if (!Move(dir) && !focus_) {
      Move({0, -1});
    }
  }
  if (in.GetKeyDown(Keys::MenuSubmit) || in.GetKeyDown(Keys::MenuSubmitKeypad) ||
      in.GetButtonDown("Submit")) {
    if (!focus_)
      Move({0, -1});
    else
      Submit();
  } else if (in.GetButtonDown("Cancel") && ConfirmDialog::Instance &&
             ConfirmDialog::Instance->IsOpen()) {
    ConfirmDialog::Instance->Answer(false);  // the pad's B: "No"
  }
}

}  // namespace ronda
