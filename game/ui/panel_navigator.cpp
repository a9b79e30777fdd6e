#include "game/ui/panel_navigator.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/ui/ui.h"
#include "game/core/key_bindings.h"
#include "game/ui/confirm_dialog.h"
#include "game/ui/onscreen_keyboard.h"

namespace ronda {

namespace {

// Reading order: top to bottom, then left to right (rows of 40 px).
bool ReadsBefore(Vector2 a, Vector2 b) {
  int rowA = int(-a.y / 40.0f), rowB = int(-b.y / 40.0f);
  return rowA != rowB ? rowA < rowB : a.x < b.x;
}

constexpr size_t kRemembered = 8;

}  // namespace

bool PanelNavigator::InScope(const Selectable& s) const {
  for (const Transform* t = &s.transform(); t; t = t->parent())
    for (const Ref<GameObject>& p : panels)
      if (p.get() == &t->gameObject()) return true;
  return false;
}

void PanelNavigator::OnDestroy() {
  Own(false);
  MenuNavigator::OnDestroy();
}

void PanelNavigator::Own(bool own) {
  InputManager& in = Input::Get();
  in.SetMenusOwnPad(own);
  if (own)
    in.SetMenuKeys({Keys::MenuSubmit, Keys::MenuSubmitKeypad, Keys::MenuNext});
  else
    in.SetMenuKeys({});
}

// Under a question every step of the menus works; over the running game only
// the pad's cross (and Tab, read by the caller), as the arrows and the stick steer.
Vector2 PanelNavigator::Step(InputManager& in) {
  Vector2 menuStep = steps_.Read(in);  // read every frame, so the stick's push is seen once
  if (in.modal()) return menuStep;
  if (in.GetButtonDown("UIUp")) return {0, 1};
  if (in.GetButtonDown("UIDown")) return {0, -1};
  if (in.GetButtonDown("UILeft")) return {-1, 0};
  if (in.GetButtonDown("UIRight")) return {1, 0};
  return {0, 0};
}

void PanelNavigator::Update() {
  InputManager& in = Input::Get();
  InputManager::MenuReads menus(in);
  // Typing in a text field: the keys and the pad are the field's and its keyboard's.
  if (world().Get<EventSystem>().WantsTextInput() || OnScreenKeyboard::TakesMenuInput()) {
    if (engaged_) Own(false);
    engaged_ = false;
    return;
  }
  bool owned = engaged_;  // who had the buttons when this frame's presses came
  Vector2 dir = Step(in);
  bool next = in.GetKeyDown(Keys::MenuNext);
  bool submit = in.GetKeyDown(Keys::MenuSubmit) || in.GetKeyDown(Keys::MenuSubmitKeypad) ||
                in.GetButtonDown("Submit");
  bool cancel = in.GetButtonDown("Cancel");

  // A focus that went away (its panel closed or another covered it) goes back
  // to the button it came from, and is remembered for when its panel returns.
  Vector2 c;
  if (focus_ && !Usable(*focus_, c)) {
    Ref<Selectable> lost = focus_;
    Focus(nullptr);
    while (!back_.empty() && !focus_) {
      Ref<Selectable> b = back_.back();
      back_.pop_back();
      if (b && Usable(*b, c)) Focus(b.get());
    }
    back_.push_back(lost);
    if (back_.size() > kRemembered) back_.erase(back_.begin());
  }
  std::vector<Selectable*> usable = UsableNow();
  std::vector<std::pair<Selectable*, Vector2>> ordered;
  for (Selectable* s : usable)
    if (EventSystem::ScreenCenterOf(s->gameObject(), c)) ordered.push_back({s, c});
  std::sort(ordered.begin(), ordered.end(),
            [](const auto& a, const auto& b) { return ReadsBefore(a.second, b.second); });
  engaged_ = !ordered.empty();
  if (!engaged_) {
    if (focus_) Focus(nullptr);
    back_.clear();
  } else if (!focus_) {
    Focus(ordered.front().first);
  } else if (owned) {
    if (dir != Vector2(0, 0)) Move(dir);
    if (next) {
      auto at = std::find_if(ordered.begin(), ordered.end(),
                             [&](const auto& e) { return e.first == focus_.get(); });
      size_t i = at == ordered.end() ? 0 : size_t(at - ordered.begin() + 1) % ordered.size();
      Focus(ordered[i].first);
    }
    if (submit) {
      Ref<Selectable> before = focus_;
      if (Submit()) {
        // A panel the press brought back gets its focus back where it was.
        std::vector<Selectable*> now = UsableNow();
        for (auto it = back_.rbegin(); it != back_.rend(); ++it)
          if (*it && std::find(now.begin(), now.end(), it->get()) != now.end() &&
              std::find(usable.begin(), usable.end(), it->get()) == usable.end()) {
            Focus(it->get());
            break;
          }
        if (focus_ != before && before) back_.push_back(before);
        if (back_.size() > kRemembered) back_.erase(back_.begin());
      }
    } else if (cancel && ConfirmDialog::Instance && ConfirmDialog::Instance->IsOpen()) {
      ConfirmDialog::Instance->Answer(false);  // B: "No"
    }
  }
  if (engaged_ != owned) Own(engaged_);
}

}  // namespace ronda
