/*
 * Toggle::Set carries state changes from code, clicks and the group. Switching a toggle on makes
 * its active group switch the others off, through the same Set. The group keeps plain pointers, so
 * a toggle unregisters when it is destroyed or changes group.
 */
#include "engine/ui/toggle.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/ui/graphic.h"

namespace ronda {

void Toggle::SetIsOn(bool on) { Set(on, true); }
void Toggle::SetIsOnWithoutNotify(bool on) { Set(on, false); }

void Toggle::Set(bool on, bool notify) {
  if (isOn_ == on) return;
  // Stored before the group is told: the others being switched off ask AnyTogglesOn, and would
  // turn themselves back on if this one did not count yet.
  isOn_ = on;
  ToggleGroup* g = group_.get();
  if (g && g->isActiveAndEnabled() && isActiveAndEnabled()) {
    if (isOn_) {
      g->NotifyToggleOn(this, notify);
    } else if (!g->allowSwitchOff && !g->AnyTogglesOn()) {
      isOn_ = true;  // a group without switch-off keeps one toggle on
      UpdateGraphic();
      // The state ends where it began, so no event is raised.
      return;
    }
  }
  UpdateGraphic();
  if (notify) onValueChanged.Invoke(isOn_);
}

void Toggle::SetGraphic(Graphic* g) {
  graphic_ = g;
  UpdateGraphic();
}

void Toggle::UpdateGraphic() {
  if (Graphic* g = graphic_.get()) g->CrossFadeAlpha(isOn_ ? 1.0f : 0.0f);
}

void Toggle::SetGroup(ToggleGroup* g) {
  if (ToggleGroup* old = group_.get()) old->Unregister(this);
  group_ = g;
  if (g) {
    g->Register(this);
    // A toggle that joins while on wins over the one already on in the group.
    if (isOn_ && g->isActiveAndEnabled()) g->NotifyToggleOn(this, true);
  }
}

void Toggle::OnPointerClick(PointerEventData& e) {
  if (e.button != PointerEventData::InputButton::Left) return;
  if (!isActiveAndEnabled() || !IsInteractable()) return;
  SetIsOn(!isOn_);
}

void Toggle::OnDestroy() {
  if (ToggleGroup* g = group_.get()) g->Unregister(this);
}

bool ToggleGroup::AnyTogglesOn() const {
  return std::any_of(toggles_.begin(), toggles_.end(), [](Toggle* t) { return t->isOn(); });
}

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
  std::vector<Toggle*> out;
  for (Toggle* t : toggles_)
    if (t->isOn()) out.push_back(t);
  return out;
}

void ToggleGroup::SetAllTogglesOff(bool sendCallback) {
  bool keep = allowSwitchOff;
  // Without this the last toggle would refuse to go off.
  allowSwitchOff = true;
  auto list = toggles_;
  for (Toggle* t : list) t->Set(false, sendCallback);
  allowSwitchOff = keep;
}

void ToggleGroup::Register(Toggle* t) {
  if (std::find(toggles_.begin(), toggles_.end(), t) == toggles_.end()) toggles_.push_back(t);
}

void ToggleGroup::Unregister(Toggle* t) {
  toggles_.erase(std::remove(toggles_.begin(), toggles_.end(), t), toggles_.end());
}

void ToggleGroup::NotifyToggleOn(Toggle* on, bool sendCallback) {
  // Iterates over a copy because listeners called from Set may register or unregister toggles.
  auto list = toggles_;
  for (Toggle* t : list)
    if (t != on && t->isOn()) t->Set(false, sendCallback);
}

void ToggleGroup::OnDestroy() { toggles_.clear(); }

}  // namespace ronda
